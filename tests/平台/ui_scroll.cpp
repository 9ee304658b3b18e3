// Scroll views: a masked viewport whose content grows with its layout group, scrolled by dragging
// and by the wheel through the real input pipeline; what lies outside the mask is neither drawn
// nor hit.
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/GridLayoutGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/UiSystem.h"
#include "平台/ui/VerticalLayoutGroup.h"

using namespace 平台;

namespace {

// A 200 × 100 view in the middle of an 800 × 600 screen holding ten 40-unit rows, 10 apart, under
// padding 5: the content is 5 + 10 × 40 + 9 × 10 + 5 = 500 high, so it scrolls by up to 400.
class ScrollTest : public 测试::EngineTest {
  protected:
    Object* canvas = nullptr;
    Object* view = nullptr;
    Object* content = nullptr;
    ScrollRect* scroll = nullptr;
    Input* in = nullptr;
    std::vector<Button*> rows;
    std::vector<int> clicks = std::vector<int>(10, 0);

    void SetUp() override {
        EngineTest::SetUp();
        in = &Input::get();
        UiSystem::get();
        in->set_screen_size(800, 600);
        canvas = engine().create("画布");
        canvas->add_component<Canvas>()->set_constant_scale(scale());
        view = engine().create("视图", canvas);
        auto& vr = RectTransform::of(*view);
        vr.set_size_delta({200, 100});
        vr.set_anchored_position({0, 0});
        view->add_component<Image>();
        view->add_component<RectMask>();
        scroll = view->add_component<ScrollRect>();
        content = engine().create("内容", view);
        RectTransform::of(*content).set_size_delta({0, 0});
        auto* list = content->add_component<VerticalLayoutGroup>();
        list->set_spacing(10);
        list->set_padding({5, 5, 5, 5});
        list->set_fit_height(true);
        scroll->set_content(&RectTransform::of(*content));
        for (int i = 0; i < 10; ++i) {
            auto* o = engine().create("行" + std::to_string(i), content);
            RectTransform::of(*o).set_size_delta({0, 40});
            o->add_component<Image>();
            auto* b = o->add_component<Button>();
            b->add_click_handler([this, i] { ++clicks[i]; });
            rows.push_back(b);
        }
        step();
    }
    virtual float scale() const { return 1.0f; }
    UiRect rect(const Object* o) { return o->get_component<RectTransform>()->world_rect(); }
    UiRect view_rect() {
        UiSystem::get().layout();
        return rect(view);
    }
    std::vector<UiDrawItem> draw() {
        std::vector<UiDrawItem> out;
        UiSystem::get().collect_draw_list(out);
        return out;
    }
    void mouse(glm::vec2 p, std::optional<bool> down = std::nullopt) {
        in->inject_mouse_move(p);
        if (down) in->inject_mouse_button(0, *down);
    }
    void click_at(glm::vec2 p) {
        mouse(p, true);
        step();
        mouse(p, false);
        step();
    }
};

TEST_F(ScrollTest, ContentGrowsWithItsRowsAndOnlyWhatIsInTheViewIsDrawnOrHit) {
    EXPECT_FLOAT_EQ(RectTransform::of(*content).height(), 500.0f);
    EXPECT_EQ(scroll->max_offset(), glm::vec2(0, 400));
    const UiRect v = view_rect();
    EXPECT_EQ(v.min, glm::vec2(300, 250));
    // Rows 0 and 1 are in view (5..45, 55..95 below the top), row 2 starts below it.
    std::set<std::string> drawn;
    for (auto& item : draw()) {
        if (item.object == view) {
            EXPECT_FALSE(item.clipped) << "a mask does not cut its own graphic";
            continue;
        }
        drawn.insert(item.object->name());
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip.min, v.min);
        EXPECT_EQ(item.clip.max, v.max);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"行0", "行1"}));

    // Row 3 lies 155..195 below the view's top: on the screen, but masked away.
    const glm::vec2 hidden{400, v.max.y - 175};
    ASSERT_TRUE(rect(&rows[3]->object()).contains(hidden));
    auto hits = UiSystem::get().hit_test(hidden);
    for (auto& h : hits)
        EXPECT_NE(h.object, &rows[3]->object());
    click_at(hidden);
    EXPECT_EQ(clicks[3], 0);
    click_at(rect(&rows[1]->object()).center());
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointerAndDoesNotClick) {
    const glm::vec2 start = rect(&rows[1]->object()).center();
    mouse(start, true);
    step();
    for (int k = 1; k <= 6; ++k) {
        mouse(start + glm::vec2(0, 20.0f * k)); // upward: the rows below come into view
        step();
    }
    mouse(start + glm::vec2(0, 120), false);
    step();
    EXPECT_FLOAT_EQ(scroll->offset().y, 120.0f);
    EXPECT_EQ(clicks[1], 0) << "a drag is not a click";
    // Row 3 now sits 35..75 below the view's top: fully in view, clickable.
    click_at(rect(&rows[3]->object()).center());
    EXPECT_EQ(clicks[3], 1);

    // Pulling far down stops at the top.
    const glm::vec2 p = view_rect().center();
    mouse(p, true);
    step();
    mouse(p - glm::vec2(0, 250));
    step();
    mouse(p - glm::vec2(0, 250), false);
    step();
    EXPECT_FLOAT_EQ(scroll->offset().y, 0.0f);
}

