/*
 * Holds a square grid of heights and derives the drawn meshes, point queries, navigation triangles
 * and physics shape from it. Setting the size or the heights brings the samples into [0, size.y]
 * and then calls geometry_changed; set the size first, because heights are cut to the size in
 * force at that moment. The point queries go through locate, while both mesh builders take normals
 * and colours from grid_normal and vertex_colour. At full resolution they all split a cell along
 * the same diagonal, so the ground that is seen, queried and hit agrees. Adding chunk renderers
 * records them and their settings, which set_grass needs to recolour them.
 */
#include "平台/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/internal/physics/BulletIncludes.h"
#include "平台/render/Renderer.h"

namespace 平台 {

namespace {
constexpr int kMaxResolution = 4097;
// Bullet needs a height range; a flat terrain still gets a sliver.
constexpr float kMinRange = 0.001f;

// Grid indices from first to last every step, always ending on last.
std::vector<int> samples(int first, int last, int step) {
    std::vector<int> v;
    for (int i = first; i < last; i += step)
        v.push_back(i);
    // The last step may be shorter: 0 to 10 by 4 gives 0, 4, 8, 10. Coarse levels thus still reach
    // their chunk's border.
    v.push_back(last);
    return v;
}
} // namespace

// Triangles per grid cell, the same split as Bullet's heightfield without edge flipping:
// (x, z), (x, z+1), (x+1, z) and (x+1, z), (x, z+1), (x+1, z+1); cross(v1 − v0, v2 − v0) points up.

Terrain::Terrain() : heights_(4, 0.0f) {}

void Terrain::set_size(Vec3 size) {
    Vec3 s = glm::abs(size);
    // Written as !(x > 0) so that NaN is refused along with zero; negative sizes have already been
    // made positive by abs.
    if (!(s.x > 0.0f) || !(s.z > 0.0f) || std::isnan(s.y)) {
        Log::warn("地形尺寸无效，保留原尺寸");
        return;
    }
    size_ = s;
    // Lowering the height range cuts the peaks for good: raising it again does not bring them
    // back.
    for (auto& h : heights_)
        h = std::clamp(h, 0.0f, size_.y);
    geometry_changed();
}

void Terrain::set_heights(int resolution, std::vector<float> heights) {
    // At least two samples a side keep cell_x and cell_z from dividing by zero.
    if (resolution < 2 || resolution > kMaxResolution ||
        heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        Log::warn("地形高度数据无效（分辨率 " + std::to_string(resolution) + "，样本 " +
                  std::to_string(heights.size()) + "），改用平地");
        resolution_ = 2;
        heights_.assign(4, 0.0f);
    } else {
        resolution_ = resolution;
        heights_ = std::move(heights);
        // std::clamp would let NaN through, since its comparisons are all false, so NaN is
        // replaced before clamping. Infinities end at 0 or size.y.
        for (auto& h : heights_)
            h = std::isnan(h) ? 0.0f : std::clamp(h, 0.0f, size_.y);
    }
    geometry_changed();
}

// Out-of-range indices read the nearest border sample; grid_normal relies on this when it asks for
// neighbours beyond the edge.
float Terrain::height_at(int ix, int iz) const {
    ix = std::clamp(ix, 0, resolution_ - 1);
    iz = std::clamp(iz, 0, resolution_ - 1);
    return heights_[static_cast<std::size_t>(iz) * resolution_ + ix];
}

void Terrain::locate(float lx, float lz, int& ix, int& iz, float& fx, float& fz) const {
    float gx = std::clamp(lx / cell_x(), 0.0f, static_cast<float>(resolution_ - 1));
    float gz = std::clamp(lz / cell_z(), 0.0f, static_cast<float>(resolution_ - 1));
    // The far edge belongs to the last cell: with 5 samples, gx = 4 gives ix = 3 and fx = 1. So ix
    // + 1 and iz + 1 are valid samples for the callers.
    ix = std::min(static_cast<int>(gx), resolution_ - 2);
    iz = std::min(static_cast<int>(gz), resolution_ - 2);
    fx = gx - static_cast<float>(ix);
    fz = gz - static_cast<float>(iz);
}

float Terrain::sample_height(float x, float z) const {
    Vec3 o = object().position();
    int ix, iz;
    float fx, fz;
    locate(x - o.x, z - o.z, ix, iz, fx, fz);
    float h00 = height_at(ix, iz), h10 = height_at(ix + 1, iz);
    float h01 = height_at(ix, iz + 1), h11 = height_at(ix + 1, iz + 1);
    // fx + fz = 1 is the diagonal shared by the two triangles. The near one is measured from h00,
    // the far one from h11, and both give h10 * fx + h01 * fz on the diagonal, so the height has
    // no step there.
    if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

Vec3 Terrain::sample_normal(float x, float z) const {
    Vec3 o = object().position();
    int ix, iz;
    float fx, fz;
    locate(x - o.x, z - o.z, ix, iz, fx, fz);
    float dx = cell_x(), dz = cell_z();
    float h00 = height_at(ix, iz), h10 = height_at(ix + 1, iz);
    float h01 = height_at(ix, iz + 1), h11 = height_at(ix + 1, iz + 1);
    float sx, sz; // slopes dh/dx, dh/dz of the triangle
    // Each triangle is a plane, so its slopes come from its own two axis-aligned edges: the normal
    // is constant inside a triangle and may jump at the diagonal, unlike the smooth grid_normal.
    if (fx + fz <= 1.0f) {
        sx = (h10 - h00) / dx;
        sz = (h01 - h00) / dz;
    } else {
        sx = (h11 - h01) / dx;
        sz = (h11 - h10) / dz;
    }
    return glm::normalize(Vec3(-sx, 1.0f, -sz));
}

Vec3 Terrain::grid_normal(int ix, int iz) const {
    // Slope across both neighbours. Inside the grid the divisor spans two cells; on the border
    // height_at repeats the edge sample and the divisor shrinks to one cell, giving a one-sided
    // slope. It reads the full grid whatever the chunk or level, so vertices at the same sample
    // are shaded alike.
    float sx = (height_at(ix + 1, iz) - height_at(ix - 1, iz)) /
               (cell_x() * static_cast<float>(std::min(ix + 1, resolution_ - 1) - std::max(ix - 1, 0)));
    float sz = (height_at(ix, iz + 1) - height_at(ix, iz - 1)) /
               (cell_z() * static_cast<float>(std::min(iz + 1, resolution_ - 1) - std::max(iz - 1, 0)));
    return glm::normalize(Vec3(-sx, 1.0f, -sz));
}

Vec4 Terrain::vertex_colour(int ix, int iz, float h, Vec3 nrm) const {
    const float rock_cos = std::cos(glm::radians(colours.rock_slope));
    // Sand on low ground, rock on steep ground, grass elsewhere (drier towards the hilltops);
    // short blends between them.
    const float top = std::max(size_.y, kMinRange);
    // With high_from 0.3, a height at 0.65 of the range gives 0.35 / 0.7 = 0.5, half way to
    // grass_high. The 0.01 floor avoids dividing by zero when high_from is 1.
    float high =
        std::clamp((h / top - colours.high_from) / std::max(1.0f - colours.high_from, 0.01f), 0.0f, 1.0f);
    // Written out rather than mix(), so equal colours stay exactly that colour.
    Vec4 c = colours.grass + (colours.grass_high - colours.grass) * high;
    // With sand_height 1 the ground is all sand up to height 1, half at 1.5 and none from 2. Rock
    // is mixed in afterwards, so steep low ground turns to rock.
    float sand = std::clamp(colours.sand_height + 1.0f - h, 0.0f, 1.0f);
    c = glm::mix(c, colours.sand, sand);
    // The blend is 0.08 wide in cosine and centred on rock_slope: at 35 degrees (cosine about
    // 0.819) rock is half, full below about 0.779 and gone above 0.859.
    float rock = std::clamp((rock_cos - nrm.y) / 0.08f + 0.5f, 0.0f, 1.0f);
    c = glm::mix(c, colours.rock, rock);
    if (colours.speckle > 0.0f) {
        // A hash of the sample's grid place: the same colour on every level and every rebuild.
        std::uint32_t k =
            static_cast<std::uint32_t>(ix) * 73856093u ^ static_cast<std::uint32_t>(iz) * 19349663u;
        k = (k ^ (k >> 13)) * 1274126177u;
        k ^= k >> 16;
        // The low 16 bits map to [-1, 1], so a speckle of 0.1 scales brightness by 0.9 to 1.1.
        // Alpha is left alone.
        float v = static_cast<float>(k & 0xffffu) / 65535.0f * 2.0f - 1.0f;
        float f = 1.0f + colours.speckle * v;
        c = Vec4(glm::clamp(Vec3(c) * f, Vec3(0.0f), Vec3(1.0f)), c.a);
    }
    return c;
}

std::shared_ptr<MeshData> Terrain::build_render_mesh() const {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "地形";
    const int n = resolution_;
    const float dx = cell_x(), dz = cell_z();
    mesh->positions.reserve(static_cast<std::size_t>(n) * n);
    mesh->normals.reserve(mesh->positions.capacity());
    mesh->colors.reserve(mesh->positions.capacity());
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            float h = height_at(ix, iz);
            Vec3 nrm = grid_normal(ix, iz);
            mesh->positions.emplace_back(static_cast<float>(ix) * dx, h, static_cast<float>(iz) * dz);
            mesh->normals.push_back(nrm);
            mesh->colors.push_back(vertex_colour(ix, iz, h, nrm));
        }
    mesh->indices.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int iz = 0; iz + 1 < n; ++iz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            // With n = 3, the cell at x 1, z 0 gets a = 1, b = 4, c = 2, d = 5. The order a, b, c
            // then c, b, d makes both triangles face up.
            std::uint32_t a = static_cast<std::uint32_t>(iz * n + ix);
            std::uint32_t b = a + static_cast<std::uint32_t>(n); // (x, z+1)
            std::uint32_t c = a + 1;                             // (x+1, z)
            std::uint32_t d = b + 1;                             // (x+1, z+1)
            mesh->indices.insert(mesh->indices.end(), {a, b, c, c, b, d});
        }
    mesh->compute_bounds();
    return mesh;
}

