// Defence towers in a small scene of their own (real physics, the real tower and bullet templates, a
// pool): target choice by the range volume, homing bullets with constant damage from a reused
// bullet, and walls that cannot attack but still die and leave the registry.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "内容/建筑模板.h"
#include "内容/层.h"
#include "平台/physics/CapsuleCollider.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/脚本优化/对象池.h"
#include "脚本/防御塔子弹.h"
#include "脚本/防御塔脚本.h"

namespace {

using 平台::Object;
using 平台::Vec3;

// A creature stand-in: an attribute holder of kind 生物 that notes every hit and goes at 0 health.
class 测试靶 : public 平台::Behaviour<测试靶, 所有的属性> {
  public:
    std::vector<float> 伤害;
    void 受伤(float 受伤) override {
        伤害.push_back(受伤);
        生命值 -= 受伤;
        if (生命值 <= 0.0f && 标记死亡()) 平台::engine().destroy(&object());
    }
};

class 防御塔测试 : public 测试::EngineTest {
  protected:
    void 建场景(int 子弹数量 = 1) {
        load("塔", [this, 子弹数量] {
            auto& e = 平台::engine();
            auto* 池 = e.create("对象池")->add_component<对象池>();
            池->所有池配置.push_back({平台::Handle<Object>(内容::建筑模板::木塔子弹()), 子弹数量});
            e.create("建筑物管理器")->add_component<建筑物管理器>();
            for (auto* t : 内容::建筑模板::全部())
                模板表[t->name()] = t;
        });
        // The registry's new-game start empties its list: buildings come after it.
        step();
    }
    // A building of the template at the point, with its registry record as build mode makes it.
    Object* 建(const std::string& 名称, Vec3 位置) {
        auto* o = engine().instantiate(模板表.at(名称), 位置, 平台::Quat(1, 0, 0, 0));
        建筑物管理器::单列->建筑物数据.emplace_back(位置, o->name(), "id-" + 名称, 300.0f, o);
        return o;
    }
    测试靶* 靶(Vec3 位置, float 生命 = 1000, float 防御 = 0, 所有的属性::类型 类型 = 所有的属性::类型::生物) {
        auto* o = engine().create("靶");
        o->set_tag("敌人");
        o->set_position(位置);
        auto* c = o->add_component<平台::CapsuleCollider>();
        c->set_radius(0.5f);
        c->set_height(2.0f);
        c->set_center({0, 1, 0});
        auto* a = o->add_component<测试靶>();
        a->最大生命 = 生命;
        a->最大防御 = 防御;
        a->当前类型 = 类型;
        return a;
    }
    // The bullets in the world and idle in the pool.
    std::size_t 子弹对象数() {
        std::size_t n = 对象池::单列->空闲数量(内容::建筑模板::木塔子弹());
        for (auto* b : engine().find_components<防御塔子弹>())
            n += b->object().name() == "木塔子弹(Clone)";
        return n;
    }
    std::map<std::string, Object*> 模板表;
};

TEST_F(防御塔测试, 打最近的敌人直到它死去再换下一个) {
    建场景(3);
    auto* 塔 = 建("木塔", {0, 0, 0})->get_component<防御塔脚本>();
    auto* 近 = 靶({5, 0, 0}, 20);
    auto* 远 = 靶({0, 0, 8}, 1000);
    auto 远柄 = 远->self();
    step(3);
    EXPECT_EQ(塔->攻击, 6.0f) << "the tower's start fills its attack from the maximum";
    EXPECT_EQ(塔->目标(), &近->object());
    step_seconds(5.0);
    // 20 health at 6 a hit: four hits, then the next choice is the far one.
    EXPECT_FALSE(近->self());
    EXPECT_EQ(塔->目标(), &远->object());
    step_seconds(2.0);
    ASSERT_TRUE(远柄);
    EXPECT_GE(远->伤害.size(), 1u);
    for (float d : 远->伤害)
        EXPECT_EQ(d, 6.0f);
}

TEST_F(防御塔测试, 离开范围的目标仍被追打而失活的目标离开列表) {
    建场景();
    auto* 塔 = 建("木塔", {0, 0, 0})->get_component<防御塔脚本>();
    auto* 甲 = 靶({6, 0, 0});
    step(3);
    ASSERT_EQ(塔->目标(), &甲->object());
    甲->object().set_position({30, 0, 0});
    step_seconds(4.0);
    EXPECT_EQ(塔->目标(), &甲->object()) << "no enemy stays in the volume: the last target is kept";
    EXPECT_GE(甲->伤害.size(), 2u);
    // Another enemy in the volume makes a new choice; the inactive one leaves the list.
    甲->object().set_active(false);
    auto* 乙 = 靶({0, 0, 9});
    step(3);
    EXPECT_EQ(塔->目标(), &乙->object());
    EXPECT_EQ(塔->敌人数量(), 1u);
}

// The range listens to the layers creatures live on, not to the scenery: an enemy on the creature
// layer is aimed at, one on the crop layer never reaches the tower at all.
TEST_F(防御塔测试, 范围只听生物所在的层) {
    建场景();
    auto* 塔 = 建("木塔", {0, 0, 0})->get_component<防御塔脚本>();
    auto* 作物 = 靶({3, 0, 0});
    作物->object().set_layer(内容::层::作物层);
    step_seconds(0.5);
    EXPECT_EQ(塔->目标(), nullptr);
    EXPECT_EQ(塔->敌人数量(), 0u);
    auto* 生物 = 靶({6, 0, 0});
    生物->object().set_layer(内容::层::生物层);
    step(3);
    EXPECT_EQ(塔->目标(), &生物->object());
    EXPECT_EQ(塔->敌人数量(), 1u);
}

TEST_F(防御塔测试, 植物不是目标) {
    建场景();
    auto* 塔 = 建("木塔", {0, 0, 0})->get_component<防御塔脚本>();
    靶({4, 0, 0}, 100, 0, 所有的属性::类型::植物);
    step_seconds(2.0);
    EXPECT_EQ(塔->目标(), nullptr);
    EXPECT_EQ(子弹对象数(), 1u) << "only the pool's idle bullet";
    EXPECT_TRUE(logged("不是敌人"));
}

TEST_F(防御塔测试, 一颗子弹复用五十次伤害不变) {
    建场景(1);
    auto* 塔 = 建("木塔", {0, 0, 0})->get_component<防御塔脚本>();
    auto* 甲 = 靶({0, 0, 6}, 100000, 1);
    step_seconds(50.5);
    ASSERT_GE(甲->伤害.size(), 50u);
    for (float d : 甲->伤害)
        ASSERT_EQ(d, 5.0f) << "attack 0 + 6 of the tower, less defence 1";
    EXPECT_EQ(子弹对象数(), 1u) << "one bullet, handed out again and again";
    EXPECT_EQ(塔->目标(), &甲->object());
}

TEST_F(防御塔测试, 防御高于攻击时每发仍有半点伤害) {
    建场景();
    建("木塔", {0, 0, 0});
    auto* 甲 = 靶({4, 0, 0}, 1000, 50);
    step_seconds(4.5);
    ASSERT_GE(甲->伤害.size(), 3u);
    for (float d : 甲->伤害)
        EXPECT_EQ(d, 0.5f);
}

TEST_F(防御塔测试, 每秒一发而暂停时不发) {
    建场景(3);
    建("木塔", {0, 0, 0});
    auto* 甲 = 靶({3, 0, 0});
    // The clock starts at 0 with the engine, and so does the last shot: the first comes at 1 s.
    step_seconds(5.5);
    const auto 次数 = 甲->伤害.size();
    EXPECT_EQ(次数, 5u);
    平台::Time::set_scale(0.0f);
    step_seconds(5.0);
    EXPECT_EQ(甲->伤害.size(), 次数);
    平台::Time::set_scale(1.0f);
}

TEST_F(防御塔测试, 目标在子弹飞行中消失时子弹回池且不伤人) {
    建场景(1);
    建("木塔", {0, 0, 0});
    auto* 甲 = 靶({0, 0, 11});
    // The first shot flies for well over a frame (11 units at 15 per second).
    const auto* 模板 = 内容::建筑模板::木塔子弹();
    for (int i = 0; i < 120 && 对象池::单列->空闲数量(模板) == 1; ++i)
        step();
    ASSERT_EQ(对象池::单列->空闲数量(模板), 0u) << "the bullet is on its way";
    engine().destroy(&甲->object());
    step(2);
    EXPECT_EQ(对象池::单列->空闲数量(模板), 1u);
    EXPECT_TRUE(甲->伤害.empty());
}

TEST_F(防御塔测试, 墙和照明塔不攻击但会被摧毁并离开登记) {
    建场景();
    auto* 墙 = 建("木墙", {3, 0, 0});
    auto* 灯塔 = 建("照明塔", {-3, 0, 0});
    建("木塔", {0, 0, 10});
    靶({3, 0, 2});
    step_seconds(1.0);
    auto* 墙属性 = 墙->get_component<防御塔脚本>();
    EXPECT_EQ(墙属性->目标(), nullptr);
    EXPECT_EQ(墙属性->敌人数量(), 0u);
    EXPECT_EQ(墙属性->生命值, 200.0f);
    EXPECT_EQ(灯塔->get_component<防御塔脚本>()->生命值, 80.0f);
    ASSERT_EQ(建筑物管理器::单列->建筑物数据.size(), 3u);
    墙属性->受伤(150);
    EXPECT_EQ(建筑物管理器::单列->建筑物数据.size(), 3u);
    墙属性->受伤(60);
    墙属性->受伤(60); // dies once
    auto& 数据 = 建筑物管理器::单列->建筑物数据;
    ASSERT_EQ(数据.size(), 2u);
    EXPECT_EQ(数据[0].建筑物类型, "照明塔(Clone)");
    EXPECT_EQ(数据[1].建筑物类型, "木塔(Clone)");
    step();
    EXPECT_EQ(engine().find_by_name("木墙(Clone)"), nullptr);
}

} // namespace
