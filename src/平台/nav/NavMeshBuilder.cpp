/*
 * Bakes triangles into a tiled Detour mesh. build checks the input, derives one voxel
 * configuration, fits a tile grid over the bounds and sorts the triangles into the tiles they can
 * touch. Workers then take each tile through Recast, from voxels to polygons, and end with a block
 * of Detour data. They share a read-only Job and write to separate result slots, so only the tile
 * counter is synchronised. The blocks are added to the mesh once the workers are done, and a tile
 * that yields nothing is skipped without failing the bake.
 */
#include "平台/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "平台/nav/Navigation.h"

namespace 平台 {
namespace {

constexpr int kVertsPerPoly = 6;
// The default dtQueryFilter passes over polygons with no flag set, so each polygon needs this bit
// to be found by a query.
constexpr unsigned short kWalkableFlag = 1;

// data comes from Detour's allocator. It stays null for a tile that was empty or failed; otherwise
// assemble gives it to the mesh or frees it.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Frees every Recast intermediate of one tile on the way out.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Read by the workers at the same time and changed by none. geometry and settings are borrowed
// from build's caller, which works because the threads are joined before build returns. bmin is
// the origin of the tile grid.
struct Job {
    const NavGeometry* geometry;
    rcConfig base;
    float bmin[3];
    float bmax[3];
    float tile_world;
    const NavBakeSettings* settings;
};

// The tile's voxel box: its own square with the border around it.
rcConfig tile_config(const Job& job, int tx, int tz) {
    // The border lets erosion and region building see the ground beyond the tile's edge. With 64
    // cells a tile and a border of 5, the box is 74 cells wide and starts 5 cells before the
    // tile's own square.
    rcConfig cfg = job.base;
    cfg.bmin[0] = job.bmin[0] + tx * job.tile_world - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = job.bmin[1];
    cfg.bmin[2] = job.bmin[2] + tz * job.tile_world - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = job.bmin[0] + (tx + 1) * job.tile_world + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = job.bmax[1];
    cfg.bmax[2] = job.bmin[2] + (tz + 1) * job.tile_world + cfg.borderSize * cfg.cs;
    return cfg;
}

// The tile's triangles into s.solid, walkable by slope, with the spans an agent cannot use filtered out.
bool rasterize(const Job& job, const rcConfig& cfg, const std::vector<int>& tris, rcContext& ctx,
               TileScratch& s) {
    const auto& g = *job.geometry;
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    std::vector<int> local(tris.size() * 3);
    for (std::size_t i = 0; i < tris.size(); ++i)
        for (int k = 0; k < 3; ++k)
            local[i * 3 + k] = g.triangles[tris[i] * 3 + k];
    const int ntris = static_cast<int>(tris.size());
    std::vector<unsigned char> areas(tris.size(), 0);

    s.solid = rcAllocHeightfield();
    if (!s.solid ||
        !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Slope decides, not winding: sources need not agree on which side is up.
    const float walkable_cos = std::cos(cfg.walkableSlopeAngle / 180.0f * RC_PI);
    for (int i = 0; i < ntris; ++i) {
        const float* a = &g.vertices[local[i * 3] * 3];
        const float* b = &g.vertices[local[i * 3 + 1] * 3];
        const float* c = &g.vertices[local[i * 3 + 2] * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The normal's vertical share is the cosine of the slope: 1 for flat ground, about 0.71 at
        // 45 degrees, 0 for a wall. A triangle with no area has len 0 and stays unwalkable, which
        // also avoids a division by zero.
        if (len > 0.0f && std::fabs(n[1]) / len > walkable_cos) areas[i] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, local.data(), areas.data(), ntris, *s.solid,
                              cfg.walkableClimb))
        return false;
    // The order matters: this pass can make low obstacles walkable again, so the ledge filter has
    // to run after it or its verdict would be partly overridden.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
    return true;
}

// From s.solid to s.pmesh and s.dmesh: regions, contours, polygons and their detail; false when the
// tile holds no polygon a Detour tile can take.
bool build_polygons(const rcConfig& cfg, rcContext& ctx, TileScratch& s) {
    s.chf = rcAllocCompactHeightfield();
    if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf))
        return false;
    rcFreeHeightField(s.solid);
    // The null keeps TileScratch from freeing the heightfield a second time.
    s.solid = nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, so a path for the
    // agent's centre keeps its body clear.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf)) return false;
    // rcBuildRegions grows its regions from this field, so it is built after erosion and before
    // the regions.
    if (!rcBuildDistanceField(&ctx, *s.chf)) return false;
    if (!rcBuildRegions(&ctx, *s.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    s.cset = rcAllocContourSet();
    if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset))
        return false;
    if (s.cset->nconts == 0) return false;
    s.pmesh = rcAllocPolyMesh();
    if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh)) return false;
    s.dmesh = rcAllocPolyMeshDetail();
    if (!s.dmesh || !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *s.dmesh))
        return false;
    // Detour indexes a tile's vertices with 16 bits and refuses 0xffff or more of them.
    return s.pmesh->npolys != 0 && s.pmesh->nverts < 0xffff;
}

