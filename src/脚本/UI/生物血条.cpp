/*
 * Each frame reads the aimed-at target once, then gives a bar to the living creatures that are
 * hurt or aimed at, near enough and in view. The creature list is gathered again only at
 * intervals, while positions and health are read fresh each frame. Bars come from a pool that only
 * grows and are handed out from index 0, so a bar may belong to another creature in the next
 * frame. The marker is placed last, for the same target the bars were chosen by.
 */
#include "脚本/UI/生物血条.h"

#include <algorithm>
#include <cmath>

#include "平台/Time.h"
#include "平台/physics/Collider.h"
#include "平台/render/Camera.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Sprite.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/玩家/目标高亮.h"

namespace {

// The top of what the object stands up to: its collider's top, else 1.5 above its feet.
float 顶高(const 平台::Object& o) {
    // The bounds are in world space, so the object's own y is taken off: a top at 5 on an object
    // at 2 gives 3.
    if (auto* c = o.get_component<平台::Collider>()) return c->world_bounds().max.y - o.position().y;
    return 1.5f;
}

// Where the camera shows the point, in viewport terms; false when it does not.
bool 投影(平台::Vec3 点, 平台::Vec2& 视口) {
    auto* 摄像机 = 平台::Camera::main();
    if (!摄像机) return false;
    const 平台::Vec3 v = 摄像机->world_to_viewport(点);
    // A point behind the camera can still land within 0 to 1 in x and y, so depth is tested too;
    // the negated form also turns away a NaN depth. On false the output is left as it was.
    if (!(v.z > 0.0f) || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return false;
    视口 = {v.x, v.y};
    return true;
}

// Both anchors share one viewport point, which pins the element there at any screen size; the
// offset is then measured from that point.
void 放到(平台::Object& o, 平台::Vec2 视口, 平台::Vec2 偏移) {
    auto& 框 = 平台::RectTransform::of(o);
    框.set_anchors(视口, 视口);
    框.set_anchored_position(偏移);
}

平台::SpritePtr 下三角() {
    static const 平台::SpritePtr 图 = [] {
        constexpr int N = 32;
        std::vector<std::uint8_t> 像素(N * N * 4, 0);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Point at the bottom middle, flat top; rows run bottom-up.
                const float 半宽 = (y + 0.5f) * 0.5f;
                // Depth inside the shape, in pixels: the nearer of the slanted side and the top
                // row. At x 16, y 15 the half-width is 7.75, so d is 7.25 and the pixel gets the
                // full inner colour; where d is 1 to 2 it is opaque but still dark, which draws
                // the outline.
                const float d = std::min(半宽 - std::fabs(x + 0.5f - N / 2.0f), N - 1.0f - y);
                const float 覆盖 = std::clamp(d, 0.0f, 1.0f);
                const float 内 = std::clamp(d - 2.0f, 0.0f, 1.0f);
                std::uint8_t* q = &像素[(y * N + x) * 4];
                q[0] = static_cast<std::uint8_t>(40 + 215 * 内);
                q[1] = static_cast<std::uint8_t>(32 + 203 * 内);
                q[2] = static_cast<std::uint8_t>(10 + 110 * 内);
                q[3] = static_cast<std::uint8_t>(255 * 覆盖);
            }
        return 平台::Sprite::from_pixels("目标标记", N, N, std::move(像素));
    }();
    return 图;
}

} // namespace

平台::Vec4 生物血条::填充颜色(float 比例) {
    // NaN has to become 0 before the clamp, which would let it through.
    比例 = std::clamp(std::isfinite(比例) ? 比例 : 0.0f, 0.0f, 1.0f);
    const 平台::Vec4 红{0.86f, 0.16f, 0.12f, 1.0f}, 黄{0.95f, 0.78f, 0.15f, 1.0f},
        绿{0.35f, 0.82f, 0.25f, 1.0f};
    // Both halves meet at yellow, so the colour does not jump at 0.5. A share of 0.25 mixes red
    // and yellow equally.
    return 比例 < 0.5f ? glm::mix(红, 黄, 比例 * 2.0f) : glm::mix(黄, 绿, (比例 - 0.5f) * 2.0f);
}

// Creates bars until index i exists. The reference lasts only until the pool next grows, since the
// vector may move its elements.
生物血条::条& 生物血条::取条(std::size_t i) {
    while (条表.size() <= i) {
        auto& 引擎 = 平台::engine();
        auto* 框 = 引擎.create("血条", &object());
        auto& 框变换 = 平台::RectTransform::of(*框);
        框变换.set_pivot({0.5f, 0.5f});
        框变换.set_size({k条宽, k条高});
        auto* 底 = 框->add_component<平台::Image>();
        底->set_color({0.05f, 0.05f, 0.05f, 0.85f});
        底->set_pointer_target(false);
        auto* 填 = 引擎.create("填充", 框);
        auto& 填变换 = 平台::RectTransform::of(*填);
        填变换.set_anchors({0, 0}, {1, 1});
        // With the anchors stretched to the frame, this makes the fill 80 by 8 inside 84 by 12,
        // leaving a dark border.
        填变换.set_size_delta({-4, -4});
        auto* 图 = 填->add_component<平台::Image>();
        图->set_type(平台::ImageType::Filled);
        图->set_fill_method(平台::FillMethod::Horizontal);
        图->set_pointer_target(false);
        条表.push_back({{}, 平台::Handle<平台::Object>(框), 平台::Handle<平台::Image>(图)});
    }
    return 条表[i];
}

