// Creature behaviour on a real navigation mesh with the real templates and their animation
// controllers: the neutral patrol, its turn once hurt, the chase and the blow at the clip's hit
// moment; the hostile chase with its blow on arrival and at every further hit moment, at players
// and at the buildings it can damage.
#include <gtest/gtest.h>

#include "内容/建筑模板.h"
#include "support/游戏/生物测试场景.h"

namespace {

using 平台::Object;
using 平台::Vec3;
using 状态 = 中立生物控制器::状态;

class 生物行为测试 : public 测试::生物测试 {
  protected:
    void SetUp() override {
        生物测试::SetUp();
        构建();
    }
    template <class T> T* 组件(Object* o) { return o->get_component<T>(); }
    平台::Animator* 动画(Object* o) { return 组件<平台::Animator>(o); }
    平台::NavAgent* 代理(Object* o) { return 组件<平台::NavAgent>(o); }
    中立生物* 属性(Object* o) { return 组件<中立生物>(o); }
    float 距离(Object* a, Object* b) { return glm::length(a->position() - b->position()); }
    // Creature sounds played so far: each logs its end once its clip (0.4 s) has played.
    int 生物叫声() { return log_count("音效播放完毕"); }
    // Steps until the condition holds (at most the given seconds); false when it never did.
    template <class F> bool 直到(F 条件, double 秒) {
        for (int i = 0; i < static_cast<int>(秒 * 60); ++i) {
            if (条件()) return true;
            step();
        }
        return 条件();
    }
    // The target's health as a neutral creature's blow would leave it.
    float 生命() const { return 玩家属性组件->生命值; }
};

// ---------------------------------------------------------------------------------------------
// Neutral

TEST_F(生物行为测试, 未受伤的中立生物在玩家身边也只巡逻) {
    玩家对象->set_position({5, 0, 6});
    auto* 鹿 = 生成("鹿", {5, 0, 5});
    auto* 控制 = 组件<中立生物控制器>(鹿);
    step();
    EXPECT_FLOAT_EQ(属性(鹿)->最大移动, 3.5f) << "the agent's speed on start";
    EXPECT_EQ(属性(鹿)->生命值, 30.0f);
    ASSERT_TRUE(代理(鹿)->has_destination());
    const Vec3 起点 = 鹿->position();
    const Vec3 终点 = 代理(鹿)->destination();
    EXPECT_LE(std::abs(终点.x - 起点.x), 15.0f + 5.0f);
    EXPECT_LE(std::abs(终点.z - 起点.z), 15.0f + 5.0f);
    step();
    EXPECT_EQ(控制->当前状态, 状态::巡逻);
    EXPECT_FALSE(控制->目标);
    EXPECT_FLOAT_EQ(代理(鹿)->speed(), 3.0f) << "patrol walks at 3";

    // Walking: bool 移动 on; arrived: off, and it rests 3 s (the template's) before the next point.
    const bool 远 = glm::length(终点 - 起点) > 1.0f;
    if (远) {
        EXPECT_TRUE(直到([&] { return 动画(鹿)->get_bool("移动"); }, 1));
    }
    ASSERT_TRUE(直到([&] { return !代理(鹿)->path_pending() && 代理(鹿)->remaining_distance() < 0.5f; }, 20));
    step(2);
    EXPECT_FALSE(动画(鹿)->get_bool("移动"));
    EXPECT_FALSE(动画(鹿)->get_bool("追击"));
    EXPECT_LT(glm::length(鹿->position() - 终点), 1.0f);
    const float 休息 = 控制->休息时间;
    EXPECT_GT(休息, 0.0f);
    EXPECT_LE(休息, 3.0f);
    step_seconds(1);
    EXPECT_NEAR(控制->休息时间, 休息 - 1.0f, 0.05f);
    EXPECT_EQ(代理(鹿)->destination(), 终点);
    ASSERT_TRUE(直到([&] { return 代理(鹿)->destination() != 终点; }, 3));
    EXPECT_GE(控制->休息时间, 3.0f);
    EXPECT_LT(控制->休息时间, 8.0f);
    EXPECT_FALSE(控制->目标) << "never seeks the player by itself";
    EXPECT_EQ(玩家属性组件->生命值, 100.0f);
}

TEST_F(生物行为测试, 网格之外的生物开始时不卡住并在休息后再抽点) {
    auto* 鹿 = 生成("鹿", {200, 0, 200});
    auto* 控制 = 组件<中立生物控制器>(鹿);
    step();
    EXPECT_TRUE(控制->started()) << "its start returned";
    EXPECT_TRUE(logged("生物附近没有导航网格，暂不巡逻"));
    EXPECT_FALSE(代理(鹿)->has_destination());
    EXPECT_EQ(控制->休息时间, 3.0f - 1.0f / 60) << "it rests at once: no path, nothing left to walk";
    ASSERT_TRUE(直到([&] { return 控制->休息时间 > 2.99f; }, 4)) << "the rest ran out and was drawn anew";
    EXPECT_GE(控制->休息时间, 3.0f);
    EXPECT_LT(控制->休息时间, 8.0f);
    EXPECT_FALSE(代理(鹿)->has_destination());
    EXPECT_EQ(鹿->position(), Vec3(200, 0, 200));
}

TEST_F(生物行为测试, 受伤后追击玩家并转向更近的建筑) {
    auto* 野猪 = 生成("野猪", {12, 0, 0});
    auto* 控制 = 组件<中立生物控制器>(野猪);
    step(2);
    属性(野猪)->受伤(1.0f);
    step();
    ASSERT_TRUE(控制->目标);
    EXPECT_EQ(控制->目标.get(), 玩家对象);
    EXPECT_EQ(控制->当前状态, 状态::追击);
    step();
    EXPECT_TRUE(动画(野猪)->get_bool("追击"));
    EXPECT_FALSE(动画(野猪)->get_bool("移动"));
    EXPECT_FLOAT_EQ(属性(野猪)->移动速度, 代理(野猪)->speed());
    EXPECT_NEAR(glm::length(代理(野猪)->destination() - 玩家对象->position()), 0.0f, 0.3f);

    auto* 墙 = 建筑(野猪->position() + Vec3(0, 0, 4), false);
    step();
    EXPECT_EQ(控制->目标.get(), 墙) << "the nearest of players and buildings";
    ASSERT_TRUE(直到([&] { return 控制->当前状态 == 状态::攻击; }, 5));
    EXPECT_LE(距离(野猪, 墙), 2.0f);
    EXPECT_TRUE(代理(野猪)->stopped());
    // A building without attributes is struck like any target and dodges every blow.
    ASSERT_TRUE(直到([&] { return logged("玩家躲避"); }, 2));
    EXPECT_EQ(log_count("执行攻击"), log_count("玩家躲避"));

    // The building gone, the hurt creature turns on the player again.
    平台::engine().destroy(墙);
    step(2);
    EXPECT_EQ(控制->目标.get(), 玩家对象);
    EXPECT_EQ(控制->当前状态, 状态::追击);
}

TEST_F(生物行为测试, 中立生物在动画命中时刻打出至少一点伤害) {
    struct 例 {
        float 防御;
        float 伤害;
    };
    // The deer's attack is 3.
    for (const 例 e : {例{1, 2}, 例{3, 1}, 例{10, 1}}) {
        SCOPED_TRACE(e.防御);
        玩家属性组件->防御 = e.防御;
        玩家属性组件->生命值 = 100;
        auto* 鹿 = 生成("鹿", 玩家对象->position() + Vec3(1.5f, 0, 0));
        auto* 控制 = 组件<中立生物控制器>(鹿);
        step();
        属性(鹿)->受伤(1.0f);
        const int 叫声 = 生物叫声();
        ASSERT_TRUE(直到([&] { return 控制->当前状态 == 状态::攻击; }, 1));
        EXPECT_EQ(生命(), 100.0f) << "no blow before the hit moment";
        ASSERT_TRUE(直到([&] { return 动画(鹿)->current_state() == "攻击"; }, 1));
        ASSERT_TRUE(直到([&] { return 生命() < 100.0f; }, 1.2));
        EXPECT_EQ(动画(鹿)->current_state(), "攻击");
        EXPECT_NEAR(动画(鹿)->state_time(), 0.4f, 0.03f) << "the clip's hit moment";
        EXPECT_FLOAT_EQ(生命(), 100.0f - e.伤害);
        step_seconds(0.45);
        EXPECT_EQ(生物叫声(), 叫声 + 1) << "the growl of the hit";
        EXPECT_TRUE(logged("执行攻击"));
        EXPECT_FALSE(logged("玩家躲避"));
        平台::engine().destroy(鹿);
        step();
    }
}

TEST_F(生物行为测试, 恰在攻击范围上的目标被打中而离开的目标不受伤) {
    auto* 鹿 = 生成("鹿", {6, 0, 0});
    auto* 控制 = 组件<中立生物控制器>(鹿);
    step();
    属性(鹿)->受伤(1.0f);
    ASSERT_TRUE(直到([&] { return 控制->当前状态 == 状态::攻击; }, 5));
    EXPECT_TRUE(代理(鹿)->stopped());
    step();
    // The blow by hand, at the boundary.
    玩家对象->set_position(鹿->position() + Vec3(2.0f, 0, 0));
    const float 之前 = 生命();
    控制->攻击();
    EXPECT_FLOAT_EQ(生命(), 之前 - 2.0f) << "exactly 攻击范围 is in reach";
    玩家对象->set_position(鹿->position() + Vec3(2.01f, 0, 0));
    控制->攻击();
    EXPECT_FLOAT_EQ(生命(), 之前 - 2.0f);

    // In reach when the swing starts, gone by the hit moment.
    玩家对象->set_position(鹿->position() + Vec3(1.0f, 0, 0));
    ASSERT_TRUE(
        直到([&] { return 动画(鹿)->current_state() == "攻击" && 动画(鹿)->state_time() < 0.2f; }, 2));
    const float 剩余 = 生命();
    平台::Log::clear_capture();
    玩家对象->set_position(鹿->position() + Vec3(0, 0, 8.0f));
    step_seconds(0.5);
    EXPECT_EQ(生命(), 剩余);
    EXPECT_EQ(log_count("执行攻击"), 1) << "the hit moment came and missed";
    EXPECT_FALSE(logged("玩家躲避"));
    step();
    EXPECT_EQ(控制->当前状态, 状态::追击);
}

// ---------------------------------------------------------------------------------------------
// Hostile

TEST_F(生物行为测试, 主动生物到达时立刻打第一下之后每个命中时刻再打) {
    auto* 僵尸 = 生成("僵尸", {8, 0, 0});
    auto* 控制 = 组件<主动生物控制器>(僵尸);
    step();
    EXPECT_EQ(控制->目标.get(), 玩家对象) << "the player from the start";
    EXPECT_FLOAT_EQ(属性(僵尸)->最大移动, 2.5f);
    step();
    EXPECT_TRUE(动画(僵尸)->get_bool("追击"));
    EXPECT_FALSE(控制->是否正在攻击());
    // The first blow lands in the frame it arrives, before any attack clip has played.
    int 帧 = 0;
    while (!控制->是否正在攻击() && 帧++ < 60 * 6) {
        EXPECT_EQ(生命(), 100.0f);
        step();
    }
    ASSERT_TRUE(控制->是否正在攻击());
    EXPECT_LE(距离(僵尸, 玩家对象), 1.5f);
    EXPECT_FLOAT_EQ(生命(), 100.0f - 7.0f) << "8 attack less 1 defence";
    EXPECT_TRUE(代理(僵尸)->stopped());
    EXPECT_FALSE(动画(僵尸)->get_bool("追击"));

    // Every further blow at the hit moment of the looping attack, once per clip.
    std::vector<float> 时刻;
    float 上次 = 生命();
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        if (生命() < 上次) {
            时刻.push_back(static_cast<float>(平台::Time::time()));
            EXPECT_EQ(动画(僵尸)->current_state(), "攻击");
            EXPECT_NEAR(动画(僵尸)->state_time(), 0.4f, 0.03f);
            EXPECT_FLOAT_EQ(上次 - 生命(), 7.0f);
        }
        上次 = 生命();
        EXPECT_TRUE(控制->是否正在攻击());
    }
    ASSERT_GE(时刻.size(), 3u);
    for (std::size_t i = 1; i < 时刻.size(); ++i)
        EXPECT_GE(时刻[i] - 时刻[i - 1], 1.0f - 0.02f) << "not before the clip has played out";
    // A growl with every blow (the last one may still be sounding).
    EXPECT_GE(生物叫声(), static_cast<int>(时刻.size()));
    EXPECT_LE(生物叫声(), 1 + static_cast<int>(时刻.size()));
}

