/*
 * Provides two developer script commands that measure how well the camera keeps the character in
 * sight. "sight begin" clears the counters of a component on the main camera and enables it; the
 * component then judges each unpaused frame, and "sight end" logs the totals and disables it.
 * "forest" moves the character into the densest stand of trees, a hard place for such a
 * measurement. Both commands share one check for developer mode.
 */
#include "内容/视线统计.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "内容/层.h"
#include "平台/App.h"
#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/physics/Physics.h"
#include "平台/render/Camera.h"
#include "平台/script/ScriptPlayer.h"

namespace 内容 {

namespace {

using 平台::Vec3;
using 结果 = 平台::ScriptPlayer::CommandResult;

constexpr float k树林半径 = 8.0f;
constexpr int k最多记下的遮挡 = 5;

结果 错误(std::string 原因) {
    结果 r;
    r.error = std::move(原因);
    return r;
}

std::string 坐标(Vec3 p) {
    std::string s = "(";
    s += 平台::shortest(p.x) + ", " + 平台::shortest(p.y) + ", " + 平台::shortest(p.z) + ")";
    return s;
}

// The nearest thing on the line, either way round: a ray skips what contains its start.
std::optional<平台::RayHit> 挡住(Vec3 从, Vec3 到) {
    const Vec3 差 = 到 - 从;
    const float 长度 = glm::length(差);
    // Dividing by a length of zero would give the rays no valid direction, so coinciding points
    // count as unobstructed.
    if (长度 < 1e-4f) return std::nullopt;
    auto& 物理 = 平台::Physics::get();
    if (auto h = 物理.raycast(从, 差 / 长度, 长度, 层::碰撞检测层, true)) return h;
    // Reached only when the forward ray found nothing; this hit is the one nearest 到, not the one
    // nearest the camera.
    return 物理.raycast(到, -差 / 长度, 长度, 层::碰撞检测层, true);
}

视线统计* 统计() {
    auto* 摄像机 = 平台::engine().find_by_tag("MainCamera");
    if (!摄像机) return nullptr;
    auto* s = 摄像机->get_component<视线统计>();
    return s ? s : 摄像机->add_component<视线统计>();
}

// Relies on the check registered with the command: w[1] is read without a size test, and whatever
// is not "begin" is taken as "end".
结果 视线(const std::vector<std::string>& w) {
    auto* s = 统计();
    if (!s) return 错误("没有标签为“MainCamera”的摄像机（还不在游戏场景里？）");
    if (w[1] == "begin") {
        s->帧数 = s->可见帧数 = s->画面外帧数 = s->被挡帧数 = 0;
        s->起始朝向 = s->当前朝向();
        s->set_enabled(true);
        平台::Log::info("视线统计开始");
    } else {
        平台::Log::info(s->总结());
        s->set_enabled(false);
    }
    return {};
}

// The tree with the most others within k树林半径 (ties: the first); the character goes to the
// middle of that stand, clear of the trunks.
结果 树林(const std::vector<std::string>&) {
    auto& 引擎 = 平台::engine();
    auto* 角色 = 引擎.find_by_tag("玩家");
    if (!角色) return 错误("没有标签为“玩家”的角色");
    auto* 父 = 引擎.find_by_name("树木父物体");
    if (!父) return 错误("没有树木父物体");
    std::vector<Vec3> 树;
    for (auto& c : 父->children())
        if (c->active_self() && !c->marked_for_destruction()) 树.push_back(c->position());
    if (树.empty()) return 错误("世界里没有树");
    // Below any possible count, so the first tree is always accepted and 中心 is set from a real
    // stand.
    int 最多 = -1;
    Vec3 中心(0.0f);
    for (const Vec3& a : 树) {
        // Each tree also counts itself, so n is at least 1 and the division below is defined. With
        // trees at x = 0, 6 and 12 the middle one counts 3, the outer ones 2 each, and the centre
        // becomes x = 6.
        int n = 0;
        Vec3 和(0.0f);
        for (const Vec3& b : 树)
            if (glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)) <= k树林半径) {
                ++n;
                和 += b;
            }
        if (n > 最多) {
            最多 = n;
            中心 = 和 / static_cast<float>(n);
        }
    }
    // Off any trunk: step out in a spiral until the character's capsule is free.
    auto& 物理 = 平台::Physics::get();
    // Drops a point onto the ground from high above; where the ray finds no ground the given
    // height stays.
    auto 地面 = [&](Vec3 p) {
        auto h = 物理.raycast({p.x, 1000.0f, p.z}, {0.0f, -1.0f, 0.0f}, 2000.0f, 层::地面检测层, false);
        return Vec3(p.x, h ? h->point.y : p.y, p.z);
    };
    Vec3 位置 = 地面(中心);
    for (int i = 1;
         i < 40 &&
         !物理.overlap_sphere(位置 + Vec3(0.0f, 0.9f, 0.0f), 0.6f, 层::位(层::资源层), false).empty();
         ++i) {
        // Each step turns 2.4 radians (about 137 degrees) and goes 0.3 m further out, so the tries
        // spread round the centre. After 39 steps, 11.7 m out, the search ends and the last place
        // is used as it is.
        const float 角 = static_cast<float>(i) * 2.4f;
        位置 = 地面(中心 + Vec3(std::cos(角), 0.0f, std::sin(角)) * (0.3f * static_cast<float>(i)));
    }
    角色->set_position(位置 + Vec3(0.0f, 0.05f, 0.0f));
    平台::Log::info("开发者命令：移到最密的树林 " + 坐标(位置) + "，" + 平台::shortest(k树林半径) + " 米内 " +
                    std::to_string(最多) + " 棵树");
    return {};
}

