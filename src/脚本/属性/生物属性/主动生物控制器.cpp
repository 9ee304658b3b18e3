#include "脚本/属性/生物属性/主动生物控制器.h"

#include "平台/anim/AnimationEvents.h"
#include "游戏场景音效管理.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/生物目标.h"
#include "音效表.h"

void 主动生物控制器::on_create() {
    平台::AnimationEvents::bind<主动生物控制器>("攻击", &主动生物控制器::攻击);
}

void 主动生物控制器::on_start() {
    属性 = 平台::Handle<中立生物>(object().get_component<中立生物>());
    导航 = 平台::Handle<平台::NavAgent>(object().get_component<平台::NavAgent>());
    动画控制器 = 平台::Handle<平台::Animator>(object().get_component<平台::Animator>());
    if (属性 && 导航) 属性->最大移动 = 导航->speed();
    目标 = 生物目标::玩家();
}

void 主动生物控制器::on_frame() {
    // Dead or gone this frame: its object goes at the frame's end and does nothing more.
    if (正在攻击 || (属性 && 属性->是否已死亡())) return;
    更新目标();
    追击();
}

bool 主动生物控制器::在攻击距离内() const {
    return 目标 && 生物目标::距离(object(), *目标) <= 攻击距离;
}

void 主动生物控制器::更新目标() {
    if (目标已锁定) return;
    // Only buildings it can damage: a campfire has no health and would hold it in its swing for good.
    目标 = 生物目标::最近的目标(object().position(), true);
}

void 主动生物控制器::追击() {
    auto* 动画 = 动画控制器.get();
    if (!目标) {
        if (动画) 动画->set_bool("追击", false);
        return;
    }
    // Neither the speed nor the stopped state changes here: the speed is the template's.
    if (auto* 代理 = 导航.get()) 代理->set_destination(目标->position());
    if (动画) 动画->set_bool("追击", true);
    if (在攻击距离内()) 攻击();
}

void 主动生物控制器::攻击() {
    if (属性 && 属性->是否已死亡()) return;
    if (!目标) 目标 = 生物目标::玩家();
    if (!目标) return;
    目标已锁定 = true;
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::生物攻击, 音效表::其余音源);
    if (!在攻击距离内()) {
        // The target got away during the swing: chase again from the next frame.
        正在攻击 = false;
        if (auto* 代理 = 导航.get()) 代理->set_stopped(false);
    } else {
        // A target without an attribute holder takes nothing and says nothing.
        if (属性) 生物目标::命中(*目标, 属性->攻击, &object());
        正在攻击 = true;
        if (auto* 代理 = 导航.get()) 代理->set_stopped(true);
        if (auto* 动画 = 动画控制器.get()) {
            动画->set_trigger("攻击");
            动画->set_bool("追击", false);
        }
    }
    目标已锁定 = false;
}
