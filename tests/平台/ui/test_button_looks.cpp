// Buttons light up under the mouse and darken while held, through the real input and UI pipeline,
// derived from the colour the game gives them, and without moving or resizing anything.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"

using namespace 平台;

namespace {

class ButtonLooksTest : public 测试::EngineTest {
  protected:
    Input* in = nullptr;
    Object* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        in = &Input::get();
        UiSystem::get();
        in->set_screen_size(800, 600);
        canvas = engine().create("画布");
        canvas->add_component<Canvas>();
    }
    // A button of the given colour, 100 px square, centred at pos from the screen centre.
    Button* button(glm::vec4 colour, glm::vec2 pos = {0, 0}) {
        Object* o = engine().create("按钮", canvas);
        auto& r = RectTransform::of(*o);
        r.set_size_delta({100, 100});
        r.set_anchored_position(pos);
        o->add_component<Image>()->set_color(colour);
        return o->add_component<Button>();
    }
    static Image& image(Button* b) { return *b->object().get_component<Image>(); }
    void mouse(glm::vec2 p) {
        in->inject_mouse_move(p);
        step();
    }
    void hold(bool down) {
        in->inject_mouse_button(0, down);
        step();
    }
};

TEST_F(ButtonLooksTest, HoverLiftsPressDarkensAndLeavingRestoresTheOwnColour) {
    const glm::vec4 own{0.4f, 0.3f, 0.2f, 0.9f};
    Button* b = button(own);
    mouse({50, 50});
    const UiRect before = RectTransform::of(b->object()).world_rect();
    EXPECT_EQ(b->look(), Button::Look::Normal);
    EXPECT_EQ(image(b).color(), own);

    mouse({400, 300});
    EXPECT_EQ(b->look(), Button::Look::Hover);
    const glm::vec4 hover = image(b).color();
    EXPECT_EQ(hover, Button::look_color(own, Button::Look::Hover));
    EXPECT_GT(hover.r, own.r);
    EXPECT_GT(hover.g, own.g);
    EXPECT_FLOAT_EQ(hover.a, own.a);

    hold(true);
    EXPECT_EQ(b->look(), Button::Look::Pressed);
    const glm::vec4 pressed = image(b).color();
    EXPECT_LT(pressed.r, own.r);
    EXPECT_FLOAT_EQ(pressed.a, own.a);

    // Dragged off while held: no longer pressed; back on, pressed again; released over it, hover.
    mouse({700, 300});
    EXPECT_EQ(b->look(), Button::Look::Normal);
    EXPECT_EQ(image(b).color(), own);
    mouse({410, 300});
    EXPECT_EQ(b->look(), Button::Look::Pressed);
    hold(false);
    EXPECT_EQ(b->look(), Button::Look::Hover);

    mouse({50, 50});
    EXPECT_EQ(image(b).color(), own) << "exactly the own colour again";
    const UiRect after = RectTransform::of(b->object()).world_rect();
    EXPECT_EQ(after.min, before.min);
    EXPECT_EQ(after.max, before.max);
}

TEST_F(ButtonLooksTest, AColourTheGameSetsWhileHoveredIsTheNewOwnColourAndAFadeDoesNotCompound) {
    const glm::vec4 plain{0.42f, 0.31f, 0.19f, 1.0f}, lit{0.28f, 0.50f, 0.24f, 1.0f};
    Button* b = button(plain);
    mouse({400, 300});
    ASSERT_EQ(b->look(), Button::Look::Hover);
    // A highlight written every frame (as the crafting list does) shows lifted, and stays itself.
    for (int i = 0; i < 3; ++i) {
        image(b).set_color(lit);
        step();
        EXPECT_EQ(image(b).color(), Button::look_color(lit, Button::Look::Hover));
        EXPECT_EQ(b->own_color(), lit);
    }
    EXPECT_NE(Button::look_color(lit, Button::Look::Hover), Button::look_color(plain, Button::Look::Hover))
        << "a highlighted button stays told apart under the mouse";
    // A fade of alpha alone keeps the hue: the lift is not applied on top of itself.
    for (int i = 0; i < 3; ++i) {
        image(b).set_alpha(0.5f);
        step();
    }
    EXPECT_EQ(image(b).color(), Button::look_color({lit.r, lit.g, lit.b, 0.5f}, Button::Look::Hover));
    mouse({50, 50});
    EXPECT_EQ(image(b).color(), glm::vec4(lit.r, lit.g, lit.b, 0.5f));
}

TEST_F(ButtonLooksTest, NoLookWhenNotInteractableHiddenCoveredOrOnTouchWithoutAFinger) {
    const glm::vec4 own{0.4f, 0.3f, 0.2f, 1.0f};
    Button* b = button(own);
    b->set_interactable(false);
    mouse({400, 300});
    EXPECT_EQ(b->look(), Button::Look::Normal);
    EXPECT_EQ(image(b).color(), own);

    // Hidden while lit: it comes back in its own colour.
    b->set_interactable(true);
    step();
    ASSERT_EQ(b->look(), Button::Look::Hover);
    b->object().set_active(false);
    EXPECT_EQ(image(b).color(), own);
    b->object().set_active(true);

    // A button put over it under a still mouse takes the look within a quarter second, and only
    // the top one lights.
    Button* top = button({0.2f, 0.2f, 0.6f, 1.0f}, {0, 0});
    step(15);
    EXPECT_EQ(b->look(), Button::Look::Normal);
    EXPECT_EQ(top->look(), Button::Look::Hover);
    top->object().set_active(false);

    // A phone has no hover: the mouse position alone lights nothing.
    in->set_mobile_platform(true);
    step();
    EXPECT_EQ(b->look(), Button::Look::Normal);
}

TEST(ButtonLookColour, VeryLightColoursDarkenOnHoverSoTheChangeShows) {
    const glm::vec4 white{1.0f}, light{0.95f, 0.92f, 0.85f, 1.0f};
    for (auto c : {white, light}) {
        const glm::vec4 h = Button::look_color(c, Button::Look::Hover);
        EXPECT_LT(h.r, c.r);
        EXPECT_GT(h.r, Button::look_color(c, Button::Look::Pressed).r) << "pressed is darker still";
    }
}

} // namespace
