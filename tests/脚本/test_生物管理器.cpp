// The creature spawner on a small world with the real templates: windows by hour and the early
// window, the shared interval, the counters and their limits, and the boss once per load.
#include <gtest/gtest.h>

#include "平台/Preferences.h"
#include "平台/nav/Navigation.h"
#include "support/游戏/生物测试场景.h"
#include "脚本/手机操控/手机摄像机控制.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "脚本/生物管理器.h"

namespace {

using 平台::Object;
using 平台::Vec3;

struct 日期 {
    int 年, 月, 日, 小时;
};

class 生物管理器测试 : public 测试::生物测试 {
  protected:
    // The world, a clock that stands still at the given date, and the spawner with the game's arrays.
    void 开始(日期 d, bool 有摄像机控制 = true) {
        构建();
        // Without a main camera no creature leaves, so the counters show only what the spawner did.
        摄像机->set_tag("Untagged");
        if (有摄像机控制) {
            auto* 横幅 = engine().create("BOSS文本");
            摄像机控制 = 摄像机->add_component<手机摄像机控制>();
            摄像机控制->BOSS文本 = 平台::Handle<平台::Text>(横幅->add_component<平台::Text>());
        } else {
            摄像机->set_name("相机");
        }
        钟 = engine().create("时间与季节系统")->add_component<时间与季节系统>();
        钟->时间季节 = 平台::Handle<时间与季节系统>(钟);
        钟->时间流速 = 0.0f;
        设(d);
        父物体 = engine().create("生物父物体");
        管理 = engine().create("生物管理器")->add_component<生物管理器>();
        管理->中立生物 = {平台::Handle<Object>(内容::生物模板::鹿()),
                          平台::Handle<Object>(内容::生物模板::野猪())};
        管理->主动生物 = {平台::Handle<Object>(内容::生物模板::僵尸())};
        管理->BOSS = {平台::Handle<Object>(内容::生物模板::暗黑骑士())};
        管理->时间 = 平台::Handle<时间与季节系统>(钟);
        管理->中立生物父物体 = 平台::Handle<Object>(父物体);
        管理->地形 =
            平台::Handle<平台::Terrain>(engine().find_by_name("地形")->get_component<平台::Terrain>());
        step();
        开始时间 = 平台::Time::time();
    }
    void 设(日期 d) {
        钟->年 = d.年;
        钟->月 = d.月;
        钟->日 = d.日;
        钟->小时 = d.小时;
    }
    // Seconds of game time since the spawner started, stepped to just past t.
    void 到(double t) {
        while (平台::Time::time() - 开始时间 < t)
            step();
    }
    std::vector<Object*> 生物(const std::string& 名称 = "") {
        std::vector<Object*> 列表;
        for (auto& c : 父物体->children())
            if (!c->marked_for_destruction() && (名称.empty() || c->name() == 名称 + "(Clone)"))
                列表.push_back(c.get());
        return 列表;
    }