TEST_F(生物行为测试, 主动生物对高防御目标每下打一点) {
    玩家属性组件->防御 = 20; // above the zombie's 8
    auto* 僵尸 = 生成("僵尸", {3, 0, 0});
    step();
    ASSERT_TRUE(直到([&] { return 组件<主动生物控制器>(僵尸)->是否正在攻击(); }, 3));
    EXPECT_FLOAT_EQ(生命(), 99.0f);
    step_seconds(2.2);
    EXPECT_FLOAT_EQ(生命(), 97.0f);
}

TEST_F(生物行为测试, 目标在挥击中走开则不受伤而生物再追) {
    auto* 僵尸 = 生成("僵尸", {3, 0, 0});
    auto* 控制 = 组件<主动生物控制器>(僵尸);
    step();
    ASSERT_TRUE(直到([&] { return 控制->是否正在攻击(); }, 3));
    const float 剩余 = 生命();
    玩家对象->set_position({-8, 0, 0});
    ASSERT_TRUE(直到([&] { return !控制->是否正在攻击(); }, 1.5));
    EXPECT_EQ(生命(), 剩余) << "the hit moment found nobody in reach";
    EXPECT_FALSE(代理(僵尸)->stopped());
    step();
    EXPECT_TRUE(动画(僵尸)->get_bool("追击"));
    EXPECT_NEAR(glm::length(代理(僵尸)->destination() - 玩家对象->position()), 0.0f, 0.3f);
    step_seconds(0.45);
    EXPECT_EQ(生物叫声(), 2) << "the first blow and the missed one both growl";
    ASSERT_TRUE(直到([&] { return 控制->是否正在攻击(); }, 8)) << "caught up again";
    EXPECT_FLOAT_EQ(生命(), 剩余 - 7.0f);
}