std::vector<std::shared_ptr<MeshData>> Terrain::build_render_chunks(const ChunkSettings& settings) const {
    const int n = resolution_;
    const int cells = std::clamp(settings.cells, 1, n - 1);
    const int levels = std::clamp(settings.levels, 1, 8);
    // Rounds up, so a remainder gets its own smaller chunk: 65 samples in chunks of 32 cells make
    // 2 a side, 66 make 3, the last one cell wide.
    const int chunks_x = (n - 2) / cells + 1, chunks_z = chunks_x; // the grid is square
    const float dx = cell_x(), dz = cell_z();
    const float width = static_cast<float>(cells) * std::max(dx, dz);
    // A zero or negative distance picks the default: 32 cells of one unit switch at 48, and the
    // later levels at 96 and 192.
    const float first_switch = settings.lod_distance > 0.0f ? settings.lod_distance : 1.5f * width;

    struct Span {
        int x0, x1, z0, z1;
    };
    auto span = [&](int cx, int cz) {
        // Ends are inclusive sample indices: a chunk's last sample is also its neighbour's first,
        // so full levels meet exactly.
        return Span{cx * cells, std::min((cx + 1) * cells, n - 1), cz * cells,
                    std::min((cz + 1) * cells, n - 1)};
    };
    // A level is worth having while it still leaves more than one cell along the chunk's longer side.
    auto level_count = [&](const Span& sp) {
        // A 32-cell side allows at most 5 levels, the coarsest with step 16 and two cells left. A
        // one-cell chunk keeps only the full level.
        int longest = std::max(sp.x1 - sp.x0, sp.z1 - sp.z0), k = 1;
        while (k < levels && (1 << k) < longest)
            ++k;
        return k;
    };

    // How far a coarse edge strays from the full one, over every inner edge of every level: two
    // neighbours can differ by twice that, which the skirts must cover.
    float worst = 0.0f;
    auto edge_error = [&](const std::vector<int>& along, auto height) {
        for (std::size_t k = 0; k + 1 < along.size(); ++k) {
            int a = along[k], b = along[k + 1];
            float ha = height(a), hb = height(b);
            // Compares each sample the coarse edge skips with the straight line drawn in its
            // place.
            for (int i = a + 1; i < b; ++i) {
                float t = static_cast<float>(i - a) / static_cast<float>(b - a);
                worst = std::max(worst, std::fabs(height(i) - (ha + (hb - ha) * t)));
            }
        }
    };
    for (int cz = 0; cz < chunks_z; ++cz)
        for (int cx = 0; cx < chunks_x; ++cx) {
            Span sp = span(cx, cz);
            for (int l = 1; l < level_count(sp); ++l) {
                auto xs = samples(sp.x0, sp.x1, 1 << l), zs = samples(sp.z0, sp.z1, 1 << l);
                // All four sides are measured, the terrain's outer border included, which can only
                // make the skirts deeper.
                for (int z : {sp.z0, sp.z1})
                    edge_error(xs, [&](int i) { return height_at(i, z); });
                for (int x : {sp.x0, sp.x1})
                    edge_error(zs, [&](int i) { return height_at(x, i); });
            }
        }
    // A little more than the worst gap so the rasteriser's rounding cannot open a hairline.
    const float skirt = 2.0f * worst + std::max(0.05f, 0.01f * size_.y);

    auto build = [&](const Span& sp, int step, const std::string& name) {
        auto mesh = std::make_shared<MeshData>();
        mesh->name = name;
        auto xs = samples(sp.x0, sp.x1, step), zs = samples(sp.z0, sp.z1, step);
        const auto nx = static_cast<std::uint32_t>(xs.size()), nz = static_cast<std::uint32_t>(zs.size());
        auto add_vertex = [&](int ix, int iz, float drop) {
            // Only the position is lowered by drop; colour and normal come from the true height,
            // so a skirt looks like the ground above it.
            float h = height_at(ix, iz);
            Vec3 nrm = grid_normal(ix, iz);
            mesh->positions.emplace_back(static_cast<float>(ix) * dx, h - drop, static_cast<float>(iz) * dz);
            mesh->normals.push_back(nrm);
            mesh->colors.push_back(vertex_colour(ix, iz, h, nrm));
            return static_cast<std::uint32_t>(mesh->positions.size() - 1);
        };
        // Surface vertices go in first, row by row, so that sample (i, j) is vertex j * nx + i.
        // The triangles and the skirt edges below count on this; skirt vertices are appended after
        // them.
        for (int iz : zs)
            for (int ix : xs)
                add_vertex(ix, iz, 0.0f);
        for (std::uint32_t j = 0; j + 1 < nz; ++j)
            for (std::uint32_t i = 0; i + 1 < nx; ++i) {
                std::uint32_t a = j * nx + i, b = a + nx, c = a + 1, d = b + 1;
                mesh->indices.insert(mesh->indices.end(), {a, b, c, c, b, d});
            }
        // Skirts on the inner edges, wound both ways: a gap can be looked into from either side.
        auto add_skirt = [&](const std::vector<std::uint32_t>& top) {
            for (std::size_t k = 0; k + 1 < top.size(); ++k) {
                std::uint32_t p = top[k], q = top[k + 1];
                Vec3 pp = mesh->positions[p], pq = mesh->positions[q];
                // Recovers the grid indices from the position. Rounding is needed because ix * dx
                // / dx can land just under the whole number, which truncation would turn into the
                // sample before.
                int pix = static_cast<int>(std::lround(pp.x / dx)),
                    piz = static_cast<int>(std::lround(pp.z / dz));
                int qix = static_cast<int>(std::lround(pq.x / dx)),
                    qiz = static_cast<int>(std::lround(pq.z / dz));
                std::uint32_t pb = add_vertex(pix, piz, skirt), qb = add_vertex(qix, qiz, skirt);
                // Two triangles fill the quad between the edge and its lowered copy, and the same
                // two follow in reverse winding.
                mesh->indices.insert(mesh->indices.end(), {p, q, qb, p, qb, pb, p, qb, q, p, pb, qb});
            }
        };
        // Edges in turn: first row, last row, first column, last column. A side on the terrain's
        // border has no neighbour to meet and is passed over.
        std::vector<std::uint32_t> edge;
        if (sp.z0 > 0) {
            edge.clear();
            for (std::uint32_t i = 0; i < nx; ++i)
                edge.push_back(i);
            add_skirt(edge);
        }
        if (sp.z1 < n - 1) {
            edge.clear();
            for (std::uint32_t i = 0; i < nx; ++i)
                edge.push_back((nz - 1) * nx + i);
            add_skirt(edge);
        }
        if (sp.x0 > 0) {
            edge.clear();
            for (std::uint32_t j = 0; j < nz; ++j)
                edge.push_back(j * nx);
            add_skirt(edge);
        }
        if (sp.x1 < n - 1) {
            edge.clear();
            for (std::uint32_t j = 0; j < nz; ++j)
                edge.push_back(j * nx + nx - 1);
            add_skirt(edge);
        }
        mesh->compute_bounds();
        return mesh;
    };

    std::vector<std::shared_ptr<MeshData>> out;
    out.reserve(static_cast<std::size_t>(chunks_x) * chunks_z);
    for (int cz = 0; cz < chunks_z; ++cz)
        for (int cx = 0; cx < chunks_x; ++cx) {
            Span sp = span(cx, cz);
            std::string name = std::string("地形块 ") + std::to_string(cx) + "," + std::to_string(cz);
            auto chunk = build(sp, 1, name);
            float at = first_switch;
            for (int l = 1; l < level_count(sp); ++l, at *= 2.0f)
                chunk->lods.push_back({build(sp, 1 << l, name + " L" + std::to_string(l)), at});
            out.push_back(std::move(chunk));
        }
    return out;
}

