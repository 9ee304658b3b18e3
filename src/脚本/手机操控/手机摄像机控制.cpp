#include "脚本/手机操控/手机摄像机控制.h"

#include <glm/geometric.hpp>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/App.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/render/Camera.h"
#include "平台/ui/UiSystem.h"
#include "脚本/存储/新游戏.h"

using 平台::MathUtil;

namespace {
constexpr float k检测球半径 = 0.5f;
constexpr float k地面射线起点高度 = 5.0f;
constexpr float k地面射线长度 = 10.0f;
// The start view is tried every 30° alternately right and left of the scene's yaw.
constexpr int k起始朝向尝试次数 = 12;
constexpr float k起始朝向步长 = 30.0f;
// The line of sight is swept with a ball about as wide as the near plane, so the near plane does
// not cut into what the camera stops in front of; closer than k最近视距 to the character it gives up
// (the obstacle fades instead).
constexpr float k视线球半径 = 0.2f;
constexpr float k视线余量 = 0.05f;
constexpr float k最近视距 = 0.7f;
} // namespace

void 手机摄像机控制::on_start() {
    start_routine(等待玩家实例化());
    初始默认距离 = 当前有效距离 = 默认距离;
    const 平台::Vec3 角度 = MathUtil::quat_to_euler(object().rotation());
    当前水平角 = 角度.y;
    当前垂直角 = 角度.x;
    鼠标任意处环绕 = !(平台::Input::get().mobile_platform() || 平台::app_options().touch);
    淡化.淡化层 = 淡化层;
    淡化.部件层 = 部件遮挡层;
    if (!BOSS文本) 平台::Log::error("手机摄像机控制缺少BOSS文本，抖动时不显示横幅");
    设置文本可见(false);
}

平台::Routine 手机摄像机控制::等待玩家实例化() {
    while (!玩家) {
        玩家 = 平台::Handle<平台::Object>(平台::engine().find_by_tag("玩家"));
        co_await 平台::NextFrame();
        if (玩家) object().set_position(玩家->position());
    }
}

void 手机摄像机控制::on_after_frame() {
    if (!玩家) return;
    if (!已选起始朝向) {
        已选起始朝向 = true;
        选择起始朝向();
    }
    处理右侧输入();
    const float 帧时间 = 平台::Time::delta();
    // Paused, the smoothing moves nothing (a step of 0), so neither the target nor the ray is needed.
    if (帧时间 <= 0.0f) return;
    计算目标位置();
    处理碰撞检测();
    object().set_position(MathUtil::lerp_clamped(object().position(), 目标位置, 帧时间 * 位置平滑));
    object().set_rotation(MathUtil::slerp_clamped(object().rotation(), 目标旋转, 帧时间 * 旋转平滑));
    // The glide lags behind the pull-in: what it still has in the way is stepped in front of now,
    // and the character is kept on screen; what stands in the way after that fades.
    保持视线();
    保持在画面中();
    淡化.更新(object().position(), 关注点(), 帧时间);
}

void 手机摄像机控制::on_disable() {
    淡化.全部恢复();
}

std::vector<平台::Vec3> 手机摄像机控制::关注点() const {
    if (!玩家) return {};
    const 平台::Vec3 脚 = 玩家->position();
    return {脚 + 平台::Vec3(0.0f, 胸口高度, 0.0f), 脚 + 平台::Vec3(0.0f, 头部高度, 0.0f)};
}

void 手机摄像机控制::保持视线() {
    if (碰撞检测层 == 0) return;
    auto& 物理 = 平台::Physics::get();
    for (const 平台::Vec3& 点 : 关注点()) {
        const 平台::Vec3 差 = object().position() - 点;
        const float 长度 = glm::length(差);
        if (长度 <= k最近视距) continue;
        const 平台::Vec3 方向 = 差 / 长度;
        // The rays find what the ball skips (a canopy it starts against), the one back from the
        // camera a surface the camera is already past. Where the ball cannot pass close beside a
        // trunk, the bare line still may: the camera stops a little short of where it meets it.
        float 线可到 = 长度;
        if (auto h = 物理.raycast(点, 方向, 长度, 碰撞检测层, true)) 线可到 = std::min(线可到, h->distance);
        if (auto h = 物理.raycast(object().position(), -方向, 长度, 碰撞检测层, true))
            线可到 = std::min(线可到, 长度 - h->distance);
        float 球可到 = 线可到 - k视线球半径;
        if (auto h = 物理.sphere_cast(点, k视线球半径, 方向, 长度, 碰撞检测层, true))
            球可到 = std::min(球可到, h->distance - k视线余量);
        if (线可到 >= 长度 && 球可到 >= 长度 - k视线球半径) continue;
        const float 可到 = 球可到 >= k最近视距 ? 球可到 : 线可到 - k视线余量 * 2.0f;
        if (可到 < k最近视距) continue;
        object().set_position(点 + 方向 * std::min(可到, 长度));
    }
}

