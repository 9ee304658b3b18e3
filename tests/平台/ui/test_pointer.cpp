/*
 * Feeds mouse and touch input into the UI and checks which clicks, drags and slider values come
 * out. The tests build elements on a canvas over an 800 by 600 screen, queue input on Input and
 * let step() run the frame that hands it to the handlers, before the counters and recorded events
 * are read. Elements are placed by their offset from the screen centre, {400, 300}, with y growing
 * upwards, while pointer positions count from the lower left corner.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Slider.h"
#include "平台/ui/UiSystem.h"

using namespace 平台;

namespace {

// Records the drag events it receives.
class DragProbe : public Behaviour<DragProbe>, public DragHandler {
  public:
    // Calls in the order they arrive, so that one comparison checks both their order and their
    // number.
    std::vector<std::string> events;
    std::vector<glm::vec2> positions;
    void on_begin_drag(const PointerEvent&) override { events.push_back("begin"); }
    void on_drag(const PointerEvent& e) override {
        events.push_back("drag");
        positions.push_back(e.position);
    }
    void on_end_drag(const PointerEvent&) override { events.push_back("end"); }
};

class PointerTest : public 测试::EngineTest {
  protected:
    Object* canvas = nullptr;
    Input* in = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        in = &Input::get();
        UiSystem::get();
        in->set_screen_size(800, 600);
        canvas = engine().create("画布");
        canvas->add_component<Canvas>();
    }
    // A null parent puts the element on the canvas. The position is that of its centre: {-200, 0}
    // with a size of {100, 100} covers x from 150 to 250 on the screen.
    Object* element(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size) {
        Object* o = engine().create(name, parent ? parent : canvas);
        auto& r = RectTransform::of(*o);
        r.set_size_delta(size);
        r.set_anchored_position(pos);
        o->add_component<Image>();
        return o;
    }
    // A button at the screen centre counting its clicks.
    Button* button(int& clicks, glm::vec2 pos = {0, 0}) {
        auto* b = element("按钮", nullptr, pos, {100, 100})->add_component<Button>();
        // The handler holds a reference, so the caller's counter has to outlive the clicks that
        // reach this button.
        b->add_click_handler([&clicks] { ++clicks; });
        return b;
    }
    // Only queues the input; the caller runs step(), which lets a press and a release fall into
    // one frame. Without a value for down the button state stays as it was.
    void mouse(glm::vec2 p, std::optional<bool> down = std::nullopt) {
        in->inject_mouse_move(p);
        if (down) in->inject_mouse_button(0, *down);
    }
};

TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameHandler) {
    int clicks = 0;
    Button* b = button(clicks);
    // The button covers x from 350 to 450 and y from 250 to 350, so {420, 310} is still on it and
    // {700, 300} is not.
    struct Case {
        glm::vec2 press, release;
        int clicks;
    } cases[] = {{{400, 300}, {420, 310}, 1}, {{400, 300}, {700, 300}, 0}, {{700, 300}, {400, 300}, 0}};
    for (auto& c : cases) {
        clicks = 0;
        mouse(c.press, true);
        step();
        mouse(c.release, false);
        step();
        EXPECT_EQ(clicks, c.clicks) << c.press.x << "→" << c.release.x;
    }
    // Press and release inside one frame still clicks.
    clicks = 0;
    mouse({400, 300}, true);
    in->inject_mouse_button(0, false);
    step();
    EXPECT_EQ(clicks, 1);
    // Not interactable or hidden: nothing.
    b->set_interactable(false);
    mouse({400, 300}, true);
    in->inject_mouse_button(0, false);
    step();
    // Made interactable again first, so that the next press can fail only because the button is
    // hidden.
    b->set_interactable(true);
    b->object().set_active(false);
    mouse({400, 300}, true);
    in->inject_mouse_button(0, false);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DragBeginsPastTenPixelsRunsEveryMovingFrameAndCancelsTheClick) {
    int clicks = 0;
    Object* area = button(clicks)->object_ptr();
    auto* probe = area->add_component<DragProbe>();
    mouse({400, 300}, true);
    step();
    mouse({409, 300});
    step();
    EXPECT_TRUE(probe->events.empty()); // under the threshold
    step();
    mouse({415, 300});
    step();
    mouse({430, 300});
    step();
    step(); // no movement, no drag event
    mouse({440, 300}, false);
    step();
    // At 415 the pointer is 15 pixels from the press, which gives begin and the first drag in one
    // frame. 430 gives the second, and the release frame delivers its move to 440 as the third
    // before it ends the drag.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(probe->positions.back(), glm::vec2(440, 300));
    // The drag handler is the button's own object here, so the click survives ...
    EXPECT_EQ(clicks, 1);

    // ... but a drag handler above a different click target cancels the click.
    probe->set_enabled(false);
    step();
    Object* parent = element("拖动父级", nullptr, {0, 0}, {400, 400});
    auto* parent_probe = parent->add_component<DragProbe>();
    // The press still lands on the button, but with its own probe disabled the drag goes up to the
    // parent, a different object from the click target.
    area->set_parent(parent, true);
    clicks = 0;
    mouse({400, 300}, true);
    step();
    mouse({420, 300});
    step();
    mouse({420, 300}, false);
    step();
    EXPECT_EQ(parent_probe->events.front(), "begin");
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TouchesAreSeparatePointers) {
    int left_clicks = 0, right_clicks = 0;
    button(left_clicks, {-200, 0});
    button(right_clicks, {200, 0});
    Object* stick = element("摇杆", nullptr, {0, -200}, {100, 100});
    auto* probe = stick->add_component<DragProbe>();
    in->inject_touch(7, PointerAction::Kind::Down, {400, 100});
    step();
    in->inject_touch(7, PointerAction::Kind::Move, {430, 100});
    in->inject_touch(9, PointerAction::Kind::Down, {600, 300});
    step();
    in->inject_touch(9, PointerAction::Kind::Up, {600, 300});
    in->inject_touch(7, PointerAction::Kind::Move, {440, 100});
    step();
    EXPECT_EQ(right_clicks, 1);
    EXPECT_EQ(left_clicks, 0);
    // Touch 7 moves 30 pixels for begin and the first drag, then 10 more for the second,
    // undisturbed by touch 9 clicking. It is never lifted, so there is no end.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag"}));
}

TEST_F(PointerTest, SliderFollowsThePointer) {
    Object* o = element("滑条", nullptr, {0, 0}, {200, 20}); // x from 300 to 500
    auto* s = o->add_component<Slider>();
    std::vector<float> seen;
    s->add_value_changed_handler([&](float v) { seen.push_back(v); });
    mouse({350, 300}, true);
    step();
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    mouse({450, 300});
    step();
    mouse({600, 300}, false);
    step();
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // The press sets a value without waiting for a drag: (350 - 300) / 200 is 0.25. The last move,
    // to 600, would be 1.5 and is held at 1.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(PointerTest, PointerOverUiUsesTheFirstTouchOnMobileAndTheMouseElsewhere) {
    element("面板", nullptr, {0, 0}, {100, 100});
    mouse({400, 300});
    step();
    EXPECT_TRUE(UiSystem::get().pointer_over_ui());
    // The mouse still rests on the panel, so the answer has to change with the platform alone,
    // before another step.
    in->set_mobile_platform(true);
    EXPECT_FALSE(UiSystem::get().pointer_over_ui()); // no touch yet
    in->inject_touch(1, PointerAction::Kind::Down, {10, 10});
    in->inject_touch(2, PointerAction::Kind::Down, {400, 300});
    step();
    EXPECT_FALSE(UiSystem::get().pointer_over_ui()); // the first touch is off the UI
}

} // namespace
