/*
 * Each frame picks one of three behaviours: without a target the creature patrols, within 攻击范围 it
 * attacks, and beyond that it chases. A target first appears once health falls below 最大生命, and
 * each chase step then picks it anew. The attack step only stops the agent and fires the trigger;
 * the damage comes from 攻击, which on_create binds to the animation event of that name.
 */
#include "脚本/属性/生物属性/中立生物控制器.h"

#include "平台/Log.h"
#include "平台/Random.h"
#include "平台/Time.h"
#include "平台/anim/AnimationEvents.h"
#include "平台/nav/Navigation.h"
#include "游戏场景音效管理.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/生物目标.h"
#include "音效表.h"

namespace {
constexpr int k巡逻点抽取次数 = 10;
constexpr float k巡逻速度 = 3.0f;
} // namespace

void 中立生物控制器::on_create() {
    平台::AnimationEvents::bind<中立生物控制器>("攻击", &中立生物控制器::攻击);
}

void 中立生物控制器::on_start() {
    导航 = 平台::Handle<平台::NavAgent>(object().get_component<平台::NavAgent>());
    动画控制器 = 平台::Handle<平台::Animator>(object().get_component<平台::Animator>());
    属性 = 平台::Handle<中立生物>(object().get_component<中立生物>());
    // Off the mesh the draws give up: the creature stands until its patrol step tries again.
    if (!设置随机巡逻点()) 平台::Log::warn("生物附近没有导航网格，暂不巡逻：" + object().name());
    // Taken before the first patrol step sets the agent's speed to k巡逻速度, so 最大移动 keeps the speed
    // the agent started with.
    if (属性 && 导航) 属性->最大移动 = 导航->speed();
}

void 中立生物控制器::on_frame() {
    // Dead or gone this frame: its object goes at the frame's end and does nothing more.
    if (!属性 || 属性->是否已死亡()) return;
    // A creature at full health never looks for a target by itself.
    if (!目标 && 属性->生命值 < 属性->最大生命) 目标 = 生物目标::玩家();
    状态方法();
}

bool 中立生物控制器::在攻击范围内() const {
    return 目标 && 生物目标::距离(object(), *目标) <= 攻击范围;
}

void 中立生物控制器::状态方法() {
    if (!目标) {
        当前状态 = 状态::巡逻;
        巡逻逻辑();
    } else if (在攻击范围内()) {
        当前状态 = 状态::攻击;
        攻击逻辑();
    } else {
        当前状态 = 状态::追击;
        追击逻辑();
    }
}

void 中立生物控制器::巡逻逻辑() {
    auto* 代理 = 导航.get();
    if (!代理) return;
    // Lifts the stop 攻击逻辑 left behind when the target has since vanished.
    代理->set_stopped(false);
    代理->set_speed(k巡逻速度);
    if (代理->path_pending() || 代理->remaining_distance() >= 0.5f) {
        切换动画状态("移动");
        return;
    }
    if (auto* 动画 = 动画控制器.get()) 动画->set_bool("移动", false);
    // The rest drawn here is spent at the next stop, since the countdown runs only after arrival.
    // A failed draw also sets it, so the next try waits that long.
    if (休息时间 <= 0.0f) {
        设置随机巡逻点();
        休息时间 = static_cast<float>(平台::Random::range_int(3, 8));
    } else {
        休息时间 -= 平台::Time::delta();
    }
}

bool 中立生物控制器::设置随机巡逻点() {
    auto* 代理 = 导航.get();
    if (!代理) return false;
    const 平台::Vec3 p = object().position();
    auto& 导航网格 = 平台::Navigation::get();
    for (int i = 0; i < k巡逻点抽取次数; ++i) {
        const int dx = 平台::Random::range_int(-15, 15);
        const int dz = 平台::Random::range_int(-15, 15);
        // The height stays the creature's own; the 5.0 search distance lets the point settle on
        // ground somewhat higher or lower.
        const 平台::Vec3 q(p.x + static_cast<float>(dx), p.y, p.z + static_cast<float>(dz));
        if (auto 点 = 导航网格.nearest_point(q, 5.0f)) {
            代理->set_destination(*点);
            return true;
        }
    }
    return false;
}

void 中立生物控制器::追击逻辑() {
    if (!目标) {
        目标 = 生物目标::玩家();
        return;
    }
    if (auto* 代理 = 导航.get()) {
        代理->set_stopped(false);
        代理->set_destination(目标->position());
        if (属性) 属性->移动速度 = 代理->speed();
    }
    切换动画状态("追击");
    // May switch to another target after the destination was set; the agent is steered to the new
    // one in the next frame's chase.
    更新目标();
    if (在攻击范围内()) 当前状态 = 状态::攻击;
}

void 中立生物控制器::攻击逻辑() {
    if (!目标) {
        目标 = 生物目标::玩家();
        return;
    }
    if (auto* 代理 = 导航.get()) 代理->set_stopped(true);
    if (auto* 动画 = 动画控制器.get()) {
        动画->set_bool("追击", false);
        动画->set_trigger("攻击");
    }
}

void 中立生物控制器::切换动画状态(const std::string& 激活的动画) {
    auto* 动画 = 动画控制器.get();
    if (!动画) return;
    动画->set_bool("移动", 激活的动画 == "移动");
    动画->set_bool("追击", 激活的动画 == "追击");
}

void 中立生物控制器::更新目标() {
    目标 = 生物目标::最近的目标(object().position());
}

void 中立生物控制器::攻击() {
    if (属性 && 属性->是否已死亡()) return;
    if (!目标) {
        目标 = 生物目标::玩家();
        return;
    }
    平台::Log::info("执行攻击");
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::生物攻击, 音效表::其余音源);
    // Reach is measured again at the hit moment: with 攻击范围 2, a target at 1.8 when the swing began
    // and at 2.3 now takes nothing.
    if (!在攻击范围内()) return;
    if (!属性) return;
    if (!生物目标::命中(*目标, 属性->攻击, &object())) 平台::Log::info("玩家躲避");
}
