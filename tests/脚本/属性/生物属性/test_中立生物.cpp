// Creature attributes: the leave timer with and without a main camera, death with its drops,
// reward, counter and toast, and an end that happens once.
#include <gtest/gtest.h>

#include "平台/Format.h"
#include "平台/Preferences.h"
#include "执行顺序.h"
#include "support/游戏/生物测试场景.h"

namespace {

using 平台::Vec3;
using 类型 = 中立生物::生物类型;

class 中立生物测试 : public 测试::生物测试 {
  protected:
    void SetUp() override {
        生物测试::SetUp();
        构建();
        // Starting at 5 keeps both counters clear of the floor at 0, so a single decrease shows.
        链接().中立生物当前数量 = 5;
        链接().主动生物当前数量 = 5;
    }
    // Active toast texts under the hub's display parent.
    std::vector<std::string> 提示() {
        std::vector<std::string> 列表;
        // Children that are switched off are skipped, so only toasts on display count. The tests
        // read the last entry as the newest.
        for (auto& c : 链接().对象池的显示父级->children())
            if (c->active_self())
                if (auto* t = c->get_component<平台::Text>()) 列表.push_back(t->text());
        return 列表;
    }
    // An object marked for destruction already counts as gone, so a test can check right after a
    // blow, without a step.
    static bool 还在(const 平台::Handle<中立生物>& s) { return s && !s->object().marked_for_destruction(); }
};

// Hits its target in the same frame in which the target has just left the world.
class 补刀 : public 平台::Behaviour<补刀> {
  public:
    平台::Handle<中立生物> 目标;
    bool 打过 = false;
    // Comes after hooks of the default priority, in time to catch a target that left earlier in
    // the same frame.
    int execution_priority() const override { return 执行顺序::默认 + 10; }
    void on_frame() override {
        // 是否已死亡 also turns true for a creature that leaves. Acting once, in that very frame,
        // matters because the handle is empty after the object is destroyed.
        if (打过 || !目标 || !目标->是否已死亡()) return;
        目标->受伤(100.0f);
        目标->死亡();
        打过 = true;
    }
};

TEST_F(中立生物测试, 离开视野计时) {
    struct 例 {
        const char* 名;
        Vec3 位置;
        bool 在视野内;
    };
    // The camera stands at (0, 4, −10) looking at the origin.
    const 例 表[] = {
        {"in front", {0, 0, 3}, true},
        {"far to the side", {60, 0, 0}, false},
        {"high above", {0, 80, 0}, false},
        // Depth is not tested: straight behind the camera projects into the frame.
        {"behind the camera", {0, 5, -25}, true},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.名);
        平台::Handle<中立生物> s(单纯生物(类型::被动, false, e.位置));
        step(); // started
        step_seconds(2.5);
        ASSERT_TRUE(还在(s));
        if (e.在视野内) {
            EXPECT_EQ(s->已离开视野时间(), 0.0f);
            step_seconds(10);
            EXPECT_TRUE(还在(s));
            // A creature in view never leaves by itself, so it is removed before the next row.
            平台::engine().destroy(&s->object());
            step();
            continue;
        }
        EXPECT_NEAR(s->已离开视野时间(), 2.5f, 0.05f);
        // Back in view before 3 s: the timer starts again.
        s->object().set_position({0, 0, 3});
        step();
        EXPECT_EQ(s->已离开视野时间(), 0.0f);
        s->object().set_position(e.位置);
        // The timer restarted from 0: 2.9 s is still short of the limit and 3.1 s is past it.
        // Without the restart it would have reached 2.5 + 2.9 = 5.4 s and the creature would be
        // gone here.
        step_seconds(2.9);
        EXPECT_TRUE(还在(s));
        step_seconds(0.2);
        EXPECT_FALSE(还在(s)) << "gone after 3 s out of view";
        step();
    }
    EXPECT_EQ(世界里的掉落物(), 0) << "leaving drops nothing";
    EXPECT_TRUE(提示().empty()) << "and rewards nothing";
}

TEST_F(中立生物测试, 没有主摄像机时生物从不离开) {
    // The main camera is found by its tag, so changing the tag leaves the scene without one. The
    // creature stands where the test above sees it leave after 3 s.
    摄像机->set_tag("Untagged");
    平台::Handle<中立生物> s(单纯生物(类型::被动, false, {60, 0, 0}));
    step_seconds(10);
    EXPECT_TRUE(还在(s));
    EXPECT_EQ(s->已离开视野时间(), 0.0f);
    EXPECT_EQ(链接().中立生物当前数量, 5);
}

