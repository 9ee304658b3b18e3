// A canvas inside another one that overrides the sorting: a layer of its own above its parent's,
// covering the screen at the parent's scale wherever its object hangs, first to take the pointer.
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

class UiLayerTest : public 测试::EngineTest {
  protected:
    Object* canvas = nullptr;
    Object* corner = nullptr; // a small button in the top-right corner
    Object* sheet = nullptr;  // its dialog
    Object* ok = nullptr;     // the dialog's button, in the screen's middle
    Object* later = nullptr;  // a panel after the button, over the screen's middle
    Canvas* layer = nullptr;
    int ok_clicks = 0, later_clicks = 0;

    void SetUp() override {
        EngineTest::SetUp();
        Input::get().set_screen_size(800, 600);
        UiSystem::get();
        canvas = engine().create("画布");
        canvas->add_component<Canvas>()->set_constant_scale(2.0f); // 400 × 300 layout units
        // In pixels the centre is at (800 - 40, 600 - 40) = (760, 560) and the side is 80, far
        // from the middle of the screen where the dialog's button is expected.
        corner = element("角落按钮", canvas, {1, 1}, {-20, -20}, {40, 40});
        sheet = engine().create("对话", corner);
        // The image gives the sheet something to draw and to be hit, so it can hold back clicks
        // that miss its button.
        sheet->add_component<Image>()->set_color({0, 0, 0, 0.5f});
        layer = sheet->add_component<Canvas>();
        layer->set_override_sorting(true);
        layer->set_sort_order(5);
        ok = element("确认", sheet, {0.5f, 0.5f}, {0, 0}, {60, 30});
        ok->add_component<Button>()->add_click_handler([this] { ++ok_clicks; });
        // In pixels this spans 200..600 by 150..450. It comes after the corner button in the
        // hierarchy, so without a layer of its own the dialog would be drawn beneath it.
        later = element("后面的面板", canvas, {0.5f, 0.5f}, {0, 0}, {200, 150});
        later->add_component<Button>()->add_click_handler([this] { ++later_clicks; });
        step();
    }
    Object* element(const char* name, Object* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        Object* o = engine().create(name, parent);
        auto& r = RectTransform::of(*o);
        // Both anchors share one point, so the size delta is the element's size itself.
        r.set_anchors(anchor, anchor);
        r.set_size_delta(size);
        r.set_anchored_position(pos);
        o->add_component<Image>();
        return o;
    }
    UiRect rect(Object* o) {
        // Layout runs first, so the rectangle reflects changes made since the last step.
        UiSystem::get().layout();
        return o->get_component<RectTransform>()->world_rect();
    }
    void click(glm::vec2 p) {
        auto& in = Input::get();
        in.inject_mouse_move(p);
        in.inject_mouse_button(0, true);
        // Press and release each get a step of their own, so the input pipeline sees them as two
        // separate changes.
        step();
        in.inject_mouse_button(0, false);
        step();
    }
};

TEST_F(UiLayerTest, TheLayerCoversTheScreenDrawsLastAndTakesThePointer) {
    const UiRect s = rect(sheet);
    // The sheet hangs from the 80-pixel corner button, yet its layer spans the whole screen.
    EXPECT_EQ(s.min, glm::vec2(0, 0));
    EXPECT_EQ(s.max, glm::vec2(800, 600));
    EXPECT_EQ(rect(ok).center(), glm::vec2(400, 300));
    EXPECT_EQ(rect(ok).size(), glm::vec2(120, 60)) << "at its parents' scale";

    std::vector<UiDrawItem> items;
    UiSystem::get().collect_draw_list(items);
    std::vector<std::string> order;
    for (auto& i : items)
        order.push_back(i.object->name());
    // The parent canvas is listed completely before the layer, although the sheet is a descendant
    // of the first item.
    EXPECT_EQ(order, (std::vector<std::string>{"角落按钮", "后面的面板", "对话", "确认"}));
    EXPECT_EQ(items[2].canvas_sort, 5);
    // The layer's own canvas was never given a scale; the 2 comes from the canvas above it.
    EXPECT_FLOAT_EQ(items[3].canvas_scale, 2.0f);

    auto hits = UiSystem::get().hit_test({400, 300});
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, ok);
    EXPECT_EQ(hits[1].object, sheet);
    click({400, 300});
    EXPECT_EQ(ok_clicks, 1);
    // x = 550 is outside the dialog's button, which spans 340..460, but inside the later panel.
    click({400 + 150, 300}); // over the later panel, beside the dialog's button
    EXPECT_EQ(later_clicks, 0) << "the sheet takes it";

    sheet->set_active(false);
    // The same click now reaches the panel, which shows that only the sheet was in its way.
    click({400 + 150, 300});
    EXPECT_EQ(later_clicks, 1);
}

TEST_F(UiLayerTest, WithoutOverridingItIsPartOfItsParent) {
    layer->set_override_sorting(false);
    // Without a layer of its own the sheet uses its own rectangle again: 10 units at scale 2 are
    // 20 pixels.
    RectTransform::of(*sheet).set_size_delta({10, 10});
    // A nested canvas that does not override the sorting is not listed as a canvas.
    EXPECT_EQ(UiSystem::get().canvases().size(), 1u);
    EXPECT_EQ(rect(sheet).size(), glm::vec2(20, 20));
    std::vector<UiDrawItem> items;
    UiSystem::get().collect_draw_list(items);
    ASSERT_EQ(items.size(), 4u);
    // The sheet and its button are now drawn with the corner button's subtree, so the panel that
    // follows that subtree comes last.
    EXPECT_EQ(items.back().object, later) << "hierarchy order again";
}

} // namespace