// The Detour tile data of s's polygons, every one walkable.
TileResult detour_tile(const Job& job, const rcConfig& cfg, int tx, int tz, TileScratch& s) {
    TileResult out;
    for (int i = 0; i < s.pmesh->npolys; ++i) {
        if (s.pmesh->areas[i] == RC_WALKABLE_AREA) s.pmesh->areas[i] = 0;
        s.pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = s.pmesh->verts;
    p.vertCount = s.pmesh->nverts;
    p.polys = s.pmesh->polys;
    p.polyAreas = s.pmesh->areas;
    p.polyFlags = s.pmesh->flags;
    p.polyCount = s.pmesh->npolys;
    p.nvp = s.pmesh->nvp;
    p.detailMeshes = s.dmesh->meshes;
    p.detailVerts = s.dmesh->verts;
    p.detailVertsCount = s.dmesh->nverts;
    p.detailTris = s.dmesh->tris;
    p.detailTriCount = s.dmesh->ntris;
    // These three are in world units, unlike the voxel counts of similar names in cfg.
    p.walkableHeight = job.settings->agent_height;
    p.walkableRadius = job.settings->agent_radius;
    p.walkableClimb = job.settings->agent_climb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    // rcBuildContours has already taken the border off these bounds, so they are the tile's own
    // square.
    rcVcopy(p.bmin, s.pmesh->bmin);
    rcVcopy(p.bmax, s.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        out.data = nullptr;
        out.size = 0;
        return out;
    }
    out.polygons = s.pmesh->npolys;
    return out;
}

TileResult build_tile(const Job& job, int tx, int tz, const std::vector<int>& tris, rcContext& ctx) {
    if (tris.empty()) return {};
    const rcConfig cfg = tile_config(job, tx, tz);
    TileScratch s;
    if (!rasterize(job, cfg, tris, ctx, s) || !build_polygons(cfg, ctx, s)) return {};
    return detour_tile(job, cfg, tx, tz, s);
}

// Smallest bit count that can number n values: 1 gives 0, 5 gives 3, 4096 gives 12 and 4097 gives
// 13.
int bits_for(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// "" or why the geometry and settings cannot be baked.
std::string bad_input(const NavGeometry& g, const NavBakeSettings& st) {
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    if (nverts == 0 || g.triangles.size() / 3 == 0) return "没有可行走的几何体";
    // Later steps index the vertices without checks, so a bad index has to be caught here.
    for (int idx : g.triangles)
        if (idx < 0 || idx >= nverts) return "几何体的三角形索引越界";
    // Written as !(x > 0) so that NaN fails as well as zero and negative sizes.
    if (!(st.cell_size > 0.0f) || !(st.cell_height > 0.0f) || st.tile_size < 8) return "烘焙参数无效";
    return "";
}

// The agent and the voxels from the settings, the tile size left for fit_tiles.
rcConfig base_config(const NavBakeSettings& st) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = st.cell_size;
    cfg.ch = st.cell_height;
    cfg.walkableSlopeAngle = st.max_slope;
    // Rounding goes against the agent, so the mesh does not promise more room than it needs. With
    // voxels of 0.25, a height of 1.8 becomes 8 (from 7.2), a climb of 0.4 becomes 1 (from 1.6)
    // and a radius of 0.6 becomes 3 (from 2.4).
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agent_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(st.max_edge_length / cfg.cs);
    cfg.maxSimplificationError = st.max_simplification_error;
    cfg.minRegionArea = static_cast<int>(st.min_region_area * st.min_region_area);
    cfg.mergeRegionArea = static_cast<int>(st.merge_region_area * st.merge_region_area);
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = st.detail_sample_distance < 0.9f ? 0.0f : cfg.cs * st.detail_sample_distance;
    cfg.detailSampleMaxError = cfg.ch * st.detail_sample_max_error;
    return cfg;
}

// The tiles over the box, tw × th of them: the tile size doubles until their count is within what
// a 32-bit polygon reference can address.
void fit_tiles(rcConfig& cfg, const float* bmin, const float* bmax, int tile_size, int& tw, int& th) {
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    for (;;) {
        tw = (gw + tile_size - 1) / tile_size;
        th = (gh + tile_size - 1) / tile_size;
        // At most 4096 tiles pass, which leaves assemble at least 10 bits for polygons. A grid of
        // 10000 by 10000 cells needs 157 × 157 tiles at size 64 (15 bits), 79 × 79 at 128 (13
        // bits) and 40 × 40 at 256 (11 bits), so 256 is used.
        if (bits_for(tw * th) <= 12) break;
        tile_size *= 2;
    }
    cfg.tileSize = tile_size;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
}

// Which triangles touch which tile (with the border every tile voxelises around itself), row by row.
std::vector<std::vector<int>> bucket_triangles(const Job& job, int tw, int th) {
    const auto& g = *job.geometry;
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    const float pad = job.base.borderSize * job.base.cs;
    const float tile_world = job.tile_world;
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tw) * th);
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.vertices[g.triangles[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // A triangle goes to each tile its padded x/z box overlaps. With tiles 16 wide and a pad
        // of 1.5, one spanning 15 to 15.5 covers floor(13.5 / 16) = 0 to floor(17 / 16) = 1, so
        // tile 1 also gets it for its border.
        int x0 = static_cast<int>(std::floor((lo[0] - pad - job.bmin[0]) / tile_world));
        int x1 = static_cast<int>(std::floor((hi[0] + pad - job.bmin[0]) / tile_world));
        int z0 = static_cast<int>(std::floor((lo[1] - pad - job.bmin[2]) / tile_world));
        int z1 = static_cast<int>(std::floor((hi[1] + pad - job.bmin[2]) / tile_world));
        x0 = std::max(x0, 0);
        z0 = std::max(z0, 0);
        x1 = std::min(x1, tw - 1);
        z1 = std::min(z1, th - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<std::size_t>(z) * tw + x].push_back(t);
    }
    return buckets;
}