TEST_F(中立生物测试, 死亡和离开按种类改变计数器) {
    struct 例 {
        const char* 名;
        类型 种类;
        bool boss;
        // Expected changes from 5. Timid creatures and bosses belong to neither counter, whichever
        // way they end.
        int 中立变化, 主动变化;
    };
    const 例 表[] = {
        {"hostile", 类型::主动, false, 0, -1},    {"neutral", 类型::被动, false, -1, 0},
        {"timid", 类型::胆小, false, 0, 0},       {"hostile boss", 类型::主动, true, 0, 0},
        {"neutral boss", 类型::被动, true, 0, 0},
    };
    for (const auto& e : 表) {
        for (bool 死亡 : {true, false}) {
            SCOPED_TRACE(std::string(e.名) + (死亡 ? " dies" : " leaves"));
            链接().中立生物当前数量 = 5;
            链接().主动生物当前数量 = 5;
            平台::Handle<中立生物> s(单纯生物(e.种类, e.boss, 死亡 ? Vec3(0, 0, 3) : Vec3(60, 0, 0)));
            // Shortened from 3 s so that 1.2 s is enough for the leaving case. The dying one
            // stands in view, where this timer does not run.
            s->最大离开时间 = 1.0f;
            step();
            if (死亡) s->受伤(100.0f);
            step_seconds(1.2);
            EXPECT_FALSE(还在(s));
            EXPECT_EQ(链接().中立生物当前数量, 5 + e.中立变化);
            EXPECT_EQ(链接().主动生物当前数量, 5 + e.主动变化);
        }
    }
    // No counter goes below 0.
    链接().中立生物当前数量 = 0;
    链接().主动生物当前数量 = 0;
    单纯生物(类型::被动)->受伤(100.0f);
    单纯生物(类型::主动)->受伤(100.0f);
    step();
    EXPECT_EQ(链接().中立生物当前数量, 0);
    EXPECT_EQ(链接().主动生物当前数量, 0);
}

TEST_F(中立生物测试, 死亡奖励按种类并以两位小数提示) {
    struct 例 {
        类型 种类;
        float 下限, 上限;
    };
    const 例 表[] = {{类型::主动, 0.05f, 0.06f}, {类型::被动, 0.05f, 0.07f}, {类型::胆小, 0.01f, 0.03f}};
    step();
    for (const auto& e : 表) {
        // The reward is random, so each kind is drawn five times against its range.
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(static_cast<int>(e.种类));
            平台::Handle<中立生物> s(单纯生物(e.种类));
            step();
            const float 之前 = 玩家属性组件->属性点;
            s->受伤(4.0f);
            EXPECT_TRUE(还在(s)) << "still 6 of 10";
            s->受伤(6.0f);
            EXPECT_FALSE(还在(s)) << "health 0 is death";
            // The dead creature can still be read here, because its object is only marked until
            // the next step.
            const float r = s->最后奖励();
            EXPECT_GE(r, e.下限);
            EXPECT_LE(r, e.上限);
            EXPECT_FLOAT_EQ(玩家属性组件->属性点, 之前 + r);
            auto 文本 = 提示();
            ASSERT_FALSE(文本.empty());
            EXPECT_EQ(文本.back(), "获得 <color=red>" + 平台::fixed(r, 2) + "</color> *1");
            step();
        }
    }

    // The reward drawn as 0.0583 shows as 0.06, 0.0549 as 0.05: no drops, so the draws are the
    // three offsets of the drop point and the reward.
    for (auto [奖励, 显示] : {std::pair{0.0583f, "0.06"}, std::pair{0.0549f, "0.05"}}) {
        平台::Handle<中立生物> s(单纯生物(类型::被动));
        s->掉落物列表.clear();
        step();
        // Turns the wanted reward back into a raw draw. For 0.0583 the share of the range is
        // 0.0083 / 0.02 = 0.415; this is scaled to the generator's steps, rounded by the 0.5 and
        // shifted into the high bits.
        const auto k = static_cast<std::uint32_t>((奖励 - 0.05f) / 0.02f * 平台::Random::kFloatSteps + 0.5f);
        // Injected after the step, so that nothing drawn during that frame uses up the four
        // values.
        平台::Random::inject_raw_for_tests({0, 0, 0, k << 8});
        s->受伤(100.0f);
        EXPECT_NEAR(s->最后奖励(), 奖励, 1e-6f);
        EXPECT_EQ(提示().back(), std::string("获得 <color=red>") + 显示 + "</color> *1");
        step();
    }
}