// Turns the view (not the orbit) just enough that the character's head and chest stay inside the
// safe share of the frame: a camera lifted over a slope or pulled in close would otherwise look
// past it. Too close for both to fit, the view centres on them.
void 手机摄像机控制::保持在画面中() {
    const auto* 镜头 = object().get_component<平台::Camera>();
    const auto 点 = 关注点();
    if (!镜头 || 点.empty()) return;
    const 平台::Quat 旋转 = object().rotation();
    const 平台::Quat 逆 = glm::inverse(旋转);
    float 横低 = 1e9f, 横高 = -1e9f, 竖低 = 1e9f, 竖高 = -1e9f;
    for (const 平台::Vec3& p : 点) {
        const 平台::Vec3 局部 = 逆 * (p - object().position());
        if (局部.z <= 1e-3f) {
            // Behind the camera: look straight at the middle.
            平台::Vec3 中点(0.0f);
            for (const 平台::Vec3& q : 点)
                中点 += q / static_cast<float>(点.size());
            object().set_rotation(MathUtil::look_along(MathUtil::normalized(中点 - object().position())));
            return;
        }
        const float 横 = std::atan2(局部.x, 局部.z), 竖 = std::atan2(局部.y, 局部.z);
        横低 = std::min(横低, 横), 横高 = std::max(横高, 横);
        竖低 = std::min(竖低, 竖), 竖高 = std::max(竖高, 竖);
    }
    const float 半高 = glm::radians(镜头->field_of_view * 0.5f);
    const float 半宽 = std::atan(std::tan(半高) * 镜头->aspect());
    // How far the view must turn (right, up) for [低, 高] to lie within ±限.
    auto 所需 = [](float 低, float 高, float 限) {
        if (高 - 低 > 2.0f * 限) return (高 + 低) * 0.5f;
        if (高 > 限) return 高 - 限;
        if (低 < -限) return 低 + 限;
        return 0.0f;
    };
    const float 转横 = 所需(横低, 横高, 半宽 * 画面安全比例);
    const float 转上 = 所需(竖低, 竖高, 半高 * 画面安全比例);
    if (转横 == 0.0f && 转上 == 0.0f) return;
    // Pitch is positive looking down.
    const 平台::Vec3 角 = MathUtil::quat_to_euler(旋转);
    object().set_rotation(
        MathUtil::euler_to_quat({角.x - glm::degrees(转上), 角.y + glm::degrees(转横), 0.0f}));
}

void 手机摄像机控制::处理右侧输入() {
    auto& 输入 = 平台::Input::get();
    处理手柄();
    if (鼠标任意处环绕 && 输入.touch_count() == 0) {
        if (!处理桌面鼠标()) 正在控制中 = false;
        return;
    }
    const float 边界 = (1.0f - 触控区域宽度比例) * static_cast<float>(输入.screen_width());
    if (输入.touch_count() > 0) {
        for (int i = 0; i < 输入.touch_count(); ++i) {
            const 平台::Touch 触摸 = 输入.touch(i);
            if (触摸.position.x <= 边界) continue;
            switch (触摸.phase) {
            case 平台::TouchPhase::Began:
                正在控制中 = true;
                break;
            case 平台::TouchPhase::Moved:
                处理旋转输入(触摸.delta.x, 触摸.delta.y);
                break;
            case 平台::TouchPhase::Ended:
                正在控制中 = false;
                break;
            default:
                break;
            }
            return;
        }
        return;
    }
    if (输入.mouse_held(0)) {
        if (输入.mouse_position().x > 边界) {
            处理旋转输入(输入.axis("Mouse X"), -输入.axis("Mouse Y"));
            正在控制中 = true;
        }
        return;
    }
    正在控制中 = false;
}