void 生物血条::on_frame() {
    // Counted in real time, so the list is still refreshed while the game is paused. It starts at
    // 0, so the first frame gathers at once.
    距刷新 -= 平台::Time::real_delta();
    if (距刷新 <= 0.0f) {
        距刷新 = k刷新间隔;
        生物表.clear();
        for (auto* 生物 : 平台::engine().find_components<中立生物>())
            生物表.push_back(平台::Handle<中立生物>(生物));
    }
    auto* 玩家对象 = 平台::engine().find_by_tag("玩家");
    auto* 高亮 = 目标高亮::单列.get();
    所有的属性* 目标 = 高亮 ? 高亮->当前目标() : nullptr;
    std::size_t n = 0;
    for (auto& h : 生物表) {
        auto* 生物 = h.get();
        // The list can be a quarter second old, so each creature may have died, been hidden or
        // been destroyed since it was gathered.
        if (!生物 || 生物->是否已死亡() || !生物->object().active_in_hierarchy() ||
            生物->object().marked_for_destruction())
            continue;
        const bool 受伤 = 生物->生命值 < 生物->最大生命;
        if (!受伤 && 生物 != 目标) continue;
        const 平台::Vec3 脚 = 生物->object().position();
        if (玩家对象 && glm::length(脚 - 玩家对象->position()) > k显示距离) continue;
        平台::Vec2 视口;
        if (!投影(脚 + 平台::Vec3(0, 顶高(生物->object()) + 0.25f, 0), 视口)) continue;
        // The index moves on only after every test has passed, so the bars in use are exactly 0 to
        // n - 1.
        auto& 一条 = 取条(n++);
        一条.生物 = h;
        auto* 框 = 一条.框.get();
        框->set_active(true);
        // The bar's pivot is its centre; raising it by half its height rests its lower edge on the
        // projected point.
        放到(*框, 视口, {0, k条高 * 0.5f});
        const float 比例 = 生物->最大生命 > 0.0f ? 生物->生命值 / 生物->最大生命 : 0.0f;
        一条.填充->set_fill_amount(比例);
        一条.填充->set_color(填充颜色(比例));
    }
    // Unbinding the spare bars as well as hiding them keeps 血条 from matching a creature that no
    // longer has one.
    for (std::size_t i = n; i < 条表.size(); ++i) {
        条表[i].生物 = {};
        if (auto* 框 = 条表[i].框.get()) 框->set_active(false);
    }
    摆放标记(目标);
}

void 生物血条::摆放标记(所有的属性* 目标) {
    if (!标记) {
        auto* o = 平台::engine().create("目标标记", &object());
        平台::RectTransform::of(*o).set_size({26, 26});
        // The pivot is the bottom middle, where the triangle's tip is, so the tip lands on the
        // projected point.
        平台::RectTransform::of(*o).set_pivot({0.5f, 0.0f});
        auto* 图 = o->add_component<平台::Image>();
        图->set_sprite(下三角());
        图->set_pointer_target(false);
        标记 = 平台::Handle<平台::Object>(o);
    }
    auto* o = 标记.get();
    平台::Vec2 视口;
    // Over a creature it sits above its bar; on a tree it points down at the trunk under the canopy.
    const bool 是生物 = 目标 && dynamic_cast<中立生物*>(目标) != nullptr;
    // For anything but a creature the height is capped: a collider 6 high gives 1.2, one 0.5 high
    // gives 0.7.
    const float 高 =
        目标 ? (是生物 ? 顶高(目标->object()) + 0.25f : std::min(顶高(目标->object()), 1.0f) + 0.2f) : 0.0f;
    if (!目标 || !投影(目标->object().position() + 平台::Vec3(0, 高, 0), 视口)) {
        o->set_active(false);
        return;
    }
    o->set_active(true);
    放到(*o, 视口, {0, 是生物 ? k条高 + 6.0f : 0.0f});
    // A gentle bob draws the eye.
    const float 浮 = 4.0f * std::sin(static_cast<float>(平台::Time::real_time()) * 6.0f);
    // Replaces the offset just set. Over a creature the tip swings between 14 and 22, clear of the
    // bar's top edge at 12.
    平台::RectTransform::of(*o).set_anchored_position({0, (是生物 ? k条高 + 6.0f : 0.0f) + 浮});
}

平台::Object* 生物血条::血条(const 中立生物& 生物) const {
    for (const auto& 一条 : 条表)
        if (一条.生物.get() == &生物 && 一条.框 && 一条.框->active_self()) return 一条.框.get();
    return nullptr;
}