TEST_F(中立生物测试, 掉落物落在生物身边) {
    平台::Handle<中立生物> s(单纯生物(类型::被动, false, {2, 0, 3}));
    s->掉落物列表 = {掉(1.0f, 2, 3), 掉(0.0f, 5, 5, "掉落_货币"), 掉(1.0f, 1, 1, "掉落_货币")};
    step();
    s->受伤(100.0f);
    std::vector<平台::Object*> 掉落;
    for (auto* d : engine().find_components<物品交互>())
        if (d->object().active_in_hierarchy()) 掉落.push_back(&d->object());
    // The first entry gives 2 or 3 objects and the last gives 1, so 3 or 4 in all. The entry with
    // chance 0 would add 5 more.
    ASSERT_GE(掉落.size(), 3u);
    EXPECT_LE(掉落.size(), 4u) << "chance 0 drops nothing";
    const Vec3 点 = 掉落.front()->position();
    for (auto* d : 掉落) {
        EXPECT_EQ(d->position(), 点) << "one drop point";
        EXPECT_EQ(d->rotation(), 平台::Quat(1, 0, 0, 0));
    }
    EXPECT_LE(std::abs(点.x - 2), 0.5f);
    EXPECT_LE(std::abs(点.z - 3), 0.5f);
    EXPECT_NEAR(点.y, 0.2f, 1e-3f) << "laid on the ground below the scatter point";
}

TEST_F(中立生物测试, 同一帧的多次致命伤害只死一次) {
    平台::Handle<中立生物> s(单纯生物(类型::被动));
    step();
    const float 之前 = 玩家属性组件->属性点;
    s->受伤(100.0f);
    s->受伤(100.0f);
    s->死亡();
    EXPECT_EQ(世界里的掉落物(), 2) << "one drop roll";
    EXPECT_FLOAT_EQ(玩家属性组件->属性点, 之前 + s->最后奖励());
    EXPECT_EQ(链接().中立生物当前数量, 4);
    EXPECT_EQ(提示().size(), 1u);
    step();

    // A creature leaving in this frame does not also die.
    平台::Handle<中立生物> 走(单纯生物(类型::被动, false, {60, 0, 0}));
    // The limit of 0.5 s falls inside the 0.6 s stepped below, so the creature leaves while 补刀 is
    // watching it.
    走->最大离开时间 = 0.5f;
    auto* 刀 = engine().create("补刀")->add_component<补刀>();
    刀->目标 = 走;
    step_seconds(0.6);
    ASSERT_TRUE(刀->打过) << "hit in the frame it left";
    EXPECT_FALSE(还在(走));
    EXPECT_EQ(世界里的掉落物(), 2);
    // 5 less the one killed and the one that left. The second end adds no drops and no toast.
    EXPECT_EQ(链接().中立生物当前数量, 3);
    EXPECT_EQ(提示().size(), 1u);
}

TEST_F(中立生物测试, 击败BOSS立即保存而没有玩家时不给属性点) {
    平台::Preferences::set_string("是否击败", "没有");
    // 没有 is saved first, so 击败了 in the file can only come from the boss's death. The file is read
    // before any further step.
    ASSERT_TRUE(平台::Preferences::save());
    平台::Handle<中立生物> boss(单纯生物(类型::主动, true));
    step();
    boss->受伤(100.0f);
    EXPECT_EQ(平台::Preferences::get_string("是否击败"), "击败了");
    // On disk at once, not only at the end of the frame.
    auto 文件 = 平台::Json::parse(测试::读文件(平台::Preferences::file_path()));
    EXPECT_EQ(文件["string"]["是否击败"], "击败了");
    step();

    平台::engine().destroy(玩家对象);
    step();
    平台::Handle<中立生物> s(单纯生物(类型::主动));
    step();
    s->受伤(100.0f);
    EXPECT_FALSE(还在(s));
    // Two drops from the boss and two from this creature. The boss did not touch the hostile
    // counter, so that falls only from 5 to 4.
    EXPECT_EQ(世界里的掉落物(), 4) << "the drops still come";
    EXPECT_EQ(链接().主动生物当前数量, 4);
    EXPECT_EQ(提示().size(), 2u);
}

} // namespace
