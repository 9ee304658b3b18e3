#include "脚本/防御塔脚本.h"

#include <limits>

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/physics/Collider.h"
#include "游戏场景音效管理.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/脚本优化/对象池.h"
#include "脚本/防御塔子弹.h"
#include "音效表.h"

namespace {

bool 在场(const 平台::Handle<平台::Object>& h) {
    auto* o = h.get();
    return o && o->active_in_hierarchy();
}

} // namespace

void 防御塔脚本::remap_references(const 平台::CloneMap& map) {
    map.remap(发射的点);
}

void 防御塔脚本::on_trigger_stay(平台::Collider& other) {
    if (可攻击类型 != 可攻击::可以攻击) return;
    auto& 对象 = other.object();
    if (对象.tag() != "敌人") return;
    auto* 属性 = 对象.get_component<所有的属性>();
    if (!属性) return;
    // Trees, stones and crops carry the tag for the player's blows, but they are plants. The line
    // repeats every physics step, so it is a debug line.
    if (属性->当前类型 != 所有的属性::类型::生物) {
        平台::Log::debug("不是敌人");
        return;
    }
    平台::Handle<平台::Object> 敌人(&对象);
    bool 已有 = false;
    for (const auto& e : 敌人列表)
        if (e.id() == 敌人.id()) 已有 = true;
    if (!已有) 敌人列表.push_back(敌人);
    选择最近敌人();
}

void 防御塔脚本::选择最近敌人() {
    const 平台::Vec3 塔 = object().position();
    float 最近 = std::numeric_limits<float>::max();
    平台::Handle<平台::Object> 最佳;
    for (std::size_t i = 敌人列表.size(); i-- > 0;) {
        // A creature that died or went back to its pool is no target any more.
        if (!在场(敌人列表[i])) {
            敌人列表.erase(敌人列表.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float 距离 = glm::distance(塔, 敌人列表[i]->position());
        if (距离 < 最近) {
            最近 = 距离;
            最佳 = 敌人列表[i];
        }
    }
    当前目标 = 最佳;
}

void 防御塔脚本::on_frame() {
    if (可攻击类型 != 可攻击::可以攻击) return;
    if (!在场(当前目标)) return;
    const double 现在 = 平台::Time::time();
    if (现在 - 上次攻击时间 < 攻击间隔) return;
    攻击方法();
    上次攻击时间 = 现在;
}

void 防御塔脚本::攻击方法() {
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::发射, 音效表::其余音源);
    auto* 模板 = 子弹.empty() ? nullptr : 子弹.front().get();
    if (!模板) {
        平台::Log::warn("防御塔没有子弹模板：" + object().name());
        return;
    }
    auto* 池 = 对象池::单列.get();
    if (!池) {
        平台::Log::warn("没有对象池，防御塔无法发射");
        return;
    }
    const 平台::Vec3 起点 = 发射的点 ? 发射的点->position() : object().position();
    auto* 弹 = 池->获取对象(模板, 起点, 平台::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!弹) return;
    auto* 子弹组件 = 弹->get_component<防御塔子弹>();
    if (!子弹组件 || !在场(当前目标)) return;
    子弹组件->目标 = 当前目标;
    // Set, not added: a bullet the pool hands out again carries what a fresh one would, the
    // template's attack plus the tower's, however often it has flown.
    const auto* 原始 = 模板->get_component<防御塔子弹>();
    子弹组件->攻击 = (原始 ? 原始->攻击 : 0.0f) + 攻击;
}

void 防御塔脚本::受伤(float 受伤) {
    if (是否已死亡()) return;
    生命值 -= 受伤;
    if (生命值 <= 0.0f) 死亡();
}

void 防御塔脚本::死亡() {
    if (!标记死亡()) return;
    if (auto* 注册表 = 建筑物管理器::单列.get()) {
        auto& 数据 = 注册表->建筑物数据;
        const auto 自身 = object().id();
        std::erase_if(数据, [&](const 建筑物信息& 信息) { return 信息.自己.id() == 自身; });
        注册表->记下变化();
    }
    平台::engine().destroy(&object());
}