    时间与季节系统* 钟 = nullptr;
    生物管理器* 管理 = nullptr;
    手机摄像机控制* 摄像机控制 = nullptr;
    Object* 父物体 = nullptr;
    double 开始时间 = 0;
};

TEST_F(生物管理器测试, 按小时的生成窗口) {
    struct 例 {
        日期 d;
        int 中立, 主动;
    };
    const 例 表[] = {
        {{1, 3, 3, 7}, 1, 0},  {{1, 3, 3, 12}, 1, 0}, {{1, 3, 3, 18}, 1, 0}, {{1, 3, 3, 6}, 0, 0},
        {{1, 3, 3, 19}, 0, 0}, {{1, 3, 1, 0}, 0, 1},  {{1, 3, 1, 5}, 0, 1},  {{2, 1, 2, 20}, 0, 1},
        {{1, 3, 2, 23}, 0, 1}, {{1, 3, 3, 23}, 0, 1}, {{1, 4, 1, 23}, 0, 1},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(testing::Message()
                     << e.d.年 << "-" << e.d.月 << "-" << e.d.日 << " " << e.d.小时 << "h");
        开始(e.d);
        到(14.9);
        EXPECT_TRUE(生物().empty()) << "nothing before the first interval after the start";
        到(15.1);
        EXPECT_EQ(生物("鹿").size() + 生物("野猪").size(), static_cast<std::size_t>(e.中立));
        EXPECT_EQ(生物("僵尸").size(), static_cast<std::size_t>(e.主动));
        EXPECT_EQ(链接().中立生物当前数量, e.中立);
        EXPECT_EQ(链接().主动生物当前数量, e.主动);
        for (auto* o : 生物()) {
            const Vec3 p = o->position();
            EXPECT_LE(std::abs(p.x - 玩家对象->position().x), 20.0f + 0.5f);
            EXPECT_LE(std::abs(p.z - 玩家对象->position().z), 20.0f + 0.5f);
            EXPECT_TRUE(o->get_component<平台::NavAgent>()->on_mesh());
            EXPECT_EQ(o->parent(), 父物体);
        }
    }
}

TEST_F(生物管理器测试, 中立生物的间隔按当前数量) {
    struct 例 {
        int 当前, 最大;
        bool 生成;
        float 间隔;
    };
    const 例 表[] = {{0, 20, true, 10},  {14, 20, true, 10},  {15, 20, true, 30},
                     {19, 20, true, 30}, {15, 15, false, 15}, {20, 20, false, 15}};
    for (const auto& e : 表) {
        SCOPED_TRACE(testing::Message() << e.当前 << " of " << e.最大);
        开始({1, 3, 5, 10});
        链接().中立生物当前数量 = e.当前;
        链接().中立生物最大数量 = e.最大;
        到(15.1);
        EXPECT_EQ(生物().size(), e.生成 ? 1u : 0u);
        EXPECT_EQ(链接().中立生物当前数量, e.当前 + (e.生成 ? 1 : 0));
        EXPECT_FLOAT_EQ(管理->生物生成间隔, e.间隔) << "the new interval counts for the next spawn";
    }
    // The next one comes a whole new interval later.
    开始({1, 3, 5, 10});
    到(15.1);
    ASSERT_EQ(生物().size(), 1u);
    到(24.9);
    EXPECT_EQ(生物().size(), 1u);
    到(25.2);
    EXPECT_EQ(生物().size(), 2u);
}

TEST_F(生物管理器测试, 早期窗口每夜三只第一种敌人) {
    开始({1, 3, 1, 22});
    管理->主动生物 = {平台::Handle<Object>(内容::生物模板::僵尸()),
                      平台::Handle<Object>(内容::生物模板::野猪())};
    for (int i = 1; i <= 3; ++i) {
        到(15.0 * i + 0.1);
        EXPECT_EQ(生物("僵尸").size(), static_cast<std::size_t>(i));
        EXPECT_EQ(生物().size(), static_cast<std::size_t>(i)) << "only the first template";
        EXPECT_EQ(链接().主动生物已经刷新的数量, i);
        EXPECT_EQ(链接().主动生物最大数量, 3);
        EXPECT_FLOAT_EQ(管理->生物生成间隔, 15.0f);
    }
    EXPECT_EQ(log_count("已达到最大数量，不能再生成敌人"), 1);
    EXPECT_FALSE(管理->是否可以出敌人);
    // The three die; the night still brings no more.
    for (auto* o : 生物("僵尸"))
        o->get_component<中立生物>()->受伤(1000.0f);
    step();
    EXPECT_EQ(链接().主动生物当前数量, 0);
    到(75.1);
    EXPECT_TRUE(生物("僵尸").empty());
    EXPECT_EQ(log_count("已达到最大数量，不能再生成敌人"), 1);

    // The next day clears the spawned count; the next night brings three more.
    链接().中立生物当前数量 = 链接().中立生物最大数量; // no deer in between
    设({1, 3, 2, 9});
    step();
    EXPECT_EQ(链接().主动生物已经刷新的数量, 0);
    EXPECT_TRUE(管理->是否可以出敌人);
    设({1, 3, 2, 21});
    到(90.1);
    EXPECT_EQ(生物("僵尸").size(), 1u);
}

// A spring as the game plays it from its first day, 1 March, with the clock running through every
// night (at 5 game seconds a frame: a night is 360 s here, 600 s in the game): the first two nights
// bring three of the first kind each, and every later night, to the end of May, brings hostiles up
// to the maximum the early window left (3), one interval apart. Each morning the player has killed
// the night's creatures.
TEST_F(生物管理器测试, 一季的每个夜晚都把敌人带到最大数量) {
    开始({1, 3, 1, 20});
    钟->时间流速 = 1.0f;
    链接().中立生物当前数量 = 链接().中立生物最大数量; // no deer by day
    玩家属性组件->防御 = 100;
    constexpr double 帧 = 0.05;
    int 夜 = 0;
    for (int 月 = 3; 月 <= 5; ++月)
        for (int 日 = 1; 日 <= 钟->本月天数(月); ++日, ++夜) {
            SCOPED_TRACE(testing::Message() << 月 << "-" << 日);
            const bool 早期 = 月 == 3 && 日 <= 2;
            钟->设置时间(1, 月, 日, 20, 0);
            std::vector<double> 时刻;
            auto 夜里 = [&] { return 钟->小时 >= 20 || 钟->小时 < 6; };
            while (夜里() && 生物("僵尸").size() < 3) {
                const auto 之前 = 生物("僵尸").size();
                step(1, 帧);
                if (生物("僵尸").size() > 之前) 时刻.push_back(平台::Time::time());
            }
            ASSERT_EQ(生物("僵尸").size(), 3u) << "the night ended with fewer";
            EXPECT_EQ(链接().主动生物当前数量, 3);
            EXPECT_EQ(链接().主动生物最大数量, 3);
            EXPECT_EQ(链接().主动生物已经刷新的数量, 早期 ? 3 : 0);
            EXPECT_FLOAT_EQ(管理->生物生成间隔, 早期 ? 15.0f : 30.0f);
            for (std::size_t i = 1; i < 时刻.size(); ++i)
                EXPECT_GE(时刻[i] - 时刻[i - 1], 管理->生物生成间隔 - 帧) << "one per interval";
            // By day the night's creatures (and the boss, from 4 March) are dead, the player healed.
            钟->设置时间(1, 钟->月, 钟->日, 10, 0);
            for (auto* o : 生物())
                o->get_component<中立生物>()->受伤(1000.0f);
            玩家属性组件->生命值 = 100;
            step(1, 帧);
            ASSERT_EQ(链接().主动生物当前数量, 0);
            EXPECT_EQ(链接().主动生物已经刷新的数量, 0) << "the day cleared it";
        }
    EXPECT_EQ(夜, 92);
    EXPECT_EQ(log_count("已达到最大数量，不能再生成敌人"), 2) << "once on each early night";
}

// A load that begins after the early window keeps the scene's maximum of 10, and those nights draw
// from every hostile template (a boar stands in for a second kind).
TEST_F(生物管理器测试, 早期窗口之外按场景的最大数量从所有模板里生成) {
    开始({1, 4, 3, 20}); // before the boss's day
    钟->时间流速 = 1.0f;
    管理->主动生物 = {平台::Handle<Object>(内容::生物模板::僵尸()),
                      平台::Handle<Object>(内容::生物模板::野猪())};
    ASSERT_EQ(链接().主动生物最大数量, 10);
    while ((钟->小时 >= 20 || 钟->小时 < 6) && 生物().size() < 10)
        step(1, 0.05);
    EXPECT_EQ(生物().size(), 10u) << "by " << 钟->小时 << ":" << 钟->分钟;
    EXPECT_EQ(链接().主动生物当前数量, 10);
    EXPECT_FALSE(生物("僵尸").empty());
    EXPECT_FALSE(生物("野猪").empty());
    step_seconds(40);
    EXPECT_EQ(生物().size(), 10u) << "at the maximum";
}

// The player by the corner of the 60 m ground: most of the square around it lies past the edge,
// where there is no mesh. Every creature still comes on the mesh, walks, and none stands stranded;
// with no mesh anywhere near, nothing comes and the counters stay.
TEST_F(生物管理器测试, 生物只在导航网格上生成) {
    开始({1, 3, 5, 10});
    玩家对象->set_position({25, 0, 25});
    链接().中立生物最大数量 = 12;
    std::size_t 已见 = 0;
    while (生物().size() < 12 && 平台::Time::time() - 开始时间 < 200) {
        step(1, 0.1);
        // Where each one came: on the ground, within the square less the snap to the mesh.
        const auto 列表 = 生物();
        for (; 已见 < 列表.size(); ++已见) {
            const Vec3 p = 列表[已见]->position();
            EXPECT_LE(std::max(p.x, p.z), 30.0f) << p.x << ", " << p.z;
            EXPECT_GE(std::min(p.x, p.z), 5.0f - 2.5f) << p.x << ", " << p.z;
        }
    }
    ASSERT_EQ(生物().size(), 12u);
    EXPECT_EQ(链接().中立生物当前数量, 12);
    step_seconds(6);
    auto& 导航 = 平台::Navigation::get();
    for (auto* o : 生物())
        EXPECT_TRUE(o->get_component<平台::NavAgent>()->on_mesh());
    EXPECT_EQ(导航.stranded_now(), 0);
    EXPECT_EQ(导航.stranded_total(), 0);
    EXPECT_FALSE(logged("附近没有导航网格"));

    // Far off the ground: every draw misses the mesh.
    开始({1, 3, 5, 10});
    玩家对象->set_position({200, 0, 200});
    到(60);
    EXPECT_TRUE(生物().empty());
    EXPECT_EQ(链接().中立生物当前数量, 0);
    EXPECT_EQ(log_count("玩家周围找不到有导航网格的生成点，这次不生成生物"), 1);
    设({1, 3, 4, 22}); // the boss's date, a night
    step_seconds(20);
    EXPECT_TRUE(生物().empty());
    EXPECT_FALSE(管理->是否已经出现[0]) << "the boss waits for ground it can walk on";
    EXPECT_EQ(链接().主动生物当前数量, 0);
}

TEST_F(生物管理器测试, 池没有给出对象时计数不变而空数组不生成) {
    开始({1, 3, 5, 10});
    // A template the pool does not know.
    管理->中立生物 = {平台::Handle<Object>(内容::生物模板::暗黑骑士())};
    到(15.1);
    EXPECT_TRUE(生物().empty());
    EXPECT_TRUE(logged("对象池未配置该预制体"));
    EXPECT_EQ(链接().中立生物当前数量, 0);

    管理->中立生物.clear();
    管理->主动生物.clear();
    管理->BOSS.clear();
    到(30.1);
    设({1, 3, 1, 22});
    到(45.1);
    设({1, 3, 10, 14});
    到(60.1);
    EXPECT_TRUE(生物().empty());
    EXPECT_EQ(链接().中立生物当前数量, 0);
    EXPECT_EQ(链接().主动生物当前数量, 0);
    EXPECT_EQ(链接().主动生物已经刷新的数量, 0);
}

TEST_F(生物管理器测试, 找到玩家之前什么都不生成) {
    开始({1, 3, 3, 10});
    玩家对象->set_tag("Untagged");
    // A fresh spawner that has not found the player yet.
    auto* 新 = engine().create("生物管理器2")->add_component<生物管理器>();
    新->中立生物 = 管理->中立生物;
    新->BOSS = 管理->BOSS;
    新->时间 = 管理->时间;
    新->中立生物父物体 = 管理->中立生物父物体;
    平台::engine().destroy(&管理->object());
    step();
    设({1, 3, 10, 14}); // the boss's date too
    到(20);
    EXPECT_TRUE(生物().empty());
    EXPECT_FALSE(新->玩家);
    玩家对象->set_tag("玩家");
    step(2);
    EXPECT_EQ(新->玩家.get(), 玩家对象);
    EXPECT_EQ(生物("暗黑骑士").size(), 1u) << "the boss, now that there is a place for it";
}

TEST_F(生物管理器测试, BOSS的日期按每个计数器分别判断) {
    struct 例 {
        日期 d;
        bool 出现;
    };
    const 例 表[] = {
        {{1, 4, 1, 14}, false},  {{1, 3, 4, 13}, true}, {{1, 3, 4, 12}, false}, {{1, 3, 3, 23}, false},
        {{2, 1, 20, 15}, false}, {{1, 6, 5, 13}, true}, {{1, 3, 4, 19}, true},  {{3, 12, 31, 23}, true},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(testing::Message()
                     << e.d.年 << "-" << e.d.月 << "-" << e.d.日 << " " << e.d.小时 << "h");
        开始(e.d);
        step();
        EXPECT_EQ(生物("暗黑骑士").size(), e.出现 ? 1u : 0u);
        EXPECT_EQ(管理->是否已经出现[0], e.出现);
    }
}

TEST_F(生物管理器测试, BOSS每次载入只来一次并抖动摄像机而不动计数) {
    开始({1, 3, 4, 13});
    auto 骑士 = 生物("暗黑骑士");
    ASSERT_EQ(骑士.size(), 1u);
    EXPECT_EQ(骑士[0]->local_scale(), Vec3(2.0f));
    EXPECT_EQ(链接().主动生物当前数量, 0) << "no counter for the boss";
    EXPECT_EQ(链接().中立生物当前数量, 0);
    EXPECT_TRUE(摄像机控制->BOSS文本->object().active_self()) << "the banner of the shake";
    EXPECT_EQ(摄像机控制->BOSS文本->text(), "大地在颤抖");
    step_seconds(1.1);
    EXPECT_FALSE(摄像机控制->BOSS文本->object().active_self());

    // Gone (it left, say): it does not come back in this load.
    平台::engine().destroy(骑士[0]);
    step_seconds(2);
    EXPECT_TRUE(生物("暗黑骑士").empty());

    // A new load of the scene brings it again.
    开始({1, 3, 4, 13});
    ASSERT_EQ(生物("暗黑骑士").size(), 1u);

    // Killed: "击败了" is saved and no boss comes after any later load, until the reset.
    auto* 属性 = 生物("暗黑骑士")[0]->get_component<中立生物>();
    属性->受伤(10000.0f);
    EXPECT_EQ(链接().主动生物当前数量, 0);
    EXPECT_EQ(测试::读文件(平台::Preferences::file_path()).find("击败了") != std::string::npos, true);
    测试::重新启动();
    开始({1, 3, 4, 13});
    step_seconds(1);
    EXPECT_TRUE(生物("暗黑骑士").empty());
    EXPECT_FALSE(管理->是否已经出现[0]);
    平台::Preferences::set_string("是否击败", "没有");
    step();
    EXPECT_EQ(生物("暗黑骑士").size(), 1u);
}

TEST_F(生物管理器测试, 没有摄像机时BOSS照样出现并记下) {
    开始({1, 3, 4, 13}, false);
    EXPECT_EQ(生物("暗黑骑士").size(), 1u);
    EXPECT_TRUE(管理->是否已经出现[0]);
    EXPECT_TRUE(logged("没有找到摄像机，BOSS出现时不抖动"));
    step_seconds(1);
    EXPECT_EQ(生物("暗黑骑士").size(), 1u);
    EXPECT_EQ(log_count("没有找到摄像机"), 1);
}

} // namespace
