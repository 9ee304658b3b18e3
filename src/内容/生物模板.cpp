#include "内容/生物模板.h"

#include "内容/世界模板.h"
#include "内容/层.h"
#include "内容/模型/模型动画.h"
#include "内容/模型/生物模型.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/nav/NavAgent.h"
#include "平台/physics/CapsuleCollider.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/中立生物控制器.h"
#include "脚本/属性/生物属性/主动生物控制器.h"

namespace 内容::生物模板 {
namespace {

using 类型 = 中立生物::生物类型;

掉落物数据 掉(const char* 模板名, float 几率, int 最小, int 最大) {
    掉落物数据 d;
    d.掉落物 = 平台::Handle<平台::Object>(世界模板::拾取物(模板名));
    d.掉落几率 = 几率;
    d.最小掉落数量 = 最小;
    d.最大掉落数量 = 最大;
    return d;
}

struct 属性值 {
    类型 种类;
    bool 是否BOSS;
    float 最大离开时间;
    float 最大生命, 最大攻击, 最大防御;
};

// The root every creature shares; the controller is added by the caller after the attributes, so
// the attributes start first and the controller then takes the agent's speed.
平台::Object* 创建根(const char* 名称, const 属性值& 值, std::vector<掉落物数据> 掉落, float 速度,
                     float 代理半径) {
    auto* t = 平台::engine().create_template(名称);
    t->set_tag("敌人");
    t->set_layer(层::生物层);
    const auto 胶囊 = 模型::生物胶囊(名称);
    // One solid collider, on the object that carries the attributes: a strike hits it once.
    auto* 碰撞 = t->add_component<平台::CapsuleCollider>();
    碰撞->set_radius(胶囊.半径);
    碰撞->set_height(胶囊.高度);
    碰撞->set_center({0.0f, 胶囊.高度 * 0.5f, 0.0f});

    auto* 属性 = t->add_component<中立生物>();
    属性->当前类型 = 所有的属性::类型::生物;
    属性->当前生物类型 = 值.种类;
    属性->是否BOSS = 值.是否BOSS;
    属性->最大离开时间 = 值.最大离开时间;
    属性->最大生命 = 值.最大生命;
    属性->最大攻击 = 值.最大攻击;
    属性->最大防御 = 值.最大防御;
    属性->最大饥饿值 = 0.0f;
    属性->最大移动 = 0.0f; // the controller sets the agent's speed on start
    属性->掉落物列表 = std::move(掉落);

    auto* 代理 = t->add_component<平台::NavAgent>();
    代理->set_speed(速度);
    代理->set_radius(代理半径);
    代理->set_height(胶囊.高度);
    模型::装上动画(t, 名称);
    模型::构建生物模型(名称, t);
    return t;
}

void 创建中立(const char* 名称, const 属性值& 值, std::vector<掉落物数据> 掉落, float 速度) {
    auto* t = 创建根(名称, 值, std::move(掉落), 速度, 0.5f);
    auto* 控制 = t->add_component<中立生物控制器>();
    控制->攻击范围 = 2.0f;
    控制->休息时间 = 3.0f;
    控制->当前状态 = 中立生物控制器::状态::巡逻;
    平台::Resources::register_template(std::string("生物/") + 名称, t);
}

void 创建主动(const char* 名称, const 属性值& 值, std::vector<掉落物数据> 掉落, float 速度, float 攻击距离,
              float 缩放) {
    auto* t = 创建根(名称, 值, std::move(掉落), 速度, 0.5f * 缩放);
    auto* 控制 = t->add_component<主动生物控制器>();
    控制->攻击距离 = 攻击距离;
    控制->攻击范围 = 5.0f;
    t->set_local_scale(平台::Vec3(缩放));
    平台::Resources::register_template(std::string("生物/") + 名称, t);
}

} // namespace

const std::vector<池配置>& 池配置表() {
    static const std::vector<池配置> 表 = {{"鹿", 5}, {"野猪", 5}, {"僵尸", 3}};
    return 表;
}

void 确保已创建() {
    if (模板("鹿")) return;
    世界模板::确保已创建();
    创建中立("鹿", {类型::被动, false, 20.0f, 30.0f, 3.0f, 0.0f},
             {掉("掉落_肉", 1.0f, 1, 2), 掉("掉落_货币", 0.5f, 1, 2)}, 3.5f);
    创建中立("野猪", {类型::被动, false, 20.0f, 50.0f, 6.0f, 1.0f},
             {掉("掉落_肉", 1.0f, 2, 3), 掉("掉落_货币", 0.5f, 2, 4)}, 4.0f);
    创建主动("僵尸", {类型::主动, false, 60.0f, 60.0f, 8.0f, 1.0f},
             {掉("掉落_货币", 0.8f, 3, 6), 掉("掉落_地狱石", 0.3f, 1, 1), 掉("掉落_普通宝箱", 0.2f, 1, 1)},
             2.5f, 1.5f, 1.0f);
    // The boss never leaves the view for good: a boss gone from the screen would not come back
    // before the scene is loaded again.
    创建主动("暗黑骑士", {类型::主动, true, 100000.0f, 800.0f, 20.0f, 5.0f},
             {掉("掉落_无形刀", 1.0f, 5, 6), 掉("掉落_地狱石", 1.0f, 5, 8), 掉("掉落_金丹", 1.0f, 1, 1),
              掉("掉落_货币", 1.0f, 8, 12), 掉("掉落_普通宝箱", 1.0f, 2, 3)},
             3.0f, 2.5f, 2.0f);
}

平台::Object* 模板(const std::string& 名称) {
    return 平台::Resources::load("生物/" + 名称);
}
平台::Object* 鹿() {
    return 模板("鹿");
}
平台::Object* 野猪() {
    return 模板("野猪");
}
平台::Object* 僵尸() {
    return 模板("僵尸");
}
平台::Object* 暗黑骑士() {
    return 模板("暗黑骑士");
}

} // namespace 内容::生物模板
