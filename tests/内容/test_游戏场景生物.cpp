// The game scene as the game builds it, headless at 60 frames per second: the calendar clock in
// the HUD and the sun, the creature templates in the pool, and a night on which zombies come out
// on the navigation mesh, walk up to the player and strike through their attack animation.
#include <gtest/gtest.h>

#include "内容/层.h"
#include "内容/生物模板.h"
#include "平台/nav/NavAgent.h"
#include "平台/nav/Navigation.h"
#include "平台/render/Light.h"
#include "平台/ui/Button.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/主动生物控制器.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "support/游戏/测试工具.h"
#include "脚本/生物管理器.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;
using 平台::Vec3;

// Drives the whole game scene frame by frame and reads the results where a player would meet them:
// clock labels, buttons, creatures and the player's health. One frame moves the clock by one game
// second, so the expected times can be counted from the steps, the one after entering included.
// The tests go from the scene's initial wiring through pausing and saving the clock to a night
// that is followed from the first spawn to repeated blows.
class 游戏场景生物测试 : public 测试::游戏测试 {
  protected:
    时间与季节系统& 钟() { return *engine().find_by_name("时间与季节系统")->get_component<时间与季节系统>(); }
    std::string 文本(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/时间面板/" + 路径);
        return o ? o->get_component<平台::Text>()->text() : "<none>";
    }
    // click() is called directly, so the visibility check stands for what a player could reach. A
    // failed ASSERT leaves only this helper, not the calling test.
    void 按下(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        ASSERT_NE(o, nullptr) << 路径;
        ASSERT_TRUE(o->active_in_hierarchy()) << 路径;
        o->get_component<平台::Button>()->click();
    }
    // Counts creatures that are out in the world; inactive children and those already marked for
    // destruction are left out.
    std::vector<Object*> 生物() {
        std::vector<Object*> 列表;
        for (auto& c : engine().find_by_name("生物父物体")->children())
            if (c->active_in_hierarchy() && !c->marked_for_destruction()) 列表.push_back(c.get());
        return 列表;
    }
};

TEST_F(游戏场景生物测试, 场景带有时钟太阳生物管理器和池中的生物) {
    进入游戏(false);
    step();
    // The new game begins at 10:00:00 and the single step has added one second.
    EXPECT_EQ(文本("时间文本"), "10:00:01");
    EXPECT_EQ(文本("日期文本"), "1年 3月 1日");
    EXPECT_EQ(文本("季节文本"), "春");
    auto* 太阳 = engine().find_by_name("太阳")->get_component<平台::Light>();
    EXPECT_EQ(钟().太阳光.get(), 太阳);
    EXPECT_FLOAT_EQ(太阳->intensity, 1.0f);
    EXPECT_EQ(数据链接::单列->时间与季节系统.get(), &钟());

    auto* 管理 = engine().find_by_name("生物管理器")->get_component<生物管理器>();
    ASSERT_EQ(管理->中立生物.size(), 2u);
    EXPECT_EQ(管理->中立生物[0]->name(), "鹿");
    EXPECT_EQ(管理->中立生物[1]->name(), "野猪");
    ASSERT_EQ(管理->主动生物.size(), 1u);
    EXPECT_EQ(管理->主动生物[0]->name(), "僵尸");
    ASSERT_EQ(管理->BOSS.size(), 1u);
    EXPECT_EQ(管理->BOSS[0]->name(), "暗黑骑士");
    EXPECT_EQ(管理->时间.get(), &钟());
    EXPECT_NE(管理->地形.get(), nullptr);
    EXPECT_EQ(管理->是否已经出现, std::vector<bool>{false});

    auto& 池 = *对象池::单列;
    EXPECT_EQ(池.空闲数量(内容::生物模板::鹿()), 5u);
    EXPECT_EQ(池.空闲数量(内容::生物模板::野猪()), 5u);
    EXPECT_EQ(池.空闲数量(内容::生物模板::僵尸()), 3u);
    EXPECT_EQ(池.获取对象(内容::生物模板::暗黑骑士(), {}, {1, 0, 0, 0}), nullptr) << "the boss is not pooled";

    // Every template: tag, layer, one solid capsule with the attributes on the root.
    for (const char* 名 : {"鹿", "野猪", "僵尸", "暗黑骑士"}) {
        SCOPED_TRACE(名);
        auto* t = 内容::生物模板::模板(名);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tag(), "敌人");
        EXPECT_EQ(t->layer(), 内容::层::生物层);
        // true includes inactive children, so a second collider hidden further down would be
        // counted; the next check puts the only one on the root.
        EXPECT_EQ(t->get_components_in_children<平台::Collider>(true).size(), 1u);
        EXPECT_NE(t->get_component<平台::Collider>(), nullptr);
        auto* 属性 = t->get_component<中立生物>();
        ASSERT_NE(属性, nullptr);
        EXPECT_EQ(属性->当前类型, 所有的属性::类型::生物);
        EXPECT_FALSE(属性->掉落物列表.empty());
        for (auto& d : 属性->掉落物列表)
            EXPECT_NE(d.掉落物.get(), nullptr);
        EXPECT_NE(t->get_component<平台::NavAgent>(), nullptr);
        EXPECT_NE(t->get_component<平台::Animator>(), nullptr);
    }
    EXPECT_TRUE(内容::生物模板::暗黑骑士()->get_component<中立生物>()->是否BOSS);
    EXPECT_EQ(内容::生物模板::鹿()->get_component<中立生物>()->当前生物类型, 中立生物::生物类型::被动);
    EXPECT_EQ(内容::生物模板::僵尸()->get_component<中立生物>()->当前生物类型, 中立生物::生物类型::主动);
}

