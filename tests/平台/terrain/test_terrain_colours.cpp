// The ground's colours: drier grass towards the hilltops, a fixed per-sample speckle that every
// level and every rebuild agrees on, and new grass colours that swap the chunks' meshes only
// when they really change.
#include <gtest/gtest.h>

#include <map>

#include "support/Harness.h"
#include "平台/render/Renderer.h"
#include "平台/terrain/Terrain.h"

using namespace 平台;

namespace {

class TerrainColourTest : public 测试::EngineTest {
  protected:
    // 9 × 9 samples over 16 × 16, rising along x from 0 to the top of a 10 high range.
    Terrain* ramp() {
        auto* t = engine().create("地形")->add_component<Terrain>();
        t->set_size({16.0f, 10.0f, 16.0f});
        std::vector<float> h(81);
        for (int z = 0; z < 9; ++z)
            for (int x = 0; x < 9; ++x)
                h[static_cast<std::size_t>(z * 9 + x)] = 1.25f * static_cast<float>(x);
        t->set_heights(9, std::move(h));
        t->colours.sand_height = -5.0f;
        t->colours.rock_slope = 80.0f; // the ramp is all grass
        return t;
    }
};

TEST_F(TerrainColourTest, GrassDriesWithHeightAndTheSpeckleIsTheSameEverywhere) {
    Terrain* t = ramp();
    t->colours.grass = {0.2f, 0.6f, 0.2f, 1.0f};
    t->colours.grass_high = {0.6f, 0.6f, 0.2f, 1.0f};
    t->colours.high_from = 0.5f;
    auto m = t->build_render_mesh();
    // Below half the range plain grass; at the top the high colour.
    EXPECT_EQ(m->colors[0], t->colours.grass);
    EXPECT_EQ(m->colors[4], t->colours.grass);
    EXPECT_NEAR(m->colors[8].r, 0.6f, 1e-5f);
    EXPECT_GT(m->colors[6].r, m->colors[5].r);

    t->colours.speckle = 0.1f;
    auto a = t->build_render_mesh();
    auto b = t->build_render_mesh();
    EXPECT_EQ(a->colors, b->colors);
    int changed = 0;
    for (std::size_t i = 0; i < a->colors.size(); ++i) {
        const float k = a->colors[i].g / m->colors[i].g;
        EXPECT_NEAR(k, 1.0f, 0.1001f);
        if (std::abs(k - 1.0f) > 0.01f) ++changed;
    }
    EXPECT_GT(changed, 40);
    // Every chunk level gives a sample the colour the whole mesh gives it.
    std::map<std::pair<float, float>, Vec4> by_place;
    for (std::size_t i = 0; i < a->positions.size(); ++i)
        by_place[{a->positions[i].x, a->positions[i].z}] = a->colors[i];
    Terrain::ChunkSettings s;
    s.cells = 4;
    for (auto& chunk : t->build_render_chunks(s)) {
        std::vector<std::shared_ptr<const MeshData>> levels{chunk};
        for (auto& l : chunk->lods)
            levels.push_back(l.mesh);
        for (auto& level : levels)
            for (std::size_t i = 0; i < level->positions.size(); ++i) {
                auto it = by_place.find({level->positions[i].x, level->positions[i].z});
                ASSERT_NE(it, by_place.end());
                ASSERT_EQ(level->colors[i], it->second);
            }
    }
}

TEST_F(TerrainColourTest, NewGrassSwapsTheChunkMeshesOnlyWhenItChanges) {
    Terrain* t = ramp();
    Terrain::ChunkSettings s;
    s.cells = 4;
    auto renderers = t->add_chunk_renderers(Material::make("地形"), s);
    ASSERT_EQ(renderers.size(), 4u);
    std::vector<const MeshData*> before;
    for (auto* r : renderers)
        before.push_back(r->mesh().get());
    t->set_grass(t->colours.grass, t->colours.grass_high);
    for (std::size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->mesh().get(), before[i]);

    const Vec4 autumn{0.7f, 0.5f, 0.2f, 1.0f};
    t->set_grass(autumn, autumn);
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_NE(renderers[i]->mesh().get(), before[i]);
        for (auto& c : renderers[i]->mesh()->colors)
            ASSERT_EQ(c, autumn);
    }
    // A chunk destroyed meanwhile is skipped, the others still recoloured.
    engine().destroy(&renderers[0]->object());
    step();
    const Vec4 winter{0.9f, 0.9f, 0.9f, 1.0f};
    t->set_grass(winter, winter);
    EXPECT_EQ(renderers[1]->mesh()->colors.front(), winter);
}

} // namespace