// A press of the left or right button away from the UI starts an orbit drag that lasts while
// either stays held; a press on a button, slider or panel leaves the camera alone.
bool 手机摄像机控制::处理桌面鼠标() {
    auto& 输入 = 平台::Input::get();
    const bool 按住 = 输入.mouse_held(0) || 输入.mouse_held(1);
    if (!按住) {
        鼠标拖动中 = false;
        return false;
    }
    if ((输入.mouse_pressed(0) || 输入.mouse_pressed(1)) && !鼠标拖动中) {
        鼠标拖动中 = !平台::UiSystem::get().pointer_over_ui();
        上次鼠标位置 = 输入.mouse_position();
    }
    if (!鼠标拖动中) return false;
    const 平台::Vec2 位置 = 输入.mouse_position();
    const 平台::Vec2 移动 = 位置 - 上次鼠标位置;
    上次鼠标位置 = 位置;
    正在控制中 = true;
    // Moving the mouse up lifts the view, as the mouse always has here.
    处理旋转输入(移动.x * 鼠标每像素角度, -移动.y * 鼠标每像素角度);
    return true;
}

void 手机摄像机控制::处理手柄() {
    auto& 输入 = 平台::Input::get();
    if (!输入.pad_connected()) return;
    const 平台::Vec2 摇杆 = 输入.pad_stick(true);
    if (摇杆 == 平台::Vec2(0.0f)) return;
    const float 帧角度 = 手柄每秒角度 * 平台::Time::delta();
    // Pushing the stick up lifts the view.
    转动(摇杆.x * 帧角度, -摇杆.y * 帧角度);
}

void 手机摄像机控制::处理旋转输入(float 水平变化, float 垂直变化) {
    if (!正在控制中) return;
    转动(水平变化, 垂直变化);
}

void 手机摄像机控制::转动(float 水平变化, float 垂直变化) {
    float 灵敏度 = 1.0f;
    if (auto* 标志 = 新游戏::单列.get()) {
        灵敏度 = 标志->旋转灵敏度;
    } else if (!报告过缺少新游戏) {
        平台::Log::error("手机摄像机控制找不到新游戏，旋转灵敏度按 1 计");
        报告过缺少新游戏 = true;
    }
    当前水平角 += 灵敏度 * 水平变化;
    float 限制 = 垂直角度限制;
    if (当前有效距离 < 初始默认距离 * 0.8f) {
        // A camera pulled in by an obstacle may tilt less; no distance to compare with means no cut.
        const float 比例 = 初始默认距离 > 0.0f ? MathUtil::clamp01(当前有效距离 / 初始默认距离) : 1.0f;
        限制 *= 比例;
    }
    当前垂直角 = MathUtil::clamp(灵敏度 * 垂直变化 + 当前垂直角, std::max(-限制, 最小垂直角), 限制);
}

// A new game places the character among trees: the first view turns to the nearest yaw whose line
// from the character's chest to the orbit point is clear and whose orbit point is in the open.
void 手机摄像机控制::选择起始朝向() {
    if (碰撞检测层 == 0) return;
    for (int i = 0; i < k起始朝向尝试次数; ++i) {
        const int 步 = (i + 1) / 2;
        const float 偏移 = (i % 2 == 1 ? 1.0f : -1.0f) * k起始朝向步长 * static_cast<float>(步);
        if (!朝向通畅(当前水平角 + 偏移)) continue;
        if (偏移 != 0.0f) {
            当前水平角 += 偏移;
            平台::Log::info(std::string("摄像机起始朝向避开遮挡，转了 ") + 平台::shortest(偏移) + " 度");
        }
        return;
    }
}

bool 手机摄像机控制::朝向通畅(float 水平角) const {
    const 平台::Quat 旋转 = MathUtil::euler_to_quat({当前垂直角, 水平角, 0.0f});
    const 平台::Vec3 起点 = 玩家->position() + 平台::Vec3(0.0f, 胸口高度, 0.0f);
    const 平台::Vec3 终点 = 玩家->position() + 旋转 * 平台::Vec3(0.0f, 高度偏移, -初始默认距离);
    const 平台::Vec3 差 = 终点 - 起点;
    const float 长度 = glm::length(差);
    auto& 物理 = 平台::Physics::get();
    // Triggers too: the canopies are query-only shapes.
    if (长度 > 1e-5f && 物理.sphere_cast(起点, k检测球半径, 差 / 长度, 长度, 碰撞检测层, true)) return false;
    return 物理.overlap_sphere(终点, k检测球半径, 碰撞检测层 & ~地面检测层, true).empty();
}