TEST_F(游戏场景生物测试, 每秒一分钟而打开背包时停住) {
    进入游戏(false);
    step();
    ASSERT_EQ(文本("时间文本"), "10:00:01");
    // 1 + 59 steps make 60 game seconds, a full minute.
    step(59);
    EXPECT_EQ(文本("时间文本"), "10:01:00") << "one game minute per second at 60 frames per second";
    // 60 s at 60 frames are 3600 game seconds, one hour.
    step_seconds(60);
    EXPECT_EQ(文本("时间文本"), "11:01:00") << "a game hour per minute";

    按下("打开背包按钮");
    step_seconds(5);
    EXPECT_EQ(文本("时间文本"), "11:01:00") << "the game time stands still while the backpack is open";
    EXPECT_EQ(钟().秒, 0);
    按下("背包背景/背包的子级/关闭背包按钮");
    // Thirty frames give exactly thirty seconds, so the time spent in the backpack is not caught
    // up afterwards.
    step(30);
    EXPECT_EQ(文本("时间文本"), "11:01:30");
}

TEST_F(游戏场景生物测试, 自动存档写下时间而继续游戏恢复它) {
    进入游戏(false);
    // One second past the autosave at 30 s; the file must hold 10:30:00, the moment of saving, and
    // not the time at the end of the run.
    step_seconds(31);
    auto 文件 = 测试::读文件(save_path("时间数据.json"));
    EXPECT_EQ(文件, R"({"年":1,"月":3,"日":1,"小时":10,"分钟":30,"秒":0})");
    EXPECT_TRUE(logged("时间数据已存储：" + 文件));

    测试::写文件(save_path("时间数据.json"), R"({"年":2,"月":12,"日":31,"小时":23,"分钟":59,"秒":30})");
    进入游戏(true);
    step();
    EXPECT_EQ(文本("日期文本"), "2年 12月 31日");
    EXPECT_EQ(文本("季节文本"), "冬");
    // The clock resumed at 23:59:30 and has already taken one step; 29 more reach midnight and
    // carry through minute, hour, day, month and year together.
    step(29);
    EXPECT_EQ(文本("时间文本"), "00:00:00");
    EXPECT_EQ(文本("日期文本"), "3年 1月 1日");
}

