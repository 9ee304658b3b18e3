#include "脚本/手机操控/手机摄像机控制.h"

#include <glm/geometric.hpp>

#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "脚本/存储/新游戏.h"

using 平台::MathUtil;

namespace {
constexpr float k检测球半径 = 0.5f;
constexpr float k地面射线起点高度 = 5.0f;
constexpr float k地面射线长度 = 10.0f;
} // namespace

void 手机摄像机控制::on_start() {
    start_routine(等待玩家实例化());
    初始默认距离 = 当前有效距离 = 默认距离;
    const 平台::Vec3 角度 = MathUtil::quat_to_euler(object().rotation());
    当前水平角 = 角度.y;
    当前垂直角 = 角度.x;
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
    处理右侧输入();
    计算目标位置();
    处理碰撞检测();
    const float 帧时间 = 平台::Time::delta();
    object().set_position(MathUtil::lerp_clamped(object().position(), 目标位置, 帧时间 * 位置平滑));
    object().set_rotation(MathUtil::slerp_clamped(object().rotation(), 目标旋转, 帧时间 * 旋转平滑));
}

void 手机摄像机控制::处理右侧输入() {
    auto& 输入 = 平台::Input::get();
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

void 手机摄像机控制::处理旋转输入(float 水平变化, float 垂直变化) {
    if (!正在控制中) return;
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
    当前垂直角 = MathUtil::clamp(灵敏度 * 垂直变化 + 当前垂直角, -限制, 限制);
}

void 手机摄像机控制::计算目标位置() {
    目标旋转 = MathUtil::euler_to_quat({当前垂直角, 当前水平角, 0.0f});
    平台::Vec3 目标点 = 玩家->position() + 目标旋转 * 平台::Vec3(0.0f, 高度偏移, -当前有效距离);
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