std::string 只在开发者模式() {
    return 平台::app_options().developer ? "" : "sight 和 forest 只在用 --dev 启动时可用";
}

} // namespace

void 视线统计::on_after_frame() {
    // A paused frame shows the same picture as the one before.
    if (平台::Time::delta() <= 0.0f) return;
    auto* 镜头 = 平台::Camera::main();
    auto* 角色 = 平台::engine().find_by_tag("玩家");
    if (!镜头 || !角色) return;
    ++帧数;
    const Vec3 眼 = 镜头->object().position();
    bool 画面内 = true;
    bool 通畅 = true;
    // Head and chest must both be inside the picture and unobstructed; one failing point is enough
    // to spoil the frame.
    for (float 高 : {头部高度, 胸口高度}) {
        const Vec3 点 = 角色->position() + Vec3(0.0f, 高, 0.0f);
        const Vec3 v = 镜头->world_to_viewport(点);
        // The whole test is negated, so a coordinate that is not a number also counts as outside.
        if (!(v.z > 镜头->near_plane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)) {
            画面内 = false;
            if (记下的画面外 < k最多记下的遮挡) {
                ++记下的画面外;
                平台::Log::info("角色在画面外：视口 " + 坐标(v) + "，摄像机 " + 坐标(眼) + "，角色 " +
                                坐标(角色->position()));
            }
        }
        if (auto h = 挡住(眼, 点)) {
            通畅 = false;
            // The limit restricts only the log lines; a frame beyond it, or a hit without a
            // collider, still counts as blocked.
            if (记下的遮挡 < k最多记下的遮挡 && h->collider) {
                ++记下的遮挡;
                平台::Log::info("视线被挡：" + h->collider->object().name() + " 在 " + 坐标(h->point) +
                                "，摄像机 " + 坐标(眼) + "，角色 " + 坐标(角色->position()));
            }
        }
    }
    // A frame can be both off screen and blocked, so the three counters may add up to more than
    // 帧数.
    if (!画面内) ++画面外帧数;
    if (!通畅) ++被挡帧数;
    if (画面内 && 通畅) ++可见帧数;
}

float 视线统计::当前朝向() const {
    const Vec3 前 = object().forward();
    // Heading about the vertical axis in degrees, from -180 to 180: 0 looks along +Z and 90 along
    // +X.
    return glm::degrees(std::atan2(前.x, 前.z));
}

std::string 视线统计::总结() const {
    float 转过 = 当前朝向() - 起始朝向;
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes 20. Full
    // turns therefore vanish from the result.
    转过 = std::remainder(转过, 360.0f);
    const double 比例 = 帧数 > 0 ? 100.0 * static_cast<double>(可见帧数) / static_cast<double>(帧数) : 0.0;
    char 百分比[32];
    std::snprintf(百分比, sizeof 百分比, "%.2f", 比例);
    return "视线统计：共 " + std::to_string(帧数) + " 帧，可见 " + std::to_string(可见帧数) + " 帧（" +
           百分比 + "%），画面外 " + std::to_string(画面外帧数) + " 帧，被挡 " + std::to_string(被挡帧数) +
           " 帧，朝向转过 " + 平台::shortest(std::round(转过 * 10.0f) / 10.0f) + " 度";
}

void 注册视线命令() {
    平台::ScriptPlayer::register_command("sight",
                                         {[](const std::vector<std::string>& w) -> std::string {
                                              // The mode is checked before the arguments, so
                                              // without --dev even a malformed command gets the
                                              // message about developer mode.
                                              if (auto e = 只在开发者模式(); !e.empty()) return e;
                                              if (w.size() != 2 || (w[1] != "begin" && w[1] != "end"))
                                                  return "用法：sight begin|end";
                                              return "";
                                          },
                                          视线});
    平台::ScriptPlayer::register_command("forest", {[](const std::vector<std::string>& w) -> std::string {
                                                        if (auto e = 只在开发者模式(); !e.empty()) return e;
                                                        return w.size() == 1 ? "" : "forest 不带参数";
                                                    },
                                                    树林});
}

} // namespace 内容
