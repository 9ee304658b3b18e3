/*
 * Checks how an attribute holder starts, takes damage and dies, and which holders the range query
 * returns. A small subclass supplies the damage rule, and the fixture sets it up while the scene
 * loads, then steps one frame so that the maxima have become the current values before a test
 * looks at them. The range test builds its own scene, since it needs several objects that differ
 * in tag, colliders and distance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "平台/physics/BoxCollider.h"
#include "平台/physics/SphereCollider.h"
#include "support/游戏/测试工具.h"
#include "脚本/属性/所有的属性.h"

namespace {

// A holder that dies inside 受伤, as trees, creatures, crops and towers do.
class 测试持有者 : public 平台::Behaviour<测试持有者, 所有的属性> {
  public:
    int 死亡次数 = 0;
    void 受伤(float 伤害) override {
        if (是否已死亡()) return;
        生命值 -= 伤害;
        // The damage is subtracted before this check, so 10 health hit for 25 ends at -15.
        if (生命值 <= 0 && 标记死亡()) ++死亡次数;
    }
};

class 属性测试 : public 测试::EngineTest {
  protected:
    // 设置 runs inside the load callback, before the first frame, because the current values are
    // taken from the maxima there.
    测试持有者* 建(std::function<void(测试持有者&)> 设置) {
        测试持有者* h = nullptr;
        load("属性", [&] {
            h = engine().create("树")->add_component<测试持有者>();
            设置(*h);
        });
        step();
        return h;
    }
};

TEST_F(属性测试, 开始时当前值取最大值而类型保持) {
    auto* h = 建([](测试持有者& a) {
        a.最大攻击 = 3;
        a.最大防御 = 2;
        a.最大生命 = 30;
        a.最大饥饿值 = 10;
        a.最大移动 = 4;
        // This must be overwritten by the maximum of 3, which shows that the start replaces a
        // value already set.
        a.攻击 = 99;
        a.当前类型 = 所有的属性::类型::植物;
    });
    EXPECT_FLOAT_EQ(h->攻击, 3);
    EXPECT_FLOAT_EQ(h->防御, 2);
    EXPECT_FLOAT_EQ(h->生命值, 30);
    EXPECT_FLOAT_EQ(h->饥饿值, 10);
    EXPECT_FLOAT_EQ(h->移动速度, 4);
    EXPECT_EQ(h->当前类型, 所有的属性::类型::植物);
}

TEST_F(属性测试, 未设置的持有者是零值生物且第一次伤害致死) {
    auto* h = 建([](测试持有者&) {});
    EXPECT_EQ(h->当前类型, 所有的属性::类型::生物);
    EXPECT_FLOAT_EQ(h->生命值, 0);
    // Zero health alone doesn't count as dead; the holder dies when this blow takes it to -0.5.
    h->受伤(0.5f);
    EXPECT_EQ(h->死亡次数, 1);
}

TEST_F(属性测试, 同一帧两次致命伤只死一次且不夹住负值) {
    auto* h = 建([](测试持有者& a) { a.最大生命 = 10; });
    h->受伤(25);
    EXPECT_FLOAT_EQ(h->生命值, -15) << "受伤 does not clamp";
    h->受伤(25);
    EXPECT_EQ(h->死亡次数, 1);
    EXPECT_TRUE(h->是否已死亡());
    EXPECT_FLOAT_EQ(h->生命值, -15) << "a dead holder takes no more damage";
}

TEST_F(属性测试, 范围内的敌人只算带敌人标签的持有者且每个碰撞体一次) {
    struct 靶 {
        const char* 名称;
        平台::Vec3 位置;
        bool 敌人标签, 有持有者;
        int 碰撞体, 期望次数;
    };
    const 靶 表[] = {
        {"近处的树", {1, 0, 0}, true, true, 1, 1},  {"两个碰撞体的鹿", {-1, 0, 0}, true, true, 2, 2},
        {"没有标签", {0, 0, 1}, false, true, 1, 0}, {"没有持有者", {0, 0, -1}, true, false, 1, 0},
        {"远处的树", {5, 0, 0}, true, true, 1, 0},
    };
    std::vector<测试持有者*> 持有者(std::size(表), nullptr);
    load("范围", [&] {
        for (std::size_t i = 0; i < std::size(表); ++i) {
            auto* o = engine().create(表[i].名称);
            o->set_position(表[i].位置);
            if (表[i].敌人标签) o->set_tag("敌人");
            o->add_component<平台::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
            if (表[i].碰撞体 > 1) o->add_component<平台::SphereCollider>()->set_radius(0.3f);
            if (表[i].有持有者) 持有者[i] = o->add_component<测试持有者>();
        }
    });
    step();
    const auto 结果 = 所有的属性::范围内的敌人({0, 0, 0}, 2.0f);
    for (std::size_t i = 0; i < std::size(表); ++i) {
        SCOPED_TRACE(表[i].名称);
        // For the object without a holder this counts null pointers, so 0 shows that its tagged
        // collider added no empty entry.
        const auto 次数 = std::count(结果.begin(), 结果.end(), static_cast<所有的属性*>(持有者[i]));
        EXPECT_EQ(次数, 持有者[i] ? 表[i].期望次数 : 0);
    }
    // One entry for the tree and two for the deer make 3; the total also catches entries that
    // belong to none of the rows.
    EXPECT_EQ(结果.size(), 3u);
}

} // namespace