TEST_F(游戏场景生物测试, 夜里僵尸出现在导航网格上走到玩家身边并通过动画事件打人) {
    进入游戏(false);
    step();
    auto* 玩家对象 = engine().find_by_tag("玩家");
    ASSERT_NE(玩家对象, nullptr);
    // Night of 1 March: the early window, up to three zombies one interval apart.
    钟().设置时间(1, 3, 1, 22, 0);
    step();
    auto& 链接 = *数据链接::单列;
    EXPECT_TRUE(生物().empty());
    // The first spawn must fall between 14.5 and 15.5 s after nightfall, so the list is checked on
    // both sides of that moment.
    step_seconds(14.5);
    EXPECT_TRUE(生物().empty()) << "no spawn before the first interval";
    step_seconds(1);
    auto 出现 = 生物();
    ASSERT_EQ(出现.size(), 1u);
    auto* 僵尸 = 出现.front();
    EXPECT_EQ(僵尸->name(), "僵尸(Clone)");
    EXPECT_EQ(链接.主动生物当前数量, 1);
    EXPECT_EQ(链接.主动生物已经刷新的数量, 1);
    EXPECT_EQ(链接.主动生物最大数量, 3);
    EXPECT_EQ(链接.中立生物当前数量, 0) << "no neutral creature at night";

    // Around the player, standing on the navigation mesh.
    const Vec3 p = 僵尸->position();
    const Vec3 玩家位置 = 玩家对象->position();
    // Checked per axis, not as a distance: a creature 25 units away on both x and z still passes.
    EXPECT_LE(std::abs(p.x - 玩家位置.x), 20.0f + 5.0f);
    EXPECT_LE(std::abs(p.z - 玩家位置.z), 20.0f + 5.0f);
    auto* 代理 = 僵尸->get_component<平台::NavAgent>();
    ASSERT_TRUE(代理->on_mesh());
    auto 网格点 = 平台::Navigation::get().nearest_point(p, 1.0f);
    // Fatal, because the optional is dereferenced below.
    ASSERT_TRUE(网格点.has_value());
    EXPECT_LT(glm::length(*网格点 - p), 0.5f);

    // It walks up and strikes; the player stands still.
    auto& 属性 = 玩家();
    const float 开始生命 = 属性.生命值;
    auto* 控制 = 僵尸->get_component<主动生物控制器>();
    const float 开始距离 = glm::length(p - 玩家位置);
    // Stays negative until an attack is seen, so the ASSERT after the loop also catches a zombie
    // that never arrives within 30 s.
    double 到达 = -1;
    for (int i = 0; i < 60 * 30 && 到达 < 0; ++i) {
        step();
        if (控制->是否正在攻击()) 到达 = 平台::Time::time();
    }
    ASSERT_GT(到达, 0) << "reached the player";
    EXPECT_LE(glm::length(僵尸->position() - 玩家对象->position()), 1.5f);
    EXPECT_GT(开始距离, 1.5f);
    // 8 - 1 = 7 points for each blow; the later checks reuse this number.
    const float 伤害 = 8.0f - 1.0f; // the zombie's attack less the player's defence
    EXPECT_NEAR(属性.生命值, 开始生命 - 伤害, 0.6f) << "the first blow on arrival";
    EXPECT_FALSE(logged("音效索引无效"));

    // Every further blow comes from the attack clip's hit moment.
    auto* 动画 = 僵尸->get_component<平台::Animator>();
    int 命中次数 = 0;
    float 上一次 = 属性.生命值;
    bool 命中时在攻击状态 = true;
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        // A loss of more than 1 within a frame counts as a blow. Smaller changes of health are
        // ignored, while a hit of 7 is well above the limit.
        if (属性.生命值 < 上一次 - 1.0f) {
            ++命中次数;
            // &= keeps the flag false after a single hit outside the attack state, however many
            // correct ones follow.
            命中时在攻击状态 &= 动画->current_state() == "攻击";
        }
        上一次 = 属性.生命值;
    }
    EXPECT_GE(命中次数, 3) << "one blow per attack clip of about a second";
    EXPECT_TRUE(命中时在攻击状态);
    // The first blow and at least three more take 4 × 7 = 28 points; 2 points of slack are
    // allowed.
    EXPECT_LT(属性.生命值, 开始生命 - 4 * 伤害 + 2.0f);
}

} // namespace
