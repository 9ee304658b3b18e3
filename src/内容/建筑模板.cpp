#include "内容/建筑模板.h"

#include <string>

#include "内容/层.h"
#include "内容/模型/建筑火焰网格.h"
#include "内容/模型/建筑网格.h"
#include "内容/模型/模型工具.h"
#include "内容/模型/自然网格.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/KinematicBody.h"
#include "平台/physics/SphereCollider.h"
#include "工作台脚本.h"
#include "背包脚本/宝箱.h"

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

// A trigger volume on a child with no tag (a tower's range, a cooking zone).
Object* 触发区(Object* t, const char* 名称, float 半径) {
    auto* 区 = 平台::engine().create_template(名称, t);
    区->set_layer(层::触发器层);
    auto* c = 区->add_component<平台::SphereCollider>();
    c->set_radius(半径);
    c->set_trigger(true);
    return 区;
}

// An empty marker child at a local point (the muzzle, where a light would hang).
Object* 标记(Object* t, const char* 名称, Vec3 位置) {
    auto* o = 平台::engine().create_template(名称, t);
    o->set_local_position(位置);
    return o;
}

Object* 木塔() {
    auto* t = 根("木塔", "建筑物", 层::建筑层);
    盒(t, {1, 3, 1}, {0, 1.5f, 0});
    t->add_component<平台::KinematicBody>();
    // The tower's script (防御塔脚本) joins the root with the towers.
    标记(t, "发射点", {0, 3.2f, 0});
    触发区(t, "攻击范围", 12.0f);
    模型::添加部件(t, "模型", 模型::木塔网格());
    return t;
}

Object* 木火堆() {
    auto* t = 根("木火堆", "建筑物", 层::建筑层);
    盒(t, {1, 0.5f, 1}, {0, 0.25f, 0});
    // The campfire (火堆) joins the root with the campfires.
    触发区(t, "烹饪区域", 3.0f)->add_component<工作台脚本>()->上一次存储数量长度 = 0;
    模型::添加部件(t, "火焰", 模型::建筑火焰网格(), {0, 0.05f, 0});
    模型::添加部件(t, "模型", 模型::木火堆网格());
    return t;
}

Object* 木墙() {
    auto* t = 根("木墙", "建筑物", 层::建筑层);
    盒(t, {1, 2, 0.3f}, {0, 1, 0});
    模型::添加部件(t, "模型", 模型::木墙网格());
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
    标记(t, "灯", {0, 4, 0});
    模型::添加部件(t, "模型", 模型::照明塔网格());
    return t;
}

Object* 熔炉() {
    auto* t = 根("熔炉", "建筑物", 层::建筑层);
    盒(t, {1.5f, 1.5f, 1.5f}, {0, 0.75f, 0});
    触发区(t, "烹饪区域", 3.0f)->add_component<工作台脚本>()->上一次存储数量长度 = 0;
    标记(t, "炉火", {0, 0.3f, 0.7f});
    模型::添加部件(t, "模型", 模型::熔炉网格());
    return t;
}

// Crops are tagged "敌人" (struck, never blocking a placement); their attributes (种植属性) join
// the roots with planting.
Object* 玉米苗() {
    auto* t = 根("玉米苗", "敌人", 层::作物层);
    盒(t, {0.6f, 1.5f, 0.6f}, {0, 0.75f, 0});
    模型::添加部件(t, "模型", 模型::玉米苗网格());
    return t;
}

Object* 树() {
    auto* t = 根("树", "敌人", 层::作物层);
    auto* c = t->add_component<平台::CapsuleCollider>();
    c->set_radius(0.4f);
    c->set_height(6.0f);
    c->set_center({0, 3, 0});
    模型::添加部件(t, "模型", 模型::树作物网格());
    return t;
}

Object* 石头() {
    auto* t = 根("石头", "敌人", 层::作物层);
    盒(t, {1.5f, 1, 1.5f}, {0, 0.5f, 0});
    模型::添加部件(t, "模型", 模型::石头作物网格());
    return t;
}

} // namespace

std::vector<Object*> 全部() {
    // Made once per engine: Engine::reset drops the templates and the paths with them.
    if (!平台::Resources::load(std::string("建筑/") + k名称[0])) {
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
