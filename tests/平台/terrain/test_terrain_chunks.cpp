// The drawn terrain in chunks: every chunk's full level is the grid itself, the coarser levels
// thin it, and wherever two neighbours meet at any pair of levels a skirt closes the gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "support/Harness.h"
#include "平台/render/Renderer.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"

using namespace 平台;

namespace {

class TerrainChunkTest : public 测试::EngineTest {
  protected:
    Terrain* generated(int resolution, float size, float height, std::uint32_t seed) {
        TerrainGenerator::Settings s;
        s.position = {-size * 0.5f, 0.0f, -size * 0.5f};
        s.size = {size, height, size};
        s.resolution = resolution;
        s.frequency = 1.0f / 40.0f;
        auto* t = engine().create("地形")->add_component<Terrain>();
        TerrainGenerator(seed, s).apply(*t);
        return t;
    }
    Terrain* rough(int n, float range, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(0.0f, range);
        std::vector<float> h(static_cast<std::size_t>(n) * n);
        for (auto& v : h)
            v = d(rng);
        auto* t = engine().create("地形")->add_component<Terrain>();
        t->set_size({static_cast<float>(n - 1), range, static_cast<float>(n - 1)});
        t->set_heights(n, std::move(h));
        return t;
    }
};

// Grid index of a local coordinate (vertices sit exactly on the grid).
int grid(float v, float cell) {
    return static_cast<int>(std::lround(v / cell));
}

// The height of a mesh's surface along one grid line (x = line when along_z, else z = line), as
// the straight segments between its surface vertices on that line; and the skirt depth under it.
struct Edge {
    std::map<int, float> top; // grid index along the line -> height
    float skirt = 0.0f;       // smallest drop of a skirt vertex under its top vertex
    bool has_skirt = false;
    std::vector<int> skirted; // grid indices along the line with a skirt vertex
    float at(int i) const {
        auto hi = top.lower_bound(i);
        if (hi->first == i) return hi->second;
        auto lo = std::prev(hi);
        float t = static_cast<float>(i - lo->first) / static_cast<float>(hi->first - lo->first);
        return lo->second + (hi->second - lo->second) * t;
    }
};

Edge edge_of(const MeshData& m, const Terrain& t, bool along_z, int line) {
    Edge e;
    std::map<int, float> lowest;
    for (const Vec3& p : m.positions) {
        int ix = grid(p.x, t.cell_x()), iz = grid(p.z, t.cell_z());
        if ((along_z ? ix : iz) != line) continue;
        int i = along_z ? iz : ix;
        float surface = t.height_at(ix, iz);
        if (std::fabs(p.y - surface) < 1e-5f)
            e.top[i] = p.y;
        else
            lowest[i] = std::min(lowest.count(i) ? lowest[i] : p.y, p.y);
    }
    e.skirt = 1e30f;
    for (auto& [i, y] : lowest) {
        e.has_skirt = true;
        e.skirted.push_back(i);
        e.skirt = std::min(e.skirt, t.height_at(along_z ? line : i, along_z ? i : line) - y);
    }
    if (!e.has_skirt) e.skirt = 0.0f;
    return e;
}

TEST_F(TerrainChunkTest, ChunksCoverTheGridAndNeighboursAtAnyLevelsLeaveNoGap) {
    struct Case {
        const char* name;
        int resolution, cells, levels;
        bool generated;
    };
    const Case cases[] = {
        {"起伏的生成地形", 129, 32, 4, true},
        {"不整除的网格", 50, 16, 3, false}, // 49 cells: the last chunk is one cell wide
        {"粗糙的随机高度", 33, 8, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terrain* t = c.generated ? generated(c.resolution, 250.0f, 40.0f, 7u) : rough(c.resolution, 6.0f, 3u);
        Terrain::ChunkSettings s;
        s.cells = c.cells;
        s.levels = c.levels;
        auto chunks = t->build_render_chunks(s);
        const int n = t->resolution();
        const int per_side = (n - 2) / c.cells + 1;
        ASSERT_EQ(chunks.size(), static_cast<std::size_t>(per_side * per_side));

        // Full levels: every vertex is on the grid surface or a skirt under it, and the surface
        // triangles together are exactly the grid's.
        std::size_t surface_triangles = 0;
        for (auto& chunk : chunks) {
            float last = 0.0f;
            std::size_t last_tris = chunk->indices.size();
            for (auto& l : chunk->lods) { // farther and cheaper
                EXPECT_GT(l.distance, last);
                EXPECT_LT(l.mesh->indices.size(), last_tris);
                last = l.distance;
                last_tris = l.mesh->indices.size();
            }
            for (std::size_t i = 0; i + 2 < chunk->indices.size(); i += 3) {
                bool on_surface = true;
                for (int k = 0; k < 3; ++k) {
                    const Vec3& p = chunk->positions[chunk->indices[i + k]];
                    float h = t->height_at(grid(p.x, t->cell_x()), grid(p.z, t->cell_z()));
                    EXPECT_LE(p.y, h + 1e-5f);
                    if (std::fabs(p.y - h) > 1e-5f) on_surface = false;
                }
                surface_triangles += on_surface;
            }
        }
        EXPECT_EQ(surface_triangles, static_cast<std::size_t>(n - 1) * (n - 1) * 2);

        // Every shared border, every pair of levels: the higher side's skirt reaches the lower side.
        auto levels_of = [](const std::shared_ptr<MeshData>& ch) {
            std::vector<const MeshData*> v{ch.get()};
            for (auto& l : ch->lods)
                v.push_back(l.mesh.get());
            return v;
        };
        float worst_gap = 0.0f;
        for (int cz = 0; cz < per_side; ++cz)
            for (int cx = 0; cx < per_side; ++cx) {
                const auto& here = chunks[static_cast<std::size_t>(cz * per_side + cx)];
                for (bool along_z : {true, false}) {
                    int nx = cx + (along_z ? 1 : 0), nz = cz + (along_z ? 0 : 1);
                    int line = (along_z ? nx : nz) * c.cells;
                    int from = (along_z ? cz : cx) * c.cells;
                    int to = std::min(from + c.cells, n - 1);
                    if (nx >= per_side || nz >= per_side) {
                        // The outer edge hangs no skirt (its corners carry the inner edges' ends).
                        for (int i : edge_of(*here, *t, along_z, n - 1).skirted)
                            EXPECT_TRUE(i == from || i == to) << i;
                        continue;
                    }
                    const auto& there = chunks[static_cast<std::size_t>(nz * per_side + nx)];
                    for (const MeshData* a : levels_of(here))
                        for (const MeshData* b : levels_of(there)) {
                            Edge ea = edge_of(*a, *t, along_z, line), eb = edge_of(*b, *t, along_z, line);
                            ASSERT_TRUE(ea.has_skirt && eb.has_skirt);
                            ASSERT_EQ(ea.top.begin()->first, from);
                            ASSERT_EQ(ea.top.rbegin()->first, to);
                            for (int i = from; i <= to; ++i) {
                                float ha = ea.at(i), hb = eb.at(i);
                                worst_gap = std::max(worst_gap, std::fabs(ha - hb));
                                EXPECT_GE((ha > hb ? ea.skirt : eb.skirt), std::fabs(ha - hb))
                                    << "chunk " << cx << "," << cz << " index " << i;
                            }
                        }
                }
            }
        if (c.levels > 1) {
            EXPECT_GT(worst_gap, 0.0f); // the coarse levels really differ, so the check above bit
        }
    }
}

TEST_F(TerrainChunkTest, ChunkRenderersAreChildrenOnTheLayerCastingNoShadow) {
    Terrain* t = generated(65, 120.0f, 20.0f, 11u);
    t->object().set_layer(6);
    auto renderers = t->add_chunk_renderers(Material::make("地形"));
    ASSERT_EQ(renderers.size(), 4u); // 64 cells in chunks of 32
    EXPECT_EQ(t->object().child_count(), 4u);
    for (Renderer* r : renderers) {
        EXPECT_EQ(r->object().parent(), &t->object());
        EXPECT_EQ(r->object().layer(), 6);
        EXPECT_FALSE(r->casts_shadows());
        EXPECT_FALSE(r->mesh()->lods.empty());
    }
    EXPECT_EQ(renderers[1]->object().name(), "地形块 1,0");
}

} // namespace
