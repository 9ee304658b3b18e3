// The draw list as the window compares it: snapped to whole pixels, a slide of a fraction of a
// pixel a frame changes it only when it crosses a pixel; and the part of the screen two lists can
// differ in is the union of what their differing items cover.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiDrawList.h"
#include "平台/ui/UiSystem.h"

using namespace 平台;

namespace {

class UiSnapTest : public 测试::EngineTest {
  protected:
    Object* line = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Input::get().set_screen_size(800, 600);
        UiSystem::get();
        Object* canvas = engine().create("画布");
        canvas->add_component<Canvas>()->set_constant_scale(1.5f); // a layout unit is 1.5 pixels
        Object* panel = engine().create("面板", canvas);
        RectTransform::of(*panel).set_size_delta({300.3f, 100.7f});
        panel->add_component<Image>()->set_color({0.2f, 0.2f, 0.2f, 1});
        line = engine().create("提示行", panel);
        RectTransform::of(*line).set_size_delta({250.5f, 30.0f});
        line->add_component<Text>()->set_text("一条提示");
    }
    // Moves the line to y in layout units, then snaps only the collected copy, so the rectangles
    // in the layout keep their fractions. Item 0 of the result is the panel and item 1 the line.
    std::vector<UiDrawItem> snapped_at(float y) {
        RectTransform::of(*line).set_anchored_position({0.25f, y});
        std::vector<UiDrawItem> items;
        UiSystem::get().collect_draw_list(items);
        snap_to_pixels(items);
        return items;
    }
};

TEST_F(UiSnapTest, ASlideChangesTheSnappedListOnlyWhenItCrossesAPixel) {
    std::vector<UiDrawItem> raw;
    // The same place as snapped_at(0.0f), so that raw and first differ by the snapping alone and
    // can be compared index by index.
    RectTransform::of(*line).set_anchored_position({0.25f, 0.0f});
    UiSystem::get().collect_draw_list(raw);
    ASSERT_EQ(raw.size(), 2u);
    const auto first = snapped_at(0.0f);
    for (const UiDrawItem& item : first) {
        EXPECT_EQ(item.rect.min, glm::round(item.rect.min)) << "starts on a whole pixel";
        EXPECT_NEAR(item.rect.size().x, raw[&item - first.data()].rect.size().x, 1e-3f) << "size kept";
        EXPECT_NEAR(item.rect.size().y, raw[&item - first.data()].rect.size().y, 1e-3f);
    }
    // Rounding moves each axis by at most half a pixel, which makes the diagonal at most the root
    // of 0.5, about 0.707.
    EXPECT_LE(glm::length(first[1].rect.min - raw[1].rect.min), 0.71f) << "moved by under a pixel";

    // The line slides 20 units (30 pixels) down in steps of 0.05 units (0.075 pixels), as the
    // tips ticker does over 400 frames: the list changes once a pixel, not once a step.
    int changes = 0;
    auto last = first;
    for (int step = 1; step <= 400; ++step) {
        auto now = snapped_at(-0.05f * static_cast<float>(step));
        EXPECT_EQ(now[0], first[0]) << "the still panel never changes";
        if (now != last) {
            ++changes;
            // The line moves down, so its y shrinks and the difference is positive. A step of
            // 0.075 pixels can cross one pixel border at most.
            EXPECT_FLOAT_EQ(last[1].rect.min.y - now[1].rect.min.y, 1.0f) << "one pixel at a time";
        }
        last = std::move(now);
    }
    // A travel of 30 whole pixels crosses 30 borders wherever in a pixel it starts, which is one
    // change in about 13 steps.
    EXPECT_EQ(changes, 30);
    // The layout kept its fractional positions: only the drawing is snapped.
    EXPECT_FLOAT_EQ(RectTransform::of(*line).anchored_position().y, -20.0f);
}

// Sets only the rectangle and the colour; the kind, image type, sprite and clip keep the defaults
// of UiDrawItem, and the tests change them afterwards where they need to.
UiDrawItem image(glm::vec2 min, glm::vec2 max, glm::vec4 color = glm::vec4(1.0f)) {
    UiDrawItem i;
    i.rect = {min, max};
    i.color = color;
    return i;
}

// The expected area is x, y, width and height, while the items are given by their min and max
// corners.
struct DamageCase {
    const char* what;
    std::vector<UiDrawItem> before, after;
    PixelRect expected;
};