// Every tile built, on up to eight threads.
std::vector<TileResult> build_tiles(const Job& job, const std::vector<std::vector<int>>& buckets, int tw,
                                    int wanted_threads) {
    std::vector<TileResult> results(buckets.size());
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        // fetch_add hands each index to one worker, so no two threads write the same slot, and a
        // slow tile does not hold up the others. i % tw and i / tw undo the z * tw + x of
        // bucket_triangles.
        for (int i; (i = next.fetch_add(1)) < static_cast<int>(buckets.size());)
            results[i] = build_tile(job, i % tw, i / tw, buckets[i], ctx);
    };
    int threads = wanted_threads > 0 ? wanted_threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which the clamp turns into 1.
    threads = std::clamp(threads, 1, 8);
    threads = std::min(threads, static_cast<int>(buckets.size()));
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
    }
    return results;
}

// The mesh of the built tiles (each freed here when it does not fit), or null.
dtNavMesh* assemble(const Job& job, std::vector<TileResult>& results, int tiles, NavBakeStats& stats,
                    std::string& error) {
    // Tile and polygon numbers share 22 bits of the 32-bit reference, which leaves 10 for the
    // salt, the fewest Detour accepts. 100 tiles take 7 bits, so maxTiles is 128 and maxPolys
    // 32768.
    const int tile_bits = std::max(1, bits_for(tiles));
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, job.bmin);
    params.tileWidth = job.tile_world;
    params.tileHeight = job.tile_world;
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << (22 - tile_bits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        for (auto& r : results)
            dtFree(r.data);
        error = "无法创建导航网格";
        return nullptr;
    }
    for (auto& r : results) {
        if (!r.data) continue;
        // DT_TILE_FREE_DATA makes the mesh the owner of the block once addTile succeeds. A tile
        // over the polygon limit or refused by Detour still belongs to this function, so it is
        // freed and left out of the mesh.
        if (r.polygons > params.maxPolys ||
            dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(r.data);
            continue;
        }
        ++stats.tiles;
        stats.polygons += r.polygons;
    }
    return mesh;
}

} // namespace

dtNavMesh* NavMeshBuilder::build(const NavGeometry& g, const NavBakeSettings& st, NavBakeStats& stats,
                                 std::string& error) {
    const auto t0 = std::chrono::steady_clock::now();
    stats = {};
    stats.triangles_in = static_cast<int>(g.triangles.size() / 3);
    if (std::string why = bad_input(g, st); !why.empty()) {
        error = why;
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);
    // Flat ground has bounds of zero height; the margins below and above give the voxel box some
    // depth and headroom for an agent.
    bmin[1] -= st.cell_height;
    bmax[1] += st.agent_height;
    rcConfig cfg = base_config(st);
    int tw = 0, th = 0;
    // Has to run before Job copies cfg, because the tile size, border and grid width are filled in
    // here.
    fit_tiles(cfg, bmin, bmax, st.tile_size, tw, th);
    const float tile_world = cfg.tileSize * cfg.cs;

    Job job{&g, cfg, {bmin[0], bmin[1], bmin[2]}, {bmax[0], bmax[1], bmax[2]}, tile_world, &st};
    std::vector<TileResult> results = build_tiles(job, bucket_triangles(job, tw, th), tw, st.threads);
    dtNavMesh* mesh = assemble(job, results, tw * th, stats, error);
    if (!mesh) return nullptr;
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (stats.tiles == 0) {
        dtFreeNavMesh(mesh);
        error = "几何体上没有可行走的区域";
        return nullptr;
    }
    return mesh;
}

} // namespace 平台
