#include "脚本/属性/掉落环.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "平台/physics/BoxCollider.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/Physics.h"
#include "平台/physics/SphereCollider.h"

namespace {

constexpr float k两派 = 2.0f * std::numbers::pi_v<float>;
// tan 60°: how much higher the ground may be per metre out from the source.
constexpr float k坡度 = 1.7321f;
// No two drops closer than this, whichever ring they are on.
constexpr float k最近 = 0.5f;
// The column checked for obstacles at a spot: half its width, and its height above the ground.
constexpr float k检查半宽 = 0.25f;
constexpr float k检查高度 = 1.2f;

bool 属于(const 平台::Collider* c, const 平台::Object& 来源) {
    const 平台::Object* o = c->object_ptr();
    return o == &来源 || o->is_descendant_of(&来源);
}

} // namespace

float 掉落环::占地半径(const 平台::Object& 来源) {
    float 半径 = 0.0f;
    for (auto* c : 来源.get_components_in_children<平台::Collider>()) {
        if (c->is_trigger() || !c->enabled()) continue;
        const 平台::Vec3 s = glm::abs(c->object().lossy_scale());
        const float 横 = std::max(s.x, s.z);
        const 平台::Vec3 偏 = c->object().position() - 来源.position();
        const float 离心 = std::hypot(偏.x, 偏.z) + std::hypot(c->center().x * s.x, c->center().z * s.z);
        float r = 0.0f;
        if (auto* 胶囊 = dynamic_cast<const 平台::CapsuleCollider*>(c))
            r = 胶囊->radius() * 横;
        else if (auto* 球 = dynamic_cast<const 平台::SphereCollider*>(c))
            r = 球->radius() * std::max(横, s.y);
        else if (auto* 盒 = dynamic_cast<const 平台::BoxCollider*>(c))
            // A rock's box is wider than the rock it stands for: its inner circle, so drops lie at
            // the rock's edge whichever way the box is turned.
            r = 0.5f * std::min(盒->size().x * s.x, 盒->size().z * s.z);
        else {
            const 平台::Bounds b = c->world_bounds();
            r = 0.5f * std::max(b.size().x, b.size().z);
        }
        半径 = std::max(半径, 离心 + r);
    }
    return 半径;
}

bool 掉落环::空地(const 平台::Object& 来源, float x, float z) {
    if (阻挡层 == 0) return true;
    auto& 物理 = 平台::Physics::get();
    const 平台::Vec3 中 = 来源.position();
    // Where the ground could be at that distance on a steep slope; with the ground found, the
    // stretch a drop lies in just above it (a crown overhead does not count).
    const float 高 = std::hypot(x - 中.x, z - 中.z) * k坡度 + 1.0f;
    float 底 = 中.y - 高, 顶 = 中.y + 高;
    if (地面层 != 0)
        if (const auto 地 = 物理.raycast({x, 顶, z}, {0, -1, 0}, 2.0f * 高, 地面层, false)) {
            底 = 地->point.y;
            顶 = 底 + k检查高度;
        }
    const auto 碰到 = 物理.overlap_box({x, 0.5f * (底 + 顶), z}, {k检查半宽, 0.5f * (顶 - 底), k检查半宽},
                                       平台::Quat(1, 0, 0, 0), 阻挡层, false);
    return std::all_of(碰到.begin(), 碰到.end(), [&](const 平台::Collider* c) { return 属于(c, 来源); });
}

std::vector<平台::Vec3> 掉落环::落点(const 平台::Object& 来源, int 数量, float 相位) {
    std::vector<平台::Vec3> 点;
    if (数量 <= 0) return 点;
    const 平台::Vec3 中 = 来源.position();
    const float 首环 = std::clamp(占地半径(来源) + 边距, 最小半径, 首环最大半径);
    auto 放在 = [&](float 半径, float 角) {
        return 平台::Vec3(中.x + 半径 * std::cos(角), 中.y + 半径 * k坡度 + 0.5f, 中.z + 半径 * std::sin(角));
    };
    // Ring by ring, each taking as many as its length has room for, evenly spread. A blocked spot
    // is replaced by a free place halfway between two spots of a full ring, and failing that its
    // drop waits for the next ring.
    int 剩下 = 数量;
    std::vector<平台::Vec3> 被挡; // spots passed over, in order, for what no ring can take
    // The last ring may sit a little closer to the one inside it, at the outermost radius.
    std::vector<float> 半径们;
    for (float r = 首环; r <= 最大半径 + 1e-4f; r += 间距)
        半径们.push_back(r);
    if (最大半径 - 半径们.back() > 0.5f * 间距) 半径们.push_back(最大半径);
    for (const float 半径 : 半径们) {
        if (剩下 == 0) break;
        const int 容量 = std::max(1, static_cast<int>(std::floor(k两派 * 半径 / 间距)));
        const int 本环 = std::min(剩下, 容量);
        std::vector<float> 角度;
        for (int i = 0; i < 本环; ++i)
            角度.push_back(相位 + k两派 * static_cast<float>(i) / static_cast<float>(本环));
        for (int i = 0; i < 容量; ++i)
            角度.push_back(相位 + k两派 * (static_cast<float>(i) + 0.5f) / static_cast<float>(容量));
        int 放下 = 0;
        for (std::size_t i = 0; i < 角度.size() && 放下 < 本环; ++i) {
            const 平台::Vec3 p = 放在(半径, 角度[i]);
            const bool 挨着 = std::any_of(点.begin(), 点.end(), [&](const 平台::Vec3& q) {
                return std::hypot(p.x - q.x, p.z - q.z) < k最近;
            });
            if (挨着) continue;
            if (空地(来源, p.x, p.z)) {
                点.push_back(p);
                ++放下;
            } else if (i < static_cast<std::size_t>(本环)) {
                被挡.push_back(p);
            }
        }
        剩下 -= 放下;
    }
    // Hemmed in all round, or more than the rings hold: the rest share the spots passed over, else
    // those already taken, rather than lie nowhere.
    for (std::size_t i = 0; 剩下 > 0; ++i, --剩下) {
        if (!被挡.empty())
            点.push_back(被挡[i % 被挡.size()]);
        else if (!点.empty())
            点.push_back(平台::Vec3(点[i % 点.size()]));
        else
            点.push_back(放在(首环, 相位));
    }
    return 点;
}
