#include "平台/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "平台/Log.h"
#include "平台/physics/BulletIncludes.h"

namespace 平台 {

namespace {
constexpr int kMaxResolution = 4097;
// Bullet needs a height range; a flat terrain still gets a sliver.
constexpr float kMinRange = 0.001f;
} // namespace

// Triangles per grid cell, the same split as Bullet's heightfield without edge flipping:
// (x, z), (x, z+1), (x+1, z) and (x+1, z), (x, z+1), (x+1, z+1); cross(v1 − v0, v2 − v0) points up.

Terrain::Terrain() : heights_(4, 0.0f) {}

void Terrain::set_size(Vec3 size) {
    Vec3 s = glm::abs(size);
    if (!(s.x > 0.0f) || !(s.z > 0.0f) || std::isnan(s.y)) {
        Log::warn("地形尺寸无效，保留原尺寸");
        return;
    }
    size_ = s;
    for (auto& h : heights_)
        h = std::clamp(h, 0.0f, size_.y);
    geometry_changed();
}

void Terrain::set_heights(int resolution, std::vector<float> heights) {
    if (resolution < 2 || resolution > kMaxResolution ||
        heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        Log::warn("地形高度数据无效（分辨率 " + std::to_string(resolution) + "，样本 " +
                  std::to_string(heights.size()) + "），改用平地");
        resolution_ = 2;
        heights_.assign(4, 0.0f);
    } else {
        resolution_ = resolution;
        heights_ = std::move(heights);
        for (auto& h : heights_)
            h = std::isnan(h) ? 0.0f : std::clamp(h, 0.0f, size_.y);
    }
    geometry_changed();
}

float Terrain::height_at(int ix, int iz) const {
    ix = std::clamp(ix, 0, resolution_ - 1);
    iz = std::clamp(iz, 0, resolution_ - 1);
    return heights_[static_cast<std::size_t>(iz) * resolution_ + ix];
}

void Terrain::locate(float lx, float lz, int& ix, int& iz, float& fx, float& fz) const {
    float gx = std::clamp(lx / cell_x(), 0.0f, static_cast<float>(resolution_ - 1));
    float gz = std::clamp(lz / cell_z(), 0.0f, static_cast<float>(resolution_ - 1));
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
    float sx = (height_at(ix + 1, iz) - height_at(ix - 1, iz)) /
               (cell_x() * static_cast<float>(std::min(ix + 1, resolution_ - 1) - std::max(ix - 1, 0)));
    float sz = (height_at(ix, iz + 1) - height_at(ix, iz - 1)) /
               (cell_z() * static_cast<float>(std::min(iz + 1, resolution_ - 1) - std::max(iz - 1, 0)));
    return glm::normalize(Vec3(-sx, 1.0f, -sz));
}

std::shared_ptr<MeshData> Terrain::build_render_mesh() const {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "地形";
    const int n = resolution_;
    const float dx = cell_x(), dz = cell_z();
    const float rock_cos = std::cos(glm::radians(colours.rock_slope));
    mesh->positions.reserve(static_cast<std::size_t>(n) * n);
    mesh->normals.reserve(mesh->positions.capacity());
    mesh->colors.reserve(mesh->positions.capacity());
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            float h = height_at(ix, iz);
            Vec3 nrm = grid_normal(ix, iz);
            mesh->positions.emplace_back(static_cast<float>(ix) * dx, h, static_cast<float>(iz) * dz);
            mesh->normals.push_back(nrm);
            // Sand on low ground, rock on steep ground, grass elsewhere; short blends between them.
            float sand = std::clamp(colours.sand_height + 1.0f - h, 0.0f, 1.0f);
            Vec4 c = glm::mix(colours.grass, colours.sand, sand);
            float rock = std::clamp((rock_cos - nrm.y) / 0.08f + 0.5f, 0.0f, 1.0f);
            mesh->colors.push_back(glm::mix(c, colours.rock, rock));
        }
    mesh->indices.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int iz = 0; iz + 1 < n; ++iz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            std::uint32_t a = static_cast<std::uint32_t>(iz * n + ix);
            std::uint32_t b = a + static_cast<std::uint32_t>(n); // (x, z+1)
            std::uint32_t c = a + 1;                             // (x+1, z)
            std::uint32_t d = b + 1;                             // (x+1, z+1)
            mesh->indices.insert(mesh->indices.end(), {a, b, c, c, b, d});
        }
    mesh->compute_bounds();
    return mesh;
}

void Terrain::append_nav_geometry(NavGeometry& out) const {
    const Vec3 o = object().position();
    const int n = resolution_;
    const float dx = cell_x(), dz = cell_z();
    const int base = static_cast<int>(out.vertices.size() / 3);
    out.vertices.reserve(out.vertices.size() + static_cast<std::size_t>(n) * n * 3);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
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
    return Bounds{o, o + size_};
}

btCollisionShape* Terrain::make_shape(Vec3 /*scale*/) {
    // Bullet reads the samples in place: give it a copy that lives as long as the shape.
    auto data = std::make_shared<std::vector<float>>(heights_);
    shape_keep_ = data;
    float range = std::max(size_.y, kMinRange);
    auto* shape =
        new btHeightfieldTerrainShape(resolution_, resolution_, data->data(), 0.0f, range, 1, false);
    shape->setLocalScaling(btVector3(cell_x(), 1.0f, cell_z()));
    return shape;
}

// Bullet centres the heightfield on its bounds; the corner must sit at the object's position.
void Terrain::shape_pose(const Object& o, Vec3& position, Quat& rotation) const {
    rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    position = o.position() + Vec3(size_.x * 0.5f, std::max(size_.y, kMinRange) * 0.5f, size_.z * 0.5f);
}

} // namespace 平台
