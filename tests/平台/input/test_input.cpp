/*
 * Drives the Input singleton without a window and checks what a game would read from it in each
 * frame. Events go in through the inject_ calls or as hand-built SDL events, step() runs a frame
 * that takes them up, and only then are edges, held states, touches and axes read. State carries
 * over from frame to frame within a test, so the order of events and steps is part of what is
 * checked. A last test, which needs no engine, maps keys to names and back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"

using namespace 平台;

namespace {

class InputTest : public 测试::EngineTest {
  protected:
    Input* in = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        in = &Input::get();
        // The SDL test relies on this size: it scales normalised touch coordinates by it and flips
        // y against the height of 600.
        in->set_screen_size(800, 600);
    }
};

TEST_F(InputTest, KeyEdgesPerFrameIncludingBothInOneFrame) {
    // The rows are successive frames of one key, not separate cases: each starts from the state
    // the row before left behind. In the fourth, a press and a release in the same frame report
    // both edges although the key ends up not held.
    struct Case {
        std::vector<bool> events; // applied before the frame, in order
        bool pressed, held, released;
    } cases[] = {
        {{true}, true, true, false},        {{}, false, true, false},  {{false}, false, false, true},
        {{true, false}, true, false, true}, {{}, false, false, false},
    };
    for (auto& c : cases) {
        for (bool d : c.events)
            in->inject_key(Key::Space, d);
        step();
        EXPECT_EQ(in->key_pressed(Key::Space), c.pressed);
        EXPECT_EQ(in->key_held(Key::Space), c.held);
        EXPECT_EQ(in->key_released(Key::Space), c.released);
    }
}

TEST_F(InputTest, FocusLossClearsWithoutReleaseEdges) {
    in->inject_key(Key::W, true);
    in->inject_mouse_button(0, true);
    in->inject_touch(1, PointerAction::Kind::Down, {5, 5});
    // Three frames of W bring Vertical to about 0.15, so the zero expected below shows that focus
    // loss wipes the axis as well as the keys.
    step(3);
    in->inject_focus(false);
    step();
    EXPECT_FALSE(in->key_held(Key::W));
    EXPECT_FALSE(in->key_released(Key::W));
    EXPECT_FALSE(in->mouse_held(0));
    EXPECT_FALSE(in->mouse_released(0));
    EXPECT_EQ(in->touch_count(), 0);
    EXPECT_EQ(in->axis("Vertical"), 0.0f);
}

TEST_F(InputTest, TouchesKeepContactOrderReuseLowestIdAndEndOneFrameLate) {
    // 100 and 200 are the platform's ids. Callers see small finger ids counted from 0 instead.
    in->inject_touch(100, PointerAction::Kind::Down, {1, 1});
    in->inject_touch(200, PointerAction::Kind::Down, {2, 2});
    step();
    ASSERT_EQ(in->touch_count(), 2);
    EXPECT_EQ(in->touch(0).finger_id, 0);
    EXPECT_EQ(in->touch(1).finger_id, 1);
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Began);
    step();
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Stationary);
    in->inject_touch(100, PointerAction::Kind::Move, {11, 6});
    step();
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in->touch(0).delta, glm::vec2(10, 5));
    // A lifted touch stays in the list for one more frame so that its Ended phase can be read; the
    // frame after drops it and frees its finger id.
    in->inject_touch(100, PointerAction::Kind::Up, {11, 6});
    step();
    EXPECT_EQ(in->touch_count(), 2);
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Ended);
    step();
    ASSERT_EQ(in->touch_count(), 1);
    EXPECT_EQ(in->touch(0).finger_id, 1);
    // Index and finger id part ways here: the older touch keeps id 1 at index 0, and the new one
    // takes the freed id 0 at index 1.
    in->inject_touch(300, PointerAction::Kind::Down, {3, 3});
    step();
    EXPECT_EQ(in->touch(1).finger_id, 0); // lowest free id, but after the older touch
    EXPECT_THROW(in->touch(5), Fault);
}

TEST_F(InputTest, FirstTouchEmulatesTheMouseOnMobileOnly) {
    in->inject_touch(1, PointerAction::Kind::Down, {50, 60});
    step();
    EXPECT_FALSE(in->mouse_pressed(0)); // desktop: touches do not move the mouse
    in->inject_touch(1, PointerAction::Kind::Up, {50, 60});
    // One frame shows the touch as Ended and the next removes it, so the touch after the platform
    // switch is again the first one.
    step(2);

    in->set_mobile_platform(true);
    in->inject_touch(1, PointerAction::Kind::Down, {50, 60});
    step();
    EXPECT_TRUE(in->mouse_pressed(0));
    EXPECT_EQ(in->mouse_position(), glm::vec2(50, 60));
    in->inject_touch(2, PointerAction::Kind::Down, {300, 300}); // the second touch is not emulated
    in->inject_touch(1, PointerAction::Kind::Move, {70, 60});
    step();
    EXPECT_TRUE(in->mouse_held(0));
    EXPECT_EQ(in->mouse_position(), glm::vec2(70, 60));
    in->inject_touch(1, PointerAction::Kind::Up, {70, 60});
    step();
    EXPECT_TRUE(in->mouse_released(0));
    // The mouse followed only the first touch. Lifting the second must neither move it to (300,
    // 300) nor give it another release edge.
    in->inject_touch(2, PointerAction::Kind::Up, {300, 300});
    step(2);
    EXPECT_EQ(in->mouse_position(), glm::vec2(70, 60)); // kept after release
    EXPECT_FALSE(in->mouse_released(0));
}

TEST_F(InputTest, AxisSmoothingAndReversal) {
    in->inject_key(Key::D, true);
    // A frame lasts 1/60 s, so each adds 3 / 60 = 0.05: 19 frames give 0.95 and the twentieth
    // reaches 1.
    step(19);
    EXPECT_NEAR(in->axis("Horizontal"), 0.95f, 1e-4);
    step(1);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 1.0f); // 1/3 s at 3 units per second
    step(5);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 1.0f);
    in->inject_key(Key::D, false);
    // Without the snap the axis would only ease down from 1. Starting again from 0, a single frame
    // gives -0.05.
    in->inject_key(Key::Left, true); // reversal snaps through 0
    step();
    EXPECT_NEAR(in->axis("Horizontal"), -0.05f, 1e-4);
    in->inject_key(Key::Left, false);
    step(1);
    EXPECT_EQ(in->axis("Horizontal"), 0.0f); // falls back to 0 (dead zone below 0.001)
    in->inject_key(Key::W, true);
    step(10);
    EXPECT_NEAR(in->axis("Vertical"), 0.5f, 1e-4);
    // Real time: the time scale does not slow it.
    Time::set_scale(0.0f);
    // W is still held, so ten more frames take 0.5 to 1 even though game time stands still.
    step(10);
    Time::set_scale(1.0f);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 1.0f);
}

TEST_F(InputTest, MouseAxesArePixelDeltaTimesTenthUpPositive) {
    // The first move and its frame only set a starting point, so the next frame's delta is (30,
    // -20) and the axes read a tenth of it.
    in->inject_mouse_move({100, 100});
    step();
    in->inject_mouse_move({130, 80});
    step();
    EXPECT_FLOAT_EQ(in->axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in->axis("Mouse Y"), -2.0f);
    step();
    EXPECT_EQ(in->axis("Mouse X"), 0.0f);
    // An unknown axis reads as 0 and leaves a log line naming it, rather than throwing.
    EXPECT_EQ(in->axis("不存在"), 0.0f);
    EXPECT_TRUE(logged("不存在"));
}

// Recorded SDL events, no window.
TEST_F(InputTest, SdlEventTranslation) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    in->handle_sdl_event(e);
    e.key.repeat = 1;
    e.type = SDL_KEYUP; // a repeat is ignored whatever it says
    in->handle_sdl_event(e);
    step();
    EXPECT_TRUE(in->key_held(Key::A));

    // SDL_Event is a union, so the key fields, the repeat flag among them, must be wiped before
    // the same storage serves as a finger event.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    in->handle_sdl_event(e);
    // It is recognised by its SDL_TOUCH_MOUSEID; if it were let through, the left button would
    // read as held below.
    SDL_Event synth{}; // SDL's mouse copy of the same touch
    synth.type = SDL_MOUSEBUTTONDOWN;
    synth.button.which = SDL_TOUCH_MOUSEID;
    synth.button.button = SDL_BUTTON_LEFT;
    synth.button.x = 200;
    synth.button.y = 150;
    in->handle_sdl_event(synth);
    step();
    ASSERT_EQ(in->touch_count(), 1);
    EXPECT_EQ(in->touch(0).position, glm::vec2(200, 450)); // normalised → pixels, y flipped
    EXPECT_FALSE(in->mouse_held(0));

    // Only the type changes: the finger ids stay from the press, which is how the release finds
    // its touch.
    e.type = SDL_FINGERUP;
    in->handle_sdl_event(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_RIGHT;
    m.button.x = 10;
    m.button.y = 20;
    in->handle_sdl_event(m);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    in->handle_sdl_event(wheel);
    step();
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in->mouse_pressed(1));
    // Window y grows down and the engine's grows up: 600 - 20 = 580. SDL's right button becomes
    // index 1.
    EXPECT_EQ(in->mouse_position(), glm::vec2(10, 580));
    EXPECT_EQ(in->mouse_scroll(), glm::vec2(0, 2));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in->handle_sdl_event(focus);
    step();
    // A has been down since the first frame because its marked-as-repeat release was ignored, so
    // only the focus loss can have let go of it.
    EXPECT_FALSE(in->key_held(Key::A));
    EXPECT_FALSE(in->key_released(Key::A));
    EXPECT_FALSE(in->mouse_held(1));
}

// A pad's buttons have edges like keys, its sticks a dead zone, and losing the last pad (or the
// window's focus) lets go of everything it held; SDL's stick y, which grows down, reads up.
TEST_F(InputTest, PadButtonsSticksAndHotPlug) {
    in->inject_pad_connection(true);
    in->inject_pad_button(PadButton::South, true);
    in->inject_pad_axis(PadAxis::LeftX, 0.1f); // inside the dead zone
    // Far out of range on purpose: the trigger reads as 1.
    in->inject_pad_axis(PadAxis::RightTrigger, 7.0f);
    step();
    EXPECT_TRUE(in->pad_connected());
    EXPECT_TRUE(in->pad_pressed(PadButton::South));
    EXPECT_EQ(in->pad_axis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(in->pad_axis(PadAxis::RightTrigger), 1.0f);
    step();
    EXPECT_FALSE(in->pad_pressed(PadButton::South));
    EXPECT_TRUE(in->pad_held(PadButton::South));

    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32767; // pushed fully forward
    in->handle_sdl_event(e);
    // Clears the sideways part, so the stick's length below comes from LeftY alone.
    in->inject_pad_axis(PadAxis::LeftX, 0.0f);
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in->handle_sdl_event(e);
    step();
    EXPECT_NEAR(in->pad_axis(PadAxis::LeftY), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(in->pad_stick(false)), 1.0f, 1e-5f);
    EXPECT_TRUE(in->pad_released(PadButton::South));

    // The travel left after the dead zone is stretched over the whole range. 0.5 fits a dead zone
    // of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5, so values grow from 0 at its edge without a jump.
    in->inject_pad_axis(PadAxis::RightX, 0.6f); // half way out of the dead zone
    in->inject_pad_button(PadButton::North, true);
    step();
    EXPECT_NEAR(in->pad_axis(PadAxis::RightX), 0.5f, 1e-5f);
    in->inject_pad_connection(false);
    step();
    EXPECT_FALSE(in->pad_connected());
    EXPECT_FALSE(in->pad_held(PadButton::North));
    EXPECT_FALSE(in->pad_released(PadButton::North));
    EXPECT_EQ(in->pad_stick(true), glm::vec2(0.0f));
}

// The named keys read as scripts and recordings write them, and numbers keep naming the same keys.
TEST(InputKeys, NamedKeysReadAsScriptsWriteThem) {
    struct Case {
        Key key;
        const char* name;
    };
    // Each pair is checked in both directions, so a name written to a recording reads back as the
    // same key.
    for (const Case& c :
         {Case{Key::A, "A"}, Case{Key::Z, "Z"}, Case{Key::Digit1, "1"}, Case{Key::Digit0, "0"},
          Case{Key::Return, "Return"}, Case{Key::Escape, "Escape"}, Case{Key::Tab, "Tab"},
          Case{Key::Space, "Space"}, Case{Key::F1, "F1"}, Case{Key::F12, "F12"}, Case{Key::Left, "Left"},
          Case{Key::Up, "Up"}, Case{Key::LeftShift, "Left Shift"}, Case{Key::RightCtrl, "Right Ctrl"}}) {
        EXPECT_EQ(key_name(c.key), c.name);
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    }
    // "#" and a number name a key by its SDL scancode; 0 and 512 lie outside the accepted range.
    EXPECT_EQ(key_from_name("#231"), Key::RightGui);
    EXPECT_EQ(key_from_name("#4"), Key::A);
    for (const char* bad : {"#0", "#512", "#x", "没有这个键", ""})
        EXPECT_FALSE(key_from_name(bad)) << bad;
}

} // namespace