// Lists are compared index by index on a screen of 400 by 300. The expected areas reach one pixel
// beyond the items on each side: {10, 20} to {30, 40} becomes 9, 19 with a size of 22 by 22. When
// a leaves from the middle, b is compared with a and then with nothing, so the area spans both.
TEST(UiDamage, IsTheUnionOfWhatTheDifferingItemsCoverBeforeAndAfter) {
    const UiDrawItem back = image({0, 0}, {400, 300}, {0, 0, 0, 1});
    const UiDrawItem a = image({10, 20}, {30, 40});
    const UiDrawItem a_down = image({10, 15}, {30, 35});
    const UiDrawItem a_red = image({10, 20}, {30, 40}, {1, 0, 0, 1});
    const UiDrawItem b = image({100, 100}, {150, 120});
    const UiDrawItem off = image({500, 500}, {600, 600});
    // Sticks out on the right and below, and starts inside a pixel: 390.5 goes down to 390 and one
    // further to 389, which leaves 11 columns up to the edge at 400.
    const UiDrawItem edge = image({390.5f, -5}, {410, 8});
    UiDrawItem clipped = a_down;
    clipped.clipped = true;
    // Cuts the moved item's lower edge from 15 to 18, so the damage starts at y 17 instead of 14.
    clipped.clip = {{0, 18}, {400, 300}};
    const std::vector<DamageCase> cases = {
        {"the same list", {back, a, b}, {back, a, b}, {}},
        {"a colour changes", {back, a, b}, {back, a_red, b}, {9, 19, 22, 22}},
        {"an item moves", {back, a, b}, {back, a_down, b}, {9, 14, 22, 27}},
        {"an item joins at the end", {back, a}, {back, a, b}, {99, 99, 52, 22}},
        {"an item leaves from the end", {back, a, b}, {back, a}, {99, 99, 52, 22}},
        {"an item leaves from the middle: the later ones shift", {back, a, b}, {back, b}, {9, 19, 142, 102}},
        {"a move inside a mask is cut by it", {back, a}, {back, clipped}, {9, 17, 22, 24}},
        {"off the screen", {back}, {back, off}, {}},
        {"cut to the screen", {back}, {back, edge}, {389, 0, 11, 9}},
    };
    // What an item can touch on the screen: its rectangle, cut by its clip if it has one. The same
    // function measures the items for damaged_area and checks the bounds it returns.
    auto bounds = [](const UiDrawItem& i) {
        UiRect r = i.rect;
        if (i.clipped) r = {glm::max(r.min, i.clip.min), glm::min(r.max, i.clip.max)};
        return r;
    };
    for (const DamageCase& c : cases) {
        // The old bounds are handed in ready-made, one for each old item in the same order, so the
        // callback is needed only for the new list.
        std::vector<UiRect> before_bounds, after_bounds;
        for (const UiDrawItem& i : c.before)
            before_bounds.push_back(bounds(i));
        int asked = 0;
        const PixelRect got = damaged_area(
            c.before, before_bounds, c.after,
            [&](const UiDrawItem& i) {
                ++asked;
                return bounds(i);
            },
            after_bounds, 400, 300);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "x"
                                   << got.height;
        // Unchanged items need an entry too, although the callback is not asked about them; the
        // list is then complete enough to serve as the old bounds of a next comparison.
        ASSERT_EQ(after_bounds.size(), c.after.size()) << c.what;
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(after_bounds[i], bounds(c.after[i])) << c.what << ", item " << i;
        // Counts the new items that have no equal at the same index. Items that only left the end
        // add nothing, since their old bounds are known: going from back, a, b to back, a asks for
        // none.
        int differing = 0;
        for (std::size_t i = 0; i < c.after.size(); ++i)
            differing += i >= c.before.size() || !(c.before[i] == c.after[i]);
        EXPECT_EQ(asked, differing) << c.what << ": only the differing items are measured";
    }
}

// One old item comes with an empty list of bounds. What it covered cannot be told, so the answer
// is the full 400 by 300, although both items are only 10 by 10.
TEST(UiDamage, AnOldItemWithoutKnownBoundsDamagesTheWholeScreen) {
    std::vector<UiRect> after_bounds;
    const PixelRect got = damaged_area(
        {image({0, 0}, {10, 10})}, {}, {image({0, 0}, {10, 10}, {1, 0, 0, 1})},
        [](const UiDrawItem& i) { return i.rect; }, after_bounds, 400, 300);
    EXPECT_EQ(got, (PixelRect{0, 0, 400, 300}));
}

} // namespace

namespace {

// Under a plain opaque rectangle the background does not show, so the window skips copying the
// kept 3D frame there; anything see-through, textured, partly filled or short of the area needs it.
TEST(UiDamage, OnlyAPlainOpaqueRectangleOverTheWholeAreaHidesTheBackground) {
    // Covers x from 20 to 60 and y from 20 to 30, which the case "exactly the area" meets edge for
    // edge.
    const PixelRect area{20, 20, 40, 10};
    UiDrawItem sprite = image({0, 0}, {100, 100});
    // White and fully opaque, yet still expected not to hide the background: having a sprite is
    // enough to rule an item out.
    sprite.sprite = Sprite::solid("白", 2, 2, glm::vec4(1.0f));
    UiDrawItem filled = image({0, 0}, {100, 100});
    filled.image_type = ImageType::Filled;
    UiDrawItem text = image({0, 0}, {100, 100});
    text.kind = UiDrawItem::Kind::Text;
    struct Case {
        const char* what;
        UiDrawItem item;
        bool hides;
    };
    const std::vector<Case> cases = {
        {"an opaque panel around it", image({0, 0}, {100, 100}, {0.1f, 0.1f, 0.1f, 1}), true},
        {"exactly the area", image({20, 20}, {60, 30}, {0, 0, 0, 1}), true},
        {"a pixel short", image({21, 20}, {60, 30}, {0, 0, 0, 1}), false},
        {"see-through", image({0, 0}, {100, 100}, {0, 0, 0, 0.99f}), false},
        {"a sprite", sprite, false},
        {"a fill", filled, false},
        {"a text", text, false},
    };
    for (const auto& c : cases) {
        // The first item is opaque but covers only part of the area, so it must neither count as
        // hiding the background nor end the search before the second item, which decides the case.
        const std::vector<UiDrawItem> items{image({30, 22}, {40, 28}), c.item};
        // Matched to the items by index, so both lists need the same length and order.
        const std::vector<UiRect> bounds{items[0].rect, items[1].rect};
        EXPECT_EQ(covered_opaquely(items, bounds, area), c.hides) << c.what;
    }
}

} // namespace
