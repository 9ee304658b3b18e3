// A masked scroll view drawn in a real window on a private Xvfb server: its content shows only
// inside the viewport, and what follows the view is drawn unclipped again.
#include "support/Harness.h"
#include "support/WindowTest.h"
#include "平台/render/Screen.h"
#include "平台/text/Font.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/internal/window/Window.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"

using namespace 平台;

namespace {

class UiClipWindowTest : public 测试::WindowTest<320, 240> {
  protected:
    static glm::u8vec4 pixel(const std::vector<std::uint8_t>& px, int x, int y_from_bottom) {
        std::size_t i =
            (static_cast<std::size_t>(kH - 1 - y_from_bottom) * kW + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // An element by its centre in screen pixels.
    static Object* element(const char* name, Object* parent, glm::vec2 centre, glm::vec2 size,
                           glm::vec4 colour) {
        Object* o = Engine::get().create(name, parent);
        auto& r = RectTransform::of(*o);
        r.set_size_delta(size);
        r.set_anchored_position(centre - glm::vec2(kW, kH) * 0.5f);
        o->add_component<Image>()->set_color(colour);
        return o;
    }
};

TEST_F(UiClipWindowTest, ContentShowsOnlyInsideTheViewport) {
    load("测试场景", [] {});
    Object* canvas = engine().create("画布");
    canvas->add_component<Canvas>();
    RectTransform::of(*canvas);
    // Black backdrop; a blue view 100 × 60 at the middle; a red content 80 × 200 in it (its top at
    // the view's top, so it runs 140 pixels below the view); a green patch after the view.
    element("底", canvas, {160, 120}, {320, 240}, {0, 0, 0, 1});
    Object* view = element("视图", canvas, {160, 120}, {100, 60}, {0, 0, 1, 1});
    view->add_component<RectMask>();
    auto* scroll = view->add_component<ScrollRect>();
    Object* content = engine().create("内容", view);
    RectTransform::of(*content).set_size_delta({-20, 200});
    content->add_component<Image>()->set_color({1, 0, 0, 1});
    scroll->set_content(&RectTransform::of(*content));
    element("之后", canvas, {160, 30}, {40, 20}, {0, 1, 0, 1});

    step(2);
    int w = 0, h = 0;
    auto px = module_->read_frame(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    // The view spans x 110..210, y 90..150 (from the bottom); the content x 110..190, from y 150 down.
    auto inside = pixel(px, 150, 120);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.b, 40);
    auto below = pixel(px, 150, 70); // under the content, but outside the view
    EXPECT_LT(below.r, 20);
    EXPECT_LT(below.b, 20);
    auto beside = pixel(px, 200, 120); // in the view, right of the content
    EXPECT_GT(beside.b, 200);
    auto after = pixel(px, 160, 30); // drawn after the view: not clipped
    EXPECT_GT(after.g, 200);

    // Scrolled to its end the content's lower part fills the view.
    scroll->set_offset({0, 1000});
    EXPECT_FLOAT_EQ(scroll->offset().y, 140.0f);
    step();
    px = module_->read_frame(w, h);
    EXPECT_GT(pixel(px, 150, 95).r, 200);
    EXPECT_LT(pixel(px, 150, 85).r, 20);
}

} // namespace