std::vector<std::shared_ptr<MeshData>> Terrain::build_render_chunks() const {
    return build_render_chunks(ChunkSettings{});
}

std::vector<Renderer*> Terrain::add_chunk_renderers(MaterialPtr material) {
    return add_chunk_renderers(std::move(material), ChunkSettings{});
}

std::vector<Renderer*> Terrain::add_chunk_renderers(MaterialPtr material, const ChunkSettings& settings) {
    std::vector<Renderer*> out;
    Object& self = object();
    // Kept so that set_grass cuts the ground into the same chunks in the same order.
    chunk_settings_ = settings;
    for (auto& chunk : build_render_chunks(settings)) {
        Object* o = Engine::get().create(chunk->name, &self);
        o->set_layer(self.layer());
        auto* r = o->add_component<Renderer>(std::move(chunk), material);
        r->set_casts_shadows(false);
        out.push_back(r);
        // set_grass pairs chunks with this list by index from its front, so renderers from a
        // second call would sit behind the first batch and not be matched.
        chunk_renderers_.emplace_back(r);
    }
    return out;
}

void Terrain::set_grass(Vec4 low, Vec4 high) {
    if (low == colours.grass && high == colours.grass_high) return;
    // The colours must be stored before the rebuild, since vertex_colour reads them. With no
    // renderers yet, storing is enough: a later build picks them up.
    colours.grass = low;
    colours.grass_high = high;
    if (chunk_renderers_.empty()) return;
    auto chunks = build_render_chunks(chunk_settings_);
    // The chunks come in the order the renderers were made; a renderer destroyed since is skipped.
    for (std::size_t i = 0; i < chunks.size() && i < chunk_renderers_.size(); ++i)
        if (Renderer* r = chunk_renderers_[i].get()) r->set_mesh(std::move(chunks[i]));
}