TEST_F(生物行为测试, 主动生物只找它能伤到的建筑且更近的优先) {
    玩家对象->set_position({0, 0, -10});
    auto* 僵尸 = 生成("僵尸", {0, 0, 5});
    auto* 控制 = 组件<主动生物控制器>(僵尸);
    auto* 有属性的墙 = 建筑({6, 0, 9}, true);
    建筑({0, 0, 9}, false);
    step(2);
    EXPECT_EQ(控制->目标.get(), 有属性的墙)
        << "4 m to the bare wall, passed over; 7.2 to this one, 15 to the player";
    ASSERT_TRUE(直到([&] { return 组件<测试::木桩>(有属性的墙)->次数 > 0; }, 6));
    EXPECT_FLOAT_EQ(组件<测试::木桩>(有属性的墙)->受到的伤害, 8.0f - 3.0f);
    EXPECT_EQ(生命(), 100.0f);

    // Once it is gone the player is the target.
    平台::engine().destroy(有属性的墙);
    ASSERT_TRUE(直到([&] { return 控制->目标.get() == 玩家对象; }, 3));
    ASSERT_TRUE(直到([&] { return 生命() < 100.0f; }, 10));
}

// A zombie that comes out beside the campfire (a building without health) goes for the player.
TEST_F(生物行为测试, 火堆边的僵尸去找十米外的玩家) {
    auto* 火堆 = 平台::engine().instantiate(内容::建筑模板::全部()[1], {0, 0, 0}, 平台::Quat(1, 0, 0, 0));
    ASSERT_EQ(火堆->tag(), "建筑物");
    ASSERT_EQ(火堆->get_component<所有的属性>(), nullptr);
    玩家对象->set_position({10, 0, 0});
    auto* 僵尸 = 生成("僵尸", {0, 0, 1.2f});
    auto* 控制 = 组件<主动生物控制器>(僵尸);
    step(2);
    EXPECT_EQ(控制->目标.get(), 玩家对象);
    ASSERT_TRUE(直到([&] { return 生命() < 100.0f; }, 10)) << "it reached the player and struck";
    EXPECT_LE(距离(僵尸, 玩家对象), 1.5f);
    EXPECT_FLOAT_EQ(生命(), 100.0f - 7.0f);
}