void 手机摄像机控制::计算目标位置() {
    目标旋转 = MathUtil::euler_to_quat({当前垂直角, 当前水平角, 0.0f});
    float 高度 = 高度偏移;
    if (近处高度偏移 >= 0.0f && 初始默认距离 > 0.0f)
        高度 = MathUtil::lerp_clamped(近处高度偏移, 高度偏移, MathUtil::clamp01(当前有效距离 / 初始默认距离));
    平台::Vec3 目标点 = 玩家->position() + 目标旋转 * 平台::Vec3(0.0f, 高度, -当前有效距离);
    const auto 地面 = 平台::Physics::get().raycast(目标点 + 平台::Vec3(0.0f, k地面射线起点高度, 0.0f),
                                                   平台::Vec3(0.0f, -1.0f, 0.0f), k地面射线长度, 地面检测层);
    if (地面) 目标点.y = std::max(目标点.y, 地面->point.y + 最低高度);
    目标位置 = 目标点;
}

void 手机摄像机控制::处理碰撞检测() {
    const 平台::Vec3 玩家位置 = 玩家->position();
    const 平台::Vec3 差 = 目标位置 - 玩家位置;
    const float 长度 = glm::length(差);
    平台::Vec3 方向 = MathUtil::normalized(差);
    const float 帧时间 = 平台::Time::delta();
    const auto 命中 = 平台::Physics::get().sphere_cast(玩家位置, k检测球半径, 方向, 长度, 碰撞检测层);
    if (命中) {
        const float 期望 = MathUtil::clamp(命中->distance - 碰撞安全距离, 1.0f, 初始默认距离);
        当前有效距离 = MathUtil::lerp_clamped(当前有效距离, 期望, 帧时间 * 10.0f);
        碰撞偏移方向 = MathUtil::normalized(MathUtil::project_on_plane(方向, 命中->normal));
    } else {
        if (glm::dot(碰撞偏移方向, 碰撞偏移方向) >= 1e-10f) 方向 = 碰撞偏移方向;
        当前有效距离 = MathUtil::lerp_clamped(当前有效距离, 初始默认距离, 帧时间 * 5.0f);
        目标位置 += 方向 * (初始默认距离 - 当前有效距离) * 0.2f;
    }
    if (目标位置.y < 玩家位置.y + 最低高度) 目标位置.y = 玩家位置.y + 最低高度;
}

void 手机摄像机控制::开始抖动() {
    start_routine(抖动());
}

平台::Routine 手机摄像机控制::抖动() {
    设置文本可见(true);
    if (BOSS文本) BOSS文本->set_text("大地在颤抖");
    const 平台::Vec3 原位置 = object().position();
    const 平台::Vec3 文本原位置 = BOSS文本 ? BOSS文本->object().local_position() : 平台::Vec3(0.0f);
    float 已过时间 = 0.0f;
    while (已过时间 < 抖动持续时间) {
        const float x = 平台::Random::range_float(-摄像机抖动强度, 摄像机抖动强度);
        const float y = 平台::Random::range_float(-摄像机抖动强度, 摄像机抖动强度);
        object().set_position(原位置 + 平台::Vec3(x, y, 0.0f));
        const float 文x = 平台::Random::range_float(-文本抖动强度, 文本抖动强度);
        const float 文y = 平台::Random::range_float(-文本抖动强度, 文本抖动强度);
        if (BOSS文本) BOSS文本->object().set_local_position(文本原位置 + 平台::Vec3(文x, 文y, 0.0f));
        已过时间 += 平台::Time::delta();
        co_await 平台::NextFrame();
    }
    object().set_position(原位置);
    if (BOSS文本) BOSS文本->object().set_local_position(文本原位置);
    设置文本可见(false);
}

void 手机摄像机控制::设置文本可见(bool 可见) {
    if (BOSS文本) BOSS文本->object().set_active(可见);
}
