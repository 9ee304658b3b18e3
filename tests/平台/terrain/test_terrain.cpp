/*
 * Checks that a terrain's sampled heights, collision shape, render mesh and navigation triangles
 * describe one surface, and that the generator filling it is repeatable. The fixture builds
 * terrains from a corner, a size and row by row heights, either written out by hand or random from
 * a fixed seed. Heights are relative to the object's own y, so the tests add or subtract the
 * corner when they compare them with rays, bounds or navigation vertices, which are in world
 * space.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/Harness.h"
#include "平台/physics/Physics.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"

using namespace 平台;

namespace {

class TerrainTest : public 测试::EngineTest {
  protected:
    // The size goes in before the heights because set_heights clamps them to the range 0 to
    // size.y. The terrain belongs to its object, so callers destroy the object and don't delete
    // the returned pointer.
    Terrain* make(Vec3 corner, Vec3 size, int resolution, std::vector<float> heights) {
        Object* o = engine().create("地形");
        o->set_position(corner);
        auto* t = o->add_component<Terrain>();
        t->set_size(size);
        t->set_heights(resolution, std::move(heights));
        return t;
    }
    // Rough on purpose: neighbouring samples far apart, so the wrong diagonal shows at once.
    static std::vector<float> rough(int n, float range, unsigned seed) {
        // A fixed seed gives the same heights on each run, so a failure can be repeated.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(0.0f, range);
        std::vector<float> h(static_cast<std::size_t>(n) * n);
        for (auto& v : h)
            v = d(rng);
        return h;
    }
};

// Objects placed at sampled heights must sit on the surface rays and the mover hit.
TEST_F(TerrainTest, SamplingMatchesADownwardRayOntoTheCollisionShape) {
    struct Case {
        Vec3 corner, size;
        int resolution;
        bool generated;
    };
    const Case cases[] = {
        {{-50, 3, -40}, {100, 12, 80}, 17, false},
        {{10, -7, 20}, {33, 40, 57}, 9, false},
        {{-128, 0, -128}, {256, 24, 256}, 129, true},
    };
    std::mt19937 rng(99);
    int case_index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(case_index++);
        Terrain* t;
        if (c.generated) {
            TerrainGenerator::Settings s;
            s.position = c.corner;
            s.size = c.size;
            s.resolution = c.resolution;
            // Starts from a flat 2 by 2 placeholder; apply then puts in the generated heights.
            t = make(c.corner, c.size, 2, {0, 0, 0, 0});
            TerrainGenerator(7, s).apply(*t);
        } else {
            t = make(c.corner, c.size, c.resolution, rough(c.resolution, c.size.y, 5));
        }
        std::uniform_real_distribution<float> ux(c.corner.x, c.corner.x + c.size.x);
        std::uniform_real_distribution<float> uz(c.corner.z, c.corner.z + c.size.z);
        int normal_mismatches = 0; // a ray right on a triangle edge may report either side's normal
        for (int i = 0; i < 300; ++i) {
            float x = ux(rng), z = uz(rng);
            // The ray starts 5 above the height range and ends 5 below it. In the first case, with
            // base 3 and height 12, it runs from y 20 down to -2, so it crosses the surface
            // wherever that lies.
            auto hit = Physics::get().raycast({x, c.corner.y + c.size.y + 5, z}, {0, -1, 0}, c.size.y + 10);
            ASSERT_TRUE(hit) << x << ", " << z;
            EXPECT_EQ(hit->collider, t);
            EXPECT_NEAR(hit->point.y - c.corner.y, t->sample_height(x, z), 2e-3f) << x << ", " << z;
            Vec3 n = t->sample_normal(x, z);
            // A dot product under 0.999 means the two unit normals differ by more than about 2.6
            // degrees.
            if (glm::dot(n, hit->normal) < 0.999f) ++normal_mismatches;
        }
        EXPECT_LE(normal_mismatches, 3);
        // The terrains overlap in plan: the second starts at x 10, z 20, inside the first, which
        // reaches x 50, z 40. Without this, a later ray could hit the previous case's collider.
        engine().destroy(&t->object());
        step();
    }
}

TEST_F(TerrainTest, SamplesClampToTheEdgeAndIgnoreTheTerrainsOwnHeight) {
    // Each height is the x index plus the z index, with x running fastest and cells 5 wide. At x
    // 2.5, z 0 the sample is halfway between 0 and 1, so 0.5.
    Terrain* t = make({0, 100, 0}, {10, 5, 10}, 3, {0, 1, 2, 1, 2, 3, 2, 3, 4});
    EXPECT_FLOAT_EQ(t->sample_height(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(t->sample_height(10, 10), 4.0f);
    EXPECT_FLOAT_EQ(t->sample_height(5, 5), 2.0f);
    EXPECT_FLOAT_EQ(t->sample_height(2.5f, 0), 0.5f);
    // Each axis clamps by itself: this point falls back to the corner (0, 0), while (30, 5) keeps
    // its z and becomes (10, 5).
    EXPECT_FLOAT_EQ(t->sample_height(-20, -3), 0.0f);
    EXPECT_FLOAT_EQ(t->sample_height(30, 5), t->sample_height(10, 5));
    EXPECT_FLOAT_EQ(t->sample_height(5, 99), t->sample_height(5, 10));
    Bounds b = t->world_bounds();
    // The box spans the whole height range, 100 to 105, even though the highest sample is 4.
    EXPECT_EQ(b.min, Vec3(0, 100, 0));
    EXPECT_EQ(b.max, Vec3(10, 105, 10));
}

TEST_F(TerrainTest, RenderMeshAndNavGeometryFollowTheSameTriangles) {
    Terrain* t = make({-5, 2, 3}, {8, 10, 6}, 5, rough(5, 10, 11));
    t->colours.sand_height = 2.0f;
    auto mesh = t->build_render_mesh();
    ASSERT_EQ(mesh->positions.size(), 25u);
    ASSERT_EQ(mesh->normals.size(), 25u);
    ASSERT_EQ(mesh->colors.size(), 25u);
    ASSERT_EQ(mesh->indices.size(), 4u * 4u * 6u);
    NavGeometry nav;
    // One vertex and one triangle are already there, so the terrain's vertex numbers must shift by
    // 1 and its triangle indices start at position 3.
    nav.vertices = {1, 2, 3}; // appends after what is there
    nav.triangles = {0, 0, 0};
    t->append_nav_geometry(nav);
    ASSERT_EQ(nav.vertices.size(), 3u + 25u * 3u);
    ASSERT_EQ(nav.triangles.size(), 3u + mesh->indices.size());
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            auto vi = static_cast<std::size_t>(nav.triangles[3 + i + k]);
            EXPECT_EQ(vi, mesh->indices[i + k] + 1u);
            v[k] = Vec3(nav.vertices[vi * 3], nav.vertices[vi * 3 + 1], nav.vertices[vi * 3 + 2]);
            // Navigation vertices are in world space and mesh positions are local, so the corner
            // comes off first.
            EXPECT_LT(glm::length(v[k] - Vec3(-5, 2, 3) - mesh->positions[mesh->indices[i + k]]), 1e-5f);
        }
        // An upward cross product means the triangles wind counter-clockwise seen from above.
        EXPECT_GT(glm::cross(v[1] - v[0], v[2] - v[0]).y, 0.0f);
        // The centre of every triangle lies on the sampled surface.
        Vec3 c = (v[0] + v[1] + v[2]) / 3.0f;
        EXPECT_NEAR(t->sample_height(c.x, c.z) + 2.0f, c.y, 1e-4f);
    }
    // Colours follow height and slope: a flat low terrain is all sand, flat high ground all grass.
    Terrain* flat = make({0, 0, 50}, {4, 10, 4}, 2, {0, 0, 0, 0});
    // With the sand limit at 1, heights of 0 come out as sand and the later heights of 6 as grass.
    flat->colours.sand_height = 1.0f;
    auto colours_of = [&] { return flat->build_render_mesh()->colors; };
    for (auto& c : colours_of())
        EXPECT_EQ(c, flat->colours.sand);
    flat->set_heights(2, {6, 6, 6, 6});
    for (auto& c : colours_of())
        EXPECT_EQ(c, flat->colours.grass);
    // Rises 10 over a width of 4 along x, about 68 degrees. The samples at height 0 must turn to
    // rock too, so slope wins over the sand limit.
    flat->set_heights(2, {0, 10, 0, 10});
    for (auto& c : colours_of())
        EXPECT_EQ(c, flat->colours.rock);
}

TEST_F(TerrainTest, BadHeightDataLogsAndGoesFlat) {
    // Resolution 3 needs 9 heights and gets 3, so the data is refused and the terrain falls back
    // to a flat 2 by 2 grid.
    Terrain* t = make({0, 0, 0}, {10, 5, 10}, 3, {1, 2, 3});
    EXPECT_TRUE(logged("地形高度数据无效"));
    EXPECT_EQ(t->resolution(), 2);
    EXPECT_FLOAT_EQ(t->sample_height(3, 3), 0.0f);
    t->set_heights(2, {9, -1, 2, 2}); // out of range: clamped into [0, size.y]
    EXPECT_FLOAT_EQ(t->height_at(0, 0), 5.0f);
    EXPECT_FLOAT_EQ(t->height_at(1, 0), 0.0f);
}

TEST_F(TerrainTest, GeneratorIsDeterministicAndFlatAtTheOrigin) {
    TerrainGenerator::Settings s;
    s.resolution = 65;
    auto a = TerrainGenerator(42, s).heights();
    auto b = TerrainGenerator(42, s).heights();
    auto c = TerrainGenerator(43, s).heights();
    // This seed has the same low byte as 42, so a generator that used just those 8 bits would give
    // equal terrain.
    auto d = TerrainGenerator(42 + 256, s).heights();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    ASSERT_EQ(a.size(), 65u * 65u);
    float lo = *std::min_element(a.begin(), a.end()), hi = *std::max_element(a.begin(), a.end());
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, s.size.y);
    EXPECT_GT(hi - lo, s.size.y * 0.3f); // real hills, not a plain

    TerrainGenerator gen(42, s);
    // flat_height is a fraction of the height range, so it is scaled by size.y to get a height.
    const float flat = s.flat_height * s.size.y;
    for (float x = -s.flat_radius; x <= s.flat_radius; x += 1.0f)
        for (float z = -s.flat_radius; z <= s.flat_radius; z += 1.0f)
            if (x * x + z * z <= s.flat_radius * s.flat_radius) {
                // Tests points one unit apart inside the circle; the corners of the square loop
                // lie outside it and are skipped.
                EXPECT_FLOAT_EQ(gen.height(x, z), flat);
            }

    Object* o = engine().create("地形");
    auto* t = o->add_component<Terrain>();
    gen.apply(*t);
    // apply also moves the object to the position in the settings, so world coordinates agree
    // between gen.height and the terrain's sampling.
    EXPECT_EQ(o->position(), s.position);
    EXPECT_EQ(t->heights(), a);
    EXPECT_NEAR(t->sample_height(0, 0), flat, 1e-4f);
    EXPECT_NEAR(t->sample_height(3, -4), flat, 1e-4f);
}

} // namespace
