/*
 * Exercises the UI widgets through their public calls: buttons, sliders, rectangles, layout
 * groups, the draw list, rich text and hit testing. The fixture puts one canvas on an 800 × 600
 * screen, and elements hung from it are placed relative to the screen's centre at (400, 300).
 * Input holds the screen size that anchors and canvas scale follow, so it is set before the canvas
 * is created. Tests run layout() by hand before they read world positions, while drawing and hit
 * testing are asked of UiSystem directly. The rich text and fill amount tests need no engine.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/GridLayoutGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "平台/ui/VerticalLayoutGroup.h"

using namespace 平台;

namespace {

class UiTest : public 测试::EngineTest {
  protected:
    Object* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Input::get().set_screen_size(800, 600);
        canvas = engine().create("画布");
        canvas->add_component<Canvas>();
        RectTransform::of(*canvas);
    }
    // An element centred on the canvas at `pos` (offset from the screen centre).
    Object* element(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size) {
        // A null parent stands for the fixture's canvas.
        Object* o = engine().create(name, parent ? parent : canvas);
        // of() leaves the new object with a RectTransform, which is why tests dereference
        // get_component<RectTransform>() on an element without checking it.
        auto& r = RectTransform::of(*o);
        r.set_size_delta(size);
        r.set_anchored_position(pos);
        return o;
    }
    std::vector<UiDrawItem> draw() {
        std::vector<UiDrawItem> out;
        UiSystem::get().collect_draw_list(out);
        return out;
    }
};

TEST_F(UiTest, ButtonHandlerThatRebindsItsButtonRunsOnceAndLeavesOneNewHandler) {
    auto* b = element("按钮", nullptr, {0, 0}, {10, 10})->add_component<Button>();
    std::vector<std::string> calls;
    b->add_click_handler([&] {
        calls.push_back("旧");
        // Both handlers are removed while the first is still running, and the one added next must
        // wait for the following click.
        b->remove_all_click_handlers();
        b->add_click_handler([&] { calls.push_back("新"); });
    });
    b->add_click_handler([&] { calls.push_back("旧二"); }); // still runs: the click keeps its snapshot
    b->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"旧", "旧二"}));
    // The removal took both old handlers and one was added after it, so 1 is left. The second
    // click then adds a single entry: 2 + 1 = 3.
    EXPECT_EQ(b->click_handler_count(), 1u);
    b->click();
    EXPECT_EQ(calls.back(), "新");
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(UiTest, SliderFiresOnlyOnRealChange) {
    auto* s = element("滑条", nullptr, {0, 0}, {100, 10})->add_component<Slider>();
    // The range is set before the handler is attached, so nothing it might report ends up in
    // `seen`.
    s->set_range(0, 10);
    std::vector<float> seen;
    s->add_value_changed_handler([&](float v) { seen.push_back(v); });
    // The cases run in order on one slider, each starting from the value the last one left.
    // Setting 20 clamps to 10 and fires because the value was 5; setting 30 also clamps to 10, but
    // that is already the value, so nothing fires.
    struct Case {
        float set;
        float expect_value;
        bool fires;
    } cases[] = {{5, 5, true}, {5, 5, false}, {20, 10, true}, {30, 10, false}, {-1, 0, true}, {0, 0, false}};
    for (auto& c : cases) {
        std::size_t before = seen.size();
        s->set_value(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect_value) << c.set;
        EXPECT_EQ(seen.size() - before, c.fires ? 1u : 0u) << c.set;
    }
    // The value goes from 0 to 7, yet `seen` keeps its three entries: 5, 10 and 0.
    s->set_value_without_notify(7);
    EXPECT_FLOAT_EQ(s->value(), 7);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiTest, RectWorldPositionIsScreenPixelsFromBottomLeftAndAnchorsFollowTheScreen) {
    Object* corner = element("角", nullptr, {-10, -10}, {20, 20});
    auto& r = *corner->get_component<RectTransform>();
    r.set_anchors({1, 1}, {1, 1});
    // The offset is set again after the anchors, so the expected pixels do not depend on what
    // changing the anchors does to it.
    r.set_anchored_position({-10, -10});
    UiSystem::get().layout();
    // The anchor is the screen's top-right corner: 800 - 10 = 790 and 600 - 10 = 590. Half of the
    // 20-unit size further down and left gives the minimum, (780, 580).
    EXPECT_EQ(r.world_position(), glm::vec2(790, 590));
    EXPECT_EQ(r.world_rect().min, glm::vec2(780, 580));
    Input::get().set_screen_size(1000, 500);
    UiSystem::get().layout();
    EXPECT_EQ(r.world_position(), glm::vec2(990, 490));
    EXPECT_EQ(r.anchored_position(), glm::vec2(-10, -10));
    // Stretched anchors give the parent's size.
    r.set_anchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size, so zero leaves exactly
    // 1000 × 500.
    r.set_size_delta({0, 0});
    EXPECT_EQ(r.size(), glm::vec2(1000, 500));
}

TEST_F(UiTest, KeepWorldReparentingKeepsThePixelPosition) {
    Object* panel = element("面板", nullptr, {100, 50}, {200, 200});
    Object* loose = engine().create("散件");
    auto& r = RectTransform::of(*loose);
    r.set_anchored_position({123, 45});
    UiSystem::get().layout();
    // The second argument keeps the world position. The panel's centre is at (400 + 100, 300 + 50)
    // = (500, 350), so the offset has to become (-377, -305) for the pixels to stay at (123, 45).
    loose->set_parent(panel, true);
    EXPECT_EQ(r.world_position(), glm::vec2(123, 45));
    EXPECT_EQ(r.anchored_position(), glm::vec2(123 - 500, 45 - 350));
    // Moving the object directly is seen by the rectangle.
    loose->set_local_position({1, 2, 0});
    EXPECT_EQ(r.anchored_position(), glm::vec2(1, 2));
}

TEST_F(UiTest, ScaledCanvasReportsScreenPixels) {
    auto* c = canvas->get_component<Canvas>();
    c->set_scale_mode(Canvas::ScaleMode::ScaleWithScreenSize);
    // 800 / 400 and 600 / 300 are both 2, so the scale is 2 whatever the match value.
    c->set_reference_resolution({400, 300});
    c->set_match(0.5f);
    Object* e = element("元素", nullptr, {50, 0}, {20, 10});
    UiSystem::get().layout();
    EXPECT_FLOAT_EQ(c->scale_factor(), 2.0f);
    auto& r = *e->get_component<RectTransform>();
    // World values are in pixels: 400 + 50 × 2 = 500, and the size doubles to 40 × 20. width()
    // stays in layout units, hence 20.
    EXPECT_EQ(r.world_position(), glm::vec2(500, 300));
    EXPECT_EQ(r.world_rect().size(), glm::vec2(40, 20));
    EXPECT_EQ(r.width(), 20.0f);
}

TEST_F(UiTest, LayoutSkipsInactiveAndMarkedChildren) {
    Object* grid = element("格子", nullptr, {0, 0}, {300, 300});
    auto* g = grid->add_component<GridLayoutGroup>();
    // Three 100-unit cells fill the 300-unit width exactly. The panel spans (250, 150) to (550,
    // 450), so the first cell's centre is at (300, 400).
    g->set_cell_size({100, 100});
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(element("格", grid, {0, 0}, {1, 1}));
    cells[0]->set_active(false);
    // No step() runs between destroy() and layout(), so the layout has to skip a child that is
    // only marked for destruction.
    engine().destroy(cells[1]);
    UiSystem::get().layout();
    // Cells 2, 3, 4 fill the first row from the top left of the 300×300 panel centred at (400, 300).
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(cells[i]->get_component<RectTransform>()->world_position(),
                  glm::vec2(300 + (i - 2) * 100, 400))
            << i;

    // The list's top edge is at 300 + 400 / 2 = 500. With row 0 destroyed, row 1 starts there and
    // row 2 starts 40 + 10 lower, at 450.
    Object* list = element("列表", nullptr, {0, 0}, {200, 400});
    auto* v = list->add_component<VerticalLayoutGroup>();
    v->set_spacing(10);
    std::vector<Object*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(element("行", list, {0, 0}, {50, 40}));
    engine().destroy(rows[0]);
    UiSystem::get().layout();
    EXPECT_EQ(rows[1]->get_component<RectTransform>()->world_rect().max.y, 500);
    EXPECT_EQ(rows[2]->get_component<RectTransform>()->world_rect().max.y, 450);
    // The group stretches rows to the list's width, replacing the 50 they were created with.
    EXPECT_EQ(rows[2]->get_component<RectTransform>()->width(), 200);
}

TEST_F(UiTest, DrawListClampsColoursAppliesGroupAlphaAndKeepsHierarchyOrder) {
    // The panel has no graphic of its own, so it adds no item to the list and only passes on its
    // group's alpha.
    Object* panel = element("面板", nullptr, {0, 0}, {100, 100});
    panel->add_component<CanvasGroup>()->set_alpha(0.5f);
    auto* free_slot = element("空格", panel, {0, 0}, {10, 10})->add_component<Image>();
    // The expected alpha of 0.5 fixes the order of the steps: 255 is clamped to 1 and then halved.
    // Halving first would give 127.5, which clamps to 1.
    free_slot->set_color({0, 0, 0, 255}); // stored unclamped, drawn opaque black
    auto* text = element("字", panel, {0, 0}, {10, 10})->add_component<Text>();
    // The colour tag splits the text into three runs, and \r\n shrinks to a single \n at the start
    // of the last one.
    text->set_text("甲<color=red>乙</color>\r\n丙");
    Object* top = engine().create("上层");
    top->add_component<Canvas>()->set_sort_order(5);
    element("遮罩", top, {0, 0}, {10, 10})->add_component<Image>()->set_fill_amount(3.0f);

    auto items = draw();
    // A wrong count ends the test here, before the indexing below could run past the end.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(items[0].sprite, nullptr);
    EXPECT_EQ(items[0].color, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    ASSERT_EQ(items[1].runs.size(), 3u);
    EXPECT_EQ(items[1].runs[1].text, "乙");
    EXPECT_EQ(items[1].runs[1].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(items[1].runs[2].text, "\n丙");
    EXPECT_EQ(items[2].canvas_sort, 5);
    EXPECT_EQ(items[2].fill_amount, 1.0f);
}

TEST(UiText, RichTextRuns) {
    // The half-transparent base shows that a tag replaces the colour but still multiplies by the
    // base's alpha: #0000FF80 gives 128 / 255 × 0.5, about 0.25.
    glm::vec4 base{1, 1, 1, 0.5f};
    struct Case {
        const char* src;
        // A tag with an unknown colour stays in the text as written, and one that is never closed
        // colours everything to the end.
        std::vector<std::pair<std::string, glm::vec4>> runs;
    } cases[] = {
        {"无标签", {{"无标签", base}}},
        {"<color=#00FF00>绿</color>白", {{"绿", {0, 1, 0, 0.5f}}, {"白", base}}},
        {"<color=#0000FF80>蓝", {{"蓝", {0, 0, 1, 128 / 255.0f * 0.5f}}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", base}}},
        {"a\r\nb\\\\", {{"a\nb\\\\", base}}},
        {"尾随  ", {{"尾随  ", base}}},
    };
    for (auto& c : cases) {
        auto runs = Text::parse_rich(c.src, base);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.src;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.src;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(runs[i].color[k], c.runs[i].second[k], 1e-4) << c.src;
        }
    }
}

TEST(UiImage, FillAmountClamped) {
    Image img;
    // NaN needs its own case because it compares false with both bounds, so an ordinary clamp
    // would let it through.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {NAN, 0.0f}}) {
        img.set_fill_amount(in);
        EXPECT_EQ(img.fill_amount(), out) << in;
    }
}

TEST_F(UiTest, HitTestIgnoresAlphaAndRespectsFlagsTopmostFirst) {
    // Around (400, 300) the three elements reach 50, 25 and 5 pixels to each side, so (440, 300)
    // lies in this one alone.
    auto* below = element("下", nullptr, {0, 0}, {100, 100})->add_component<Image>();
    auto* above = element("上", nullptr, {0, 0}, {50, 50})->add_component<Text>();
    above->set_color({1, 1, 1, 0}); // invisible but still a target
    Object* over = engine().create("上层画布");
    over->add_component<Canvas>()->set_sort_order(1);
    auto* top = element("顶", over, {0, 0}, {10, 10})->add_component<Image>();

    auto names = [&](glm::vec2 p) {
        std::vector<std::string> out;
        for (auto& h : UiSystem::get().hit_test(p))
            out.push_back(h.object->name());
        return out;
    };
    EXPECT_EQ(names({400, 300}), (std::vector<std::string>{"顶", "上", "下"}));
    EXPECT_EQ(names({440, 300}), (std::vector<std::string>{"下"}));
    EXPECT_TRUE(names({10, 10}).empty());
    // The two upper elements are taken out in different ways, one by its own flag and one by a
    // group on its object, and the pointer falls through both.
    top->set_pointer_target(false);
    above->object().add_component<CanvasGroup>()->set_blocks_pointer(false);
    EXPECT_EQ(names({400, 300}), (std::vector<std::string>{"下"}));
    below->object().set_active(false);
    EXPECT_TRUE(names({400, 300}).empty());
}

} // namespace
