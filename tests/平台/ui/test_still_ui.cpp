// A UI that stands still is laid out and collected once and then reused; every kind of change must
// still reach the next draw list, which has to equal one collected from scratch.
#include <functional>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/ChangeStamp.h"
#include "平台/input/Input.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/GridLayoutGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "平台/ui/VerticalLayoutGroup.h"

using namespace 平台;

namespace {

// Builds one scene holding text, images, a masked scrolling list, a grid, a slider and two
// canvases, then applies a table of single changes to it. After each change the draw list
// collected with the UI system's kept state is compared with one collected after that state is
// dropped. Further collects with no change in between must then leave the placement, structure and
// UI stamps where they were. The scene lives through the whole table, so changes pile up and each
// case starts from what the earlier ones left.
class StillUiTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::get().set_screen_size(800, 600);
        UiSystem::get();
    }
    // A size of 0 is passed for an extent that a layout group or slider is there to set.
    Object* element(const char* name, Object* parent, glm::vec2 size) {
        Object* o = engine().create(name, parent);
        RectTransform::of(*o).set_size_delta(size);
        return o;
    }
    // Fills a new vector on each call, so a list held by the caller stays as it was while later
    // collects run.
    static std::vector<UiDrawItem> collect() {
        std::vector<UiDrawItem> out;
        UiSystem::get().collect_draw_list(out);
        return out;
    }
    // The same screen with every cache dropped first.
    static std::vector<UiDrawItem> collect_from_scratch() {
        // Only the UI system is told of an unload; the objects stay, so the next collect walks the
        // same scene.
        UiSystem::get().scene_unloaded();
        return collect();
    }
};

TEST_F(StillUiTest, EveryChangeReachesTheReusedListAndAStillScreenStaysStill) {
    Object* root = engine().create("画布");
    root->add_component<Canvas>();
    RectTransform::of(*root);
    Object* panel = element("面板", root, {300, 200});
    Image* back = panel->add_component<Image>();
    CanvasGroup* group = panel->add_component<CanvasGroup>();
    Object* label = element("标签", panel, {200, 30});
    Text* text = label->add_component<Text>();
    text->set_text("一");
    Object* bar = element("血条", panel, {100, 10});
    Image* fill = bar->add_component<Image>();
    fill->set_type(ImageType::Filled);
    // A list whose height follows its rows, in a masked, scrolled view.
    Object* view = element("视窗", root, {200, 100});
    view->add_component<RectMask>();
    view->add_component<Image>();
    ScrollRect* scroll = view->add_component<ScrollRect>();
    Object* list = element("列表", view, {200, 0});
    auto* rows = list->add_component<VerticalLayoutGroup>();
    // Six rows of 40 with five gaps of 5 make 265 before any padding, well over the view's 100, so
    // there is something to scroll.
    rows->set_fit_height(true);
    rows->set_spacing(5);
    scroll->set_content(&RectTransform::of(*list));
    for (int i = 0; i < 6; ++i)
        element("行", list, {0, 40})->add_component<Image>();
    Object* grid = element("格子", root, {200, 200});
    auto* cells = grid->add_component<GridLayoutGroup>();
    for (int i = 0; i < 4; ++i)
        element("格", grid, {0, 0})->add_component<Image>();
    Object* slider_o = element("滑条", root, {200, 20});
    Slider* slider = slider_o->add_component<Slider>();
    Object* slider_fill = element("填充", slider_o, {0, 0});
    slider_fill->add_component<Image>();
    slider->set_fill_rect(&RectTransform::of(*slider_fill));
    Object* top = engine().create("顶层");
    Canvas* top_canvas = top->add_component<Canvas>();
    RectTransform::of(*top);
    element("提示框", top, {50, 50})->add_component<Image>();

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: the label is destroyed partway down, so a case that uses label or text
    // must stand above that one, and showing the bar relies on its having been hidden just before.
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"the same text again", [&] { text->set_text("一"); }},
        {"a new text", [&] { text->set_text("二"); }},
        {"a colour",
         [&] {
             back->set_color({1, 0, 0, 1});
         }},
        {"an alpha", [&] { text->set_alpha(0.5f); }},
        {"a fill", [&] { fill->set_fill_amount(0.25f); }},
        {"a group's alpha", [&] { group->set_alpha(0.3f); }},
        {"a rectangle's size",
         [&] {
             RectTransform::of(*label).set_size_delta({150, 40});
         }},
        {"its anchors",
         [&] {
             RectTransform::of(*bar).set_anchors({0, 0}, {1, 0});
         }},
        {"its pivot",
         [&] {
             RectTransform::of(*bar).set_pivot({0, 0});
         }},
        {"its position",
         [&] {
             RectTransform::of(*label).set_anchored_position({10, -20});
         }},
        {"a placement written directly",
         [&] {
             // Goes through the Object instead of its RectTransform, so a change made past the
             // rectangle's own setters must be noticed too.
             label->set_local_scale({2, 2, 1});
         }},
        {"an element hidden", [&] { bar->set_active(false); }},
        {"and shown", [&] { bar->set_active(true); }},
        {"a graphic switched off", [&] { back->set_enabled(false); }},
        {"a new element",
         [&] {
             element("新", panel, {20, 20})->add_component<Image>();
         }},
        {"an element destroyed", [&] { engine().destroy(label); }},
        {"an element moved to another parent", [&] { bar->set_parent(root); }},
        {"a row more in the list",
         [&] {
             // A seventh row takes the list from 265 to 310 before padding, so the fitted height
             // changes along with the rows.
             element("行", list, {0, 40})->add_component<Image>();
         }},
        {"the list's spacing", [&] { rows->set_spacing(12); }},
        {"scrolled",
         [&] {
             // By now seven rows with six gaps of 12 make at least 352, leaving 252 to scroll, so
             // 60 is within range.
             scroll->set_offset({0, 60});
         }},
        {"the grid's cells",
         [&] {
             cells->set_cell_size({60, 60});
         }},
        {"a slider's value", [&] { slider->set_value(0.7f); }},
        {"a layer's sort order", [&] { top_canvas->set_sort_order(-1); }},
        {"a canvas's scale", [&] { top_canvas->set_constant_scale(2.0f); }},
        {"the screen size", [&] { Input::get().set_screen_size(1024, 768); }},
    };
    // Fills the caches before the first change; otherwise the first case would compare two lists
    // that were both collected fresh.
    collect();
    for (const auto& c : cases) {
        c.change();
        // Must be taken before the collect from scratch, which drops the very state under test. No
        // engine step runs in between, so the change has to show at once.
        const auto reused = collect();
        EXPECT_EQ(reused, collect_from_scratch()) << c.what;
        // A screen at rest: one more layout pass and collect change nothing it reads.
        collect();
        // make_tuple copies the stamps, so the collect that follows cannot alter the values kept
        // here.
        const auto before =
            std::make_tuple(Object::placement_stamp(), ChangeStamp::structure, ChangeStamp::ui);
        collect();
        EXPECT_EQ(std::make_tuple(Object::placement_stamp(), ChangeStamp::structure, ChangeStamp::ui), before)
            << c.what << ": the layout keeps moving something";
    }
}

} // namespace
