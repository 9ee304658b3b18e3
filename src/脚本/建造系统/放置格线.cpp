#include "脚本/建造系统/放置格线.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "平台/render/Material.h"
#include "平台/render/Renderer.h"

namespace {

using 平台::Vec3;
using 平台::Vec4;

// How far above the preview the lines look down for the ground, and how far down they look.
constexpr float k探测高度 = 60.0f;
constexpr float k探测距离 = 200.0f;
// A lattice this large means the lines moved over much of the map: start the cache again.
constexpr std::size_t k缓存上限 = 20000;

std::int64_t 键(std::int64_t 列, std::int64_t 行) {
    return (列 + (std::int64_t{1} << 31)) << 32 | ((行 + (std::int64_t{1} << 31)) & 0xffffffff);
}

// One triangle, wound so that its front faces up.
void 三角(平台::MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (n.y >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

} // namespace

float 放置格线::地面高度(std::int64_t 列, std::int64_t 行, float 参考高度) {
    const auto k = 键(列, 行);
    if (auto it = 高度缓存_.find(k); it != 高度缓存_.end()) return it->second;
    const float 半格 = 大小_ * 0.5f;
    const Vec3 起点(static_cast<float>(列) * 半格, 参考高度 + k探测高度, static_cast<float>(行) * 半格);
    const auto 命中 = 平台::Physics::get().raycast(起点, Vec3(0, -1, 0), k探测距离, 贴合层, false);
    const float 高 = 命中 ? 命中->point.y : 参考高度;
    高度缓存_.emplace(k, 高);
    return 高;
}

void 放置格线::显示在(Vec3 位置, float 网格大小) {
    if (!(网格大小 > 0.0f) || !std::isfinite(网格大小) || !std::isfinite(位置.x) || !std::isfinite(位置.z)) {
        隐藏();
        return;
    }
    const auto 列 = static_cast<std::int64_t>(std::llround(位置.x / 网格大小));
    const auto 行 = static_cast<std::int64_t>(std::llround(位置.z / 网格大小));
    if (网格_ && 显示中() && 列 == 格列_ && 行 == 格行_ && 网格大小 == 大小_) return;
    if (网格大小 != 缓存大小_ || 高度缓存_.size() > k缓存上限) {
        高度缓存_.clear();
        缓存大小_ = 网格大小;
    }
    格列_ = 列;
    格行_ = 行;
    大小_ = 网格大小;
    中心_ = Vec3(static_cast<float>(列) * 网格大小, 位置.y, static_cast<float>(行) * 网格大小);
    auto 网格 = 构建网格(位置.y);
    网格_ = 网格;
    挂上(std::move(网格));
}

std::shared_ptr<平台::MeshData> 放置格线::构建网格(float 参考高度) {
    const auto 列 = 格列_, 行 = 格行_;
    const float 网格大小 = 大小_;
    // The lattice of half cells around the preview's cell: the cell lines lie on its odd points,
    // the even points between them let the lines follow the ground across each cell.
    const int 格 = std::max(1, 格数);
    const int 半 = 2 * 格 + 1;
    const int 边 = 2 * 半 + 1;
    const float 半格 = 网格大小 * 0.5f;
    std::vector<float> 高(static_cast<std::size_t>(边 * 边));
    for (int i = -半; i <= 半; ++i)
        for (int j = -半; j <= 半; ++j)
            高[static_cast<std::size_t>((i + 半) * 边 + (j + 半))] =
                地面高度(2 * 列 + i, 2 * 行 + j, 参考高度);
    auto 点 = [&](int i, int j) {
        return Vec3(static_cast<float>(i) * 半格,
                    高[static_cast<std::size_t>((i + 半) * 边 + (j + 半))] + 离地,
                    static_cast<float>(j) * 半格) -
               Vec3(0.0f, 中心_.y, 0.0f);
    };
    // Full strength near the preview, gone at the outer lines.
    const float 外 = static_cast<float>(半) * 半格;
    auto 淡出 = [&](int i, int j) {
        const float d = std::hypot(static_cast<float>(i) * 半格, static_cast<float>(j) * 半格);
        return std::clamp((外 - d) / (外 * 0.45f), 0.0f, 1.0f);
    };

    auto 网格 = std::make_shared<平台::MeshData>();
    网格->name = "放置格线";
    // A ribbon of 线宽 along the points (i0 + k·di, j0 + k·dj), widened across its direction.
    auto 条带 = [&](int i0, int j0, int di, int dj) {
        const Vec3 横 = Vec3(static_cast<float>(dj), 0.0f, static_cast<float>(di)) * (线宽 * 0.5f);
        std::uint32_t 上一 = 0;
        bool 有上一 = false;
        for (int k = 0; k < 边; ++k) {
            const int i = i0 + k * di, j = j0 + k * dj;
            const float a = 淡出(i, j);
            const Vec3 p = 点(i, j);
            const auto 起 = static_cast<std::uint32_t>(网格->positions.size());
            for (const Vec3 q : {p - 横, p + 横}) {
                网格->positions.push_back(q);
                网格->normals.emplace_back(0.0f, 1.0f, 0.0f);
                网格->colors.emplace_back(1.0f, 1.0f, 1.0f, a);
            }
            if (有上一 && (a > 0.0f || 淡出(i - di, j - dj) > 0.0f)) {
                三角(*网格, 上一, 上一 + 1, 起);
                三角(*网格, 上一 + 1, 起 + 1, 起);
            }
            上一 = 起;
            有上一 = true;
        }
    };
    for (int i = -半; i <= 半; i += 2) {
        条带(i, -半, 0, 1); // along z
        条带(-半, i, 1, 0); // along x
    }
    网格->compute_bounds();
    return 网格;
}

void 放置格线::挂上(std::shared_ptr<const 平台::MeshData> 网格) {
    auto& 对象 = object();
    对象.set_position(中心_);
    对象.set_rotation(平台::Quat(1, 0, 0, 0));
    对象.set_local_scale(Vec3(1.0f));
    auto* 渲染 = 对象.get_component<平台::Renderer>();
    if (!渲染) {
        渲染 = 对象.add_component<平台::Renderer>();
        渲染->set_casts_shadows(false);
    }
    if (!渲染->has_color() || 渲染->get_color() != 颜色 || 渲染->material_name() != "放置格线")
        渲染->set_shared_material(平台::Material::make("放置格线", 颜色));
    渲染->set_mesh(std::move(网格));
    对象.set_active(true);
}

void 放置格线::隐藏() {
    object().set_active(false);
}

bool 放置格线::显示中() const {
    return object().active_self();
}
