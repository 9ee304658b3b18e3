/*
 * Checks the triangles UiRenderer::image_vertices makes from one UiDrawItem, with no window
 * involved. filled() describes a partly filled 200 × 200 square; area() sums what comes back, so
 * coverage is compared without caring how the shape was split, and the outermost positions show
 * which side it grew from. A vector used again is cleared before the next call, so each check sees
 * one item's vertices.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "平台/internal/gl/UiRenderer.h"

using namespace 平台;

namespace {

// Every three vertices are one triangle. The absolute cross product makes winding irrelevant, but
// overlapping triangles would count twice.
float area(const std::vector<UiRenderer::Vertex>& v) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// What origin means depends on the method: 0 is left and 1 right for Horizontal, while 2 is the
// top for Radial360.
UiDrawItem filled(FillMethod method, float amount, int origin = 0) {
    UiDrawItem it;
    it.rect = {{100, 50}, {300, 250}}; // a 200 × 200 square
    it.image_type = ImageType::Filled;
    it.fill_method = method;
    it.fill_amount = amount;
    it.fill_origin = origin;
    it.color = {0, 1, 0, 1};
    return it;
}

TEST(UiGeometry, LinearFillsCoverTheirShare) {
    std::vector<UiRenderer::Vertex> v;
    UiRenderer::image_vertices(filled(FillMethod::Horizontal, 0.5f), v);
    ASSERT_EQ(v.size(), 6u);
    float max_x = 0;
    for (auto& p : v)
        max_x = std::max(max_x, p.pos.x);
    EXPECT_FLOAT_EQ(max_x, 200.0f);
    EXPECT_FLOAT_EQ(area(v), 200.0f * 100.0f);

    v.clear();
    // A quarter of 200 is 50, so the filled part runs from 300 back to 250.
    UiRenderer::image_vertices(filled(FillMethod::Horizontal, 0.25f, 1), v); // from the right
    float min_x = 1e9f;
    for (auto& p : v)
        min_x = std::min(min_x, p.pos.x);
    EXPECT_FLOAT_EQ(min_x, 250.0f);

    v.clear();
    // Grows upward from y = 50: 50 + 0.3 × 200 = 110.
    UiRenderer::image_vertices(filled(FillMethod::Vertical, 0.3f), v);
    float max_y = 0;
    for (auto& p : v)
        max_y = std::max(max_y, p.pos.y);
    EXPECT_NEAR(max_y, 110.0f, 1e-3f);

    for (float bad : {0.0f, -1.0f}) {
        v.clear();
        UiRenderer::image_vertices(filled(FillMethod::Horizontal, bad), v);
        EXPECT_TRUE(v.empty());
    }
    v.clear();
    UiRenderer::image_vertices(filled(FillMethod::Horizontal, 7.0f), v); // clamped to full
    EXPECT_FLOAT_EQ(area(v), 200.0f * 200.0f);
}

TEST(UiGeometry, RadialFillSweepsFromItsOriginThroughTheCorners) {
    // On a square every eighth of a turn from an edge's middle covers an eighth of the area.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f})
        for (int origin = 0; origin < 4; ++origin) {
            std::vector<UiRenderer::Vertex> v;
            UiRenderer::image_vertices(filled(FillMethod::Radial360, amount, origin), v);
            // An eighth of a turn reaches the corner: a triangle of 100 × 100 / 2 = 5000, which is
            // 40000 / 8.
            EXPECT_NEAR(area(v), 40000.0f * amount, 1.0f) << amount << " origin " << origin;
        }
    // A quarter from the top, clockwise: the top-right quadrant.
    std::vector<UiRenderer::Vertex> v;
    UiRenderer::image_vertices(filled(FillMethod::Radial360, 0.25f, 2), v);
    // The centre is (200, 150); the margin absorbs rounding on the axes.
    for (auto& p : v) {
        EXPECT_GE(p.pos.x, 200.0f - 1e-3f);
        EXPECT_GE(p.pos.y, 150.0f - 1e-3f);
    }
    // Counter-clockwise: the top-left quadrant.
    UiDrawItem ccw = filled(FillMethod::Radial360, 0.25f, 2);
    ccw.fill_clockwise = false;
    v.clear();
    UiRenderer::image_vertices(ccw, v);
    for (auto& p : v)
        EXPECT_LE(p.pos.x, 200.0f + 1e-3f);
}

TEST(UiGeometry, PlainAndSpriteImages) {
    UiDrawItem it;
    it.rect = {{0, 0}, {10, 20}};
    it.color = {0.2f, 0.3f, 0.4f, 0.5f};
    std::vector<UiRenderer::Vertex> v;
    UiRenderer::image_vertices(it, v);
    ASSERT_EQ(v.size(), 6u);
    for (auto& p : v) {
        EXPECT_EQ(p.mode, 0.0f); // no sprite: a plain rectangle in its colour
        EXPECT_EQ(p.color, it.color);
    }
    // No width, though 25 high.
    it.rect = {{5, 5}, {5, 30}}; // empty rectangles draw nothing
    v.clear();
    UiRenderer::image_vertices(it, v);
    EXPECT_TRUE(v.empty());
}

} // namespace
