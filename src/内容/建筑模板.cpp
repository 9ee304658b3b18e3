#include "内容/建筑模板.h"

#include <string>

#include "内容/层.h"
#include "内容/模型/建筑火焰网格.h"
#include "内容/模型/建筑网格.h"
#include "内容/模型/自然变化.h"
#include "内容/模型/模型工具.h"
#include "内容/模型/自然网格.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/KinematicBody.h"
#include "平台/physics/SphereCollider.h"
#include "平台/render/PointLight.h"
#include "工作台脚本.h"
#include "背包脚本/宝箱.h"
#include "内容/世界模板.h"
#include "内容/模型/掉落物网格.h"
#include "脚本/种植/种植属性.h"
#include "脚本/防御塔子弹.h"
#include "脚本/防御塔脚本.h"
#include "火堆.h"

namespace 内容::建筑模板 {
namespace {

using 平台::Object;
using 平台::Vec3;

const char* const k名称[] = {"木塔", "木火堆", "木墙", "木宝箱", "照明塔", "熔炉", "玉米苗", "树", "石头"};

Object* 根(const char* 名称, const char* 标签, int 层号) {
    auto* t = 平台::engine().create_template(名称);
    t->set_tag(标签);
    t->set_layer(层号);
    return t;
}

void 盒(Object* t, Vec3 尺寸, Vec3 中心) {
    auto* c = t->add_component<平台::BoxCollider>();
    c->set_size(尺寸);
    c->set_center(中心);
}

// What a tower's range reports: every layer but those whose colliders it never targets (ground,
// buildings, chests, trees, stones and their drawn shapes, crops, the player, pickups, other
// zones); those are most of what a 12 m volume reaches.
constexpr 层::掩码 k塔范围听的层 =
    ~(层::位(层::地面层) | 层::位(层::建筑层) | 层::位(层::宝箱层) | 层::位(层::资源层) | 层::位(层::作物层) |
      层::位(层::玩家层) | 层::位(层::掉落物层) | 层::位(层::触发器层) | 层::位(层::遮挡层));

// A trigger volume on a child with no tag (a tower's range, a cooking zone), reporting only the
// layers its script can react to.
Object* 触发区(Object* t, const char* 名称, float 半径, 层::掩码 听的层) {
    auto* 区 = 平台::engine().create_template(名称, t);
    区->set_layer(层::触发器层);
    auto* c = 区->add_component<平台::SphereCollider>();
    c->set_radius(半径);
    c->set_trigger(true);
    c->set_trigger_layers(听的层);
    return 区;
}

// An empty marker child at a local point (the muzzle, where a lamp hangs).
Object* 标记(Object* t, const char* 名称, Vec3 位置) {
    auto* o = 平台::engine().create_template(名称, t);
    o->set_local_position(位置);
    return o;
}

// A point light on a child: a fire's glow or a lamp.
平台::PointLight* 光(Object* 挂在, Vec3 颜色, float 强度, float 范围, float 闪烁 = 0.0f) {
    auto* l = 挂在->add_component<平台::PointLight>();
    l->color = 平台::Vec4(颜色, 1.0f);
    l->intensity = 强度;
    l->range = 范围;
    l->flicker = 闪烁;
    return l;
}

// A building that takes damage and leaves the registry when destroyed; only the tower attacks.
防御塔脚本* 塔属性(Object* t, 防御塔脚本::可攻击 可攻击类型, float 生命, float 防御, float 攻击) {
    auto* s = t->add_component<防御塔脚本>();
    s->可攻击类型 = 可攻击类型;
    s->最大生命 = 生命;
    s->最大防御 = 防御;
    s->最大攻击 = 攻击;
    s->攻击间隔 = 1.0f;
    return s;
}

Object* 木塔() {
    auto* t = 根("木塔", "建筑物", 层::建筑层);
    盒(t, {1, 3, 1}, {0, 1.5f, 0});
    // The body makes the range child's trigger events reach the script on the root.
    t->add_component<平台::KinematicBody>();
    auto* 发射点 = 标记(t, "发射点", {0, 3.2f, 0});
    触发区(t, "攻击范围", 12.0f, k塔范围听的层);
    模型::添加部件(t, "模型", 模型::木塔网格());
    auto* s = 塔属性(t, 防御塔脚本::可攻击::可以攻击, 150, 2, 6);
    s->发射的点 = 平台::Handle<Object>(发射点);
    s->子弹 = {平台::Handle<Object>(木塔子弹())};
    return t;
}

Object* 木火堆() {
    auto* t = 根("木火堆", "建筑物", 层::建筑层);
    盒(t, {1, 0.5f, 1}, {0, 0.25f, 0});
    t->add_component<火堆>()->销毁时间 = 300.0f;
    触发区(t, "烹饪区域", 3.0f, 层::位(层::玩家层))->add_component<工作台脚本>()->上一次存储数量长度 = 0;
    auto* 火焰 = 模型::添加部件(t, "火焰", 模型::建筑火焰网格(), {0, 0.05f, 0});
    // The glow hangs a little above the flame, so the ground around it is lit from above.
    光(标记(火焰, "火光", {0, 0.75f, 0}), {1.0f, 0.6f, 0.2f}, 2.2f, 8.0f, 0.15f);
    模型::添加部件(t, "模型", 模型::木火堆网格());
    return t;
}

Object* 木墙() {
    auto* t = 根("木墙", "建筑物", 层::建筑层);
    盒(t, {1, 2, 0.3f}, {0, 1, 0});
    模型::添加部件(t, "模型", 模型::木墙网格());
    塔属性(t, 防御塔脚本::可攻击::不能攻击, 200, 3, 0);
    return t;
}

Object* 木宝箱() {
    auto* t = 根("木宝箱", "建筑物", 层::宝箱层);
    盒(t, {1, 0.8f, 0.7f}, {0, 0.4f, 0});
    t->add_component<宝箱>()->容量上限 = 15;
    模型::添加部件(t, "模型", 模型::木宝箱网格());
    return t;
}

Object* 照明塔() {
    auto* t = 根("照明塔", "建筑物", 层::建筑层);
    盒(t, {1, 4, 1}, {0, 2, 0});
    光(标记(t, "灯", {0, 4, 0}), {1.0f, 0.85f, 0.6f}, 1.5f, 15.0f);
    模型::添加部件(t, "模型", 模型::照明塔网格());
    塔属性(t, 防御塔脚本::可攻击::不能攻击, 80, 1, 0);
    return t;
}

Object* 熔炉() {
    auto* t = 根("熔炉", "建筑物", 层::建筑层);
    盒(t, {1.5f, 1.5f, 1.5f}, {0, 0.75f, 0});
    触发区(t, "烹饪区域", 3.0f, 层::位(层::玩家层))->add_component<工作台脚本>()->上一次存储数量长度 = 0;
    光(标记(t, "炉火", {0, 0.5f, 0.9f}), {1.0f, 0.45f, 0.15f}, 1.2f, 6.0f, 0.12f);
    模型::添加部件(t, "模型", 模型::熔炉网格());
    return t;
}

using 阶段 = 种植属性::成熟阶段;
struct 掉落项 {
    const char* 模板;
    float 几率;
    int 最少, 最多;
};

// A crop's attributes: a plant, so towers pass it by, with a drop list per growth stage.
void 作物属性(Object* t, float 生命, std::initializer_list<std::pair<阶段, std::vector<掉落项>>> 表) {
    auto* a = t->add_component<种植属性>();
    a->当前类型 = 所有的属性::类型::植物;
    a->最大生命 = 生命;
    a->当前阶段 = 阶段::幼苗;
    for (const auto& [段, 项们] : 表) {
        种植属性::阶段掉落物数据 数据;
        数据.阶段 = 段;
        for (const auto& 项 : 项们)
            数据.掉落物列表.push_back(
                {平台::Handle<Object>(世界模板::拾取物(项.模板)), 项.几率, 项.最少, 项.最多});
        a->阶段掉落物.push_back(std::move(数据));
    }
}

// Crops are tagged "敌人" (struck, never blocking a placement).
Object* 玉米苗() {
    auto* t = 根("玉米苗", "敌人", 层::作物层);
    盒(t, {0.6f, 1.5f, 0.6f}, {0, 0.75f, 0});
    模型::添加部件(t, "模型", 模型::玉米苗网格());
    // The ears grow and ripen with the crop's stage.
    auto* 外观 = t->add_component<模型::作物外观>();
    for (int i = 0; i < 模型::作物阶段数; ++i)
        外观->阶段网格.push_back(模型::玉米苗阶段网格(i));
    作物属性(t, 10,
             {{阶段::幼苗, {{"掉落_玉米种子", 1.0f, 1, 1}}},
              {阶段::阶段一, {{"掉落_玉米种子", 1.0f, 1, 1}, {"掉落_玉米", 0.5f, 1, 1}}},
              {阶段::阶段二, {{"掉落_玉米种子", 1.0f, 1, 1}, {"掉落_玉米", 1.0f, 1, 2}}},
              {阶段::阶段三, {{"掉落_玉米种子", 1.0f, 1, 2}, {"掉落_玉米", 1.0f, 3, 4}}}});
    return t;
}

Object* 树() {
    auto* t = 根("树", "敌人", 层::作物层);
    auto* c = t->add_component<平台::CapsuleCollider>();
    c->set_radius(0.4f);
    c->set_height(6.0f);
    c->set_center({0, 3, 0});
    模型::添加部件(t, "模型", 模型::树作物网格());
    auto* 外观 = t->add_component<模型::作物外观>();
    for (int i = 0; i < 模型::作物阶段数; ++i)
        外观->阶段网格.push_back(模型::树作物阶段网格(i));
    作物属性(t, 20,
             {{阶段::幼苗, {{"掉落_树苗", 1.0f, 1, 1}}},
              {阶段::阶段一, {{"掉落_木头", 1.0f, 1, 2}}},
              {阶段::阶段二, {{"掉落_木头", 1.0f, 2, 4}, {"掉落_树苗", 0.5f, 1, 1}}},
              {阶段::阶段三,
               {{"掉落_木头", 1.0f, 5, 7},
                {"掉落_橡胶", 0.6f, 1, 2},
                {"掉落_树苗", 1.0f, 1, 2},
                {"掉落_苹果", 0.5f, 1, 3}}}});
    return t;
}

Object* 石头() {
    auto* t = 根("石头", "敌人", 层::作物层);
    盒(t, {1.5f, 1, 1.5f}, {0, 0.5f, 0});
    模型::添加部件(t, "模型", 模型::石头作物网格());
    作物属性(t, 25,
             {{阶段::幼苗, {{"掉落_石头种子", 1.0f, 1, 1}}},
              {阶段::阶段一, {{"掉落_碎石", 1.0f, 1, 2}}},
              {阶段::阶段二, {{"掉落_碎石", 1.0f, 2, 4}, {"掉落_石头种子", 0.5f, 1, 1}}},
              {阶段::阶段三,
               {{"掉落_碎石", 1.0f, 5, 7}, {"掉落_石头种子", 1.0f, 1, 1}, {"掉落_地狱石", 0.2f, 1, 1}}}});
    return t;
}

} // namespace

Object* 木塔子弹() {
    // Made once per engine, like the build templates.
    if (auto* 已有 = 平台::Resources::load("子弹/木塔子弹")) return 已有;
    auto* t = 平台::engine().create_template("木塔子弹");
    auto* 弹 = t->add_component<防御塔子弹>();
    弹->速度 = 15.0f;
    弹->攻击 = 0.0f;
    模型::添加部件(t, "模型", 模型::子弹光球网格(), {0, 0, 0}, {0, 0, 0}, 模型::子弹材质());
    平台::Resources::register_template("子弹/木塔子弹", t);
    return t;
}

std::vector<Object*> 全部() {
    // Made once per engine: Engine::reset drops the templates and the paths with them.
    if (!平台::Resources::load(std::string("建筑/") + k名称[0])) {
        // The crops' drop lists name the pickup templates.
        世界模板::确保已创建();
        Object* 模板[] = {木塔(), 木火堆(), 木墙(), 木宝箱(), 照明塔(), 熔炉(), 玉米苗(), 树(), 石头()};
        for (std::size_t i = 0; i < std::size(模板); ++i)
            平台::Resources::register_template(std::string("建筑/") + k名称[i], 模板[i]);
    }
    std::vector<Object*> 列表;
    for (const char* 名称 : k名称)
        列表.push_back(平台::Resources::load(std::string("建筑/") + 名称));
    return 列表;
}

} // namespace 内容::建筑模板