TEST_F(生物行为测试, 死去的生物在它的最后一帧里不再出手) {
    auto* 僵尸 = 生成("僵尸", {3, 0, 0});
    auto* 鹿 = 生成("鹿", {-1.5f, 0, 0});
    step();
    属性(鹿)->受伤(1.0f);
    ASSERT_TRUE(直到([&] { return 组件<主动生物控制器>(僵尸)->是否正在攻击(); }, 3));
    const float 剩余 = 生命();
    // Killed, then its hit events of this frame come: no blow from either.
    属性(僵尸)->受伤(1000.0f);
    属性(鹿)->受伤(1000.0f);
    组件<主动生物控制器>(僵尸)->攻击();
    组件<中立生物控制器>(鹿)->攻击();
    EXPECT_EQ(生命(), 剩余);
    step();
    EXPECT_EQ(生命(), 剩余);
}

TEST_F(生物行为测试, 没有玩家也没有建筑时主动生物站着) {
    平台::engine().destroy(玩家对象);
    step();
    auto* 僵尸 = 生成("僵尸", {3, 0, 0});
    auto* 控制 = 组件<主动生物控制器>(僵尸);
    step_seconds(1);
    EXPECT_FALSE(控制->目标);
    EXPECT_FALSE(动画(僵尸)->get_bool("追击"));
    EXPECT_FALSE(代理(僵尸)->has_destination());
    EXPECT_EQ(动画(僵尸)->current_state(), "待机");
}

} // namespace