void Terrain::append_nav_geometry(NavGeometry& out) const {
    const Vec3 o = object().position();
    const int n = resolution_;
    const float dx = cell_x(), dz = cell_z();
    // `out` may already hold other geometry, so indices start after it: 12 floats present means 4
    // vertices and base 4.
    const int base = static_cast<int>(out.vertices.size() / 3);
    out.vertices.reserve(out.vertices.size() + static_cast<std::size_t>(n) * n * 3);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            // Vertices here are in world space, unlike the render meshes, which stay relative to
            // the object.
            out.vertices.push_back(o.x + static_cast<float>(ix) * dx);
            out.vertices.push_back(o.y + height_at(ix, iz));
            out.vertices.push_back(o.z + static_cast<float>(iz) * dz);
        }
    out.triangles.reserve(out.triangles.size() + static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int iz = 0; iz + 1 < n; ++iz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            int a = base + iz * n + ix, b = a + n, c = a + 1, d = b + 1;
            out.triangles.insert(out.triangles.end(), {a, b, c, c, b, d});
        }
}

Bounds Terrain::world_bounds() const {
    Vec3 o = object().position();
    // Covers the whole height range from the base to size.y, not just up to the highest sample, so
    // it holds for any heights set.
    return Bounds{o, o + size_};
}