TEST_F(ScrollTest, TheWheelOverTheViewScrollsByStepsWithinTheRange) {
    scroll->set_wheel_step(50);
    struct Case {
        glm::vec2 at;
        float notches;
        float offset;
    };
    const glm::vec2 inside = view_rect().center(), outside{50, 50};
    const Case cases[] = {
        {inside, -1, 50},   // towards the user: further down the list
        {inside, -3, 200},  //
        {outside, -2, 200}, // not over the view: nothing moves
        {inside, -10, 400}, // stops at the end
        {inside, 2, 300},   //
        {inside, 20, 0},    // and at the top
    };
    for (const auto& c : cases) {
        mouse(c.at);
        in->inject_mouse_wheel({0, c.notches});
        step();
        EXPECT_FLOAT_EQ(scroll->offset().y, c.offset) << c.notches << " at " << c.at.x;
    }
}

TEST_F(ScrollTest, AShrinkingContentPullsTheOffsetBackAndAnyRowCanBeBroughtIntoView) {
    scroll->scroll_into_view(RectTransform::of(rows[9]->object()));
    EXPECT_FLOAT_EQ(scroll->offset().y, 395.0f) << "row 9 ends 495 below the content's top";
    const UiRect v = view_rect();
    const UiRect last = rect(&rows[9]->object());
    EXPECT_GE(last.min.y, v.min.y);
    EXPECT_LE(last.max.y, v.max.y);
    scroll->scroll_into_view(RectTransform::of(rows[4]->object()));
    EXPECT_FLOAT_EQ(scroll->offset().y, 205.0f) << "row 4 starts 205 below the content's top";

    for (int i = 9; i >= 3; --i)
        rows[i]->object().set_active(false);
    step();
    // Three rows: 5 + 3 × 40 + 2 × 10 + 5 = 150, so at most 50.
    EXPECT_FLOAT_EQ(scroll->offset().y, 50.0f);
    for (int i = 2; i >= 1; --i)
        rows[i]->object().set_active(false);
    step();
    EXPECT_FLOAT_EQ(scroll->offset().y, 0.0f) << "everything fits again";
    EXPECT_FLOAT_EQ(rect(content).max.y, view_rect().max.y);
}

TEST_F(ScrollTest, TheIndicatorShowsThePartInViewAndCollapsesWhenAllFits) {
    auto* track = engine().create("滚动条", view);
    auto& tr = RectTransform::of(*track);
    tr.set_anchors({1, 0}, {1, 1});
    tr.set_size_delta({4, 0});
    tr.set_anchored_position({0, 0});
    auto* handle = engine().create("滑块", track);
    handle->add_component<Image>();
    scroll->set_indicator(&RectTransform::of(*handle));
    scroll->set_offset({0, 100});
    step();
    // 100 of 500 in view, starting at 100: the handle spans the track's 60%..80% from the bottom.
    const UiRect t = rect(track), h = rect(handle);
    EXPECT_NEAR(h.max.y, t.min.y + 0.8f * 100, 1e-3);
    EXPECT_NEAR(h.min.y, t.min.y + 0.6f * 100, 1e-3);

    for (int i = 9; i >= 1; --i)
        rows[i]->object().set_active(false);
    step();
    EXPECT_FLOAT_EQ(rect(handle).size().y, 0.0f);
}

// A scaled canvas: drags are screen pixels, offsets layout units.
class ScaledScrollTest : public ScrollTest {
  protected:
    float scale() const override { return 2.0f; }
};

TEST_F(ScaledScrollTest, DragPixelsBecomeLayoutUnits) {
    const glm::vec2 start = view_rect().center();
    mouse(start, true);
    step();
    mouse(start + glm::vec2(0, 100));
    step();
    mouse(start + glm::vec2(0, 100), false);
    step();
    EXPECT_FLOAT_EQ(scroll->offset().y, 50.0f);
}

// A grid that fits its height holds whole rows.
class GridFitTest : public 测试::EngineTest {};

TEST_F(GridFitTest, GridFittingItsHeightCountsWholeRows) {
    Input::get().set_screen_size(800, 600);
    auto* canvas = engine().create("画布");
    canvas->add_component<Canvas>();
    auto* grid_object = engine().create("格子", canvas);
    RectTransform::of(*grid_object).set_size_delta({300, 10});
    auto* grid = grid_object->add_component<GridLayoutGroup>();
    grid->set_fixed_columns(5);
    grid->set_cell_size({50, 50});
    grid->set_spacing({4, 6});
    grid->set_padding({2, 2, 3, 7});
    grid->set_fit_height(true);
    const std::pair<int, float> cases[] = {{0, 10}, {1, 60}, {5, 60}, {6, 116}, {21, 3 + 5 * 50 + 4 * 6 + 7}};
    int made = 0;
    for (auto [n, h] : cases) {
        for (; made < n; ++made)
            RectTransform::of(*engine().create("格", grid_object));
        UiSystem::get().layout();
        EXPECT_FLOAT_EQ(RectTransform::of(*grid_object).height(), h) << n << " cells";
    }
}

} // namespace