btCollisionShape* Terrain::make_shape(Vec3 /*scale*/) {
    // Bullet reads the samples in place: give it a copy that lives as long as the shape.
    auto data = std::make_shared<std::vector<float>>(heights_);
    // Without this member the samples would be freed on return while the shape still points at
    // them. Pointing at heights_ itself would not do, as set_heights replaces its buffer.
    shape_keep_ = data;
    float range = std::max(size_.y, kMinRange);
    // The shape is given the full range from 0 rather than the samples' own lowest and highest, so
    // its centre depends on the size alone; shape_pose counts on that.
    auto* shape =
        new btHeightfieldTerrainShape(resolution_, resolution_, data->data(), 0.0f, range, 1, false);
    // Bullet's grid has a spacing of one unit, so x and z are stretched to the cell size while
    // heights are already in world units.
    shape->setLocalScaling(btVector3(cell_x(), 1.0f, cell_z()));
    return shape;
}

// Bullet centres the heightfield on its bounds; the corner must sit at the object's position.
void Terrain::shape_pose(const Object& o, Vec3& position, Quat& rotation) const {
    rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // A 100 × 20 × 100 terrain at the origin puts the shape at (50, 10, 50). The height must use
    // the same kMinRange floor as make_shape, or a flat terrain's surface would shift.
    position = o.position() + Vec3(size_.x * 0.5f, std::max(size_.y, kMinRange) * 0.5f, size_.z * 0.5f);
}

} // namespace 平台
