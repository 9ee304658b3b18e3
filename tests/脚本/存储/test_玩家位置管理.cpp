// The character spawn and the position file, in the game scene as the game builds it.
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <limits>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "平台/BackgroundWriter.h"
#include "平台/Time.h"
#include "脚本/存储/玩家位置管理.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace {

using 平台::Vec3;
using 测试::写文件;
using 测试::读文件;

// The helpers look the scene up again on each call, so they still find the right objects after a
// test restarts the engine and enters the game anew.
class 玩家位置测试 : public 测试::游戏测试 {
  protected:
    std::string 位置文件() const { return save_path("玩家位置.json"); }
    玩家位置管理& 管理() { return *engine().find_by_tag("游戏管理")->get_component<玩家位置管理>(); }
    平台::Object* 角色() { return engine().find_by_tag("玩家"); }
    // The spawn point itself: with game time frozen the first frame moves nothing.
    Vec3 出生点(bool 继续) {
        进入游戏(继续);
        // The scale must be zero before the first step, or falling would blur the spawn height. It
        // goes back to one afterwards so that later steps in the same test move normally.
        平台::Time::set_scale(0.0f);
        step();
        平台::Time::set_scale(1.0f);
        EXPECT_NE(角色(), nullptr);
        // EXPECT_NE does not stop the test, so a value is still needed without a character. NaN
        // fails every equality and EXPECT_NEAR check, so a missing character cannot pass as one
        // standing at the origin.
        return 角色() ? 角色()->position() : Vec3(NAN);
    }
};

TEST_F(玩家位置测试, 每帧写入紧凑文件且只有位置) {
    进入游戏(false);
    step(3);
    const std::string 文本 = 读文件(位置文件());
    EXPECT_EQ(文本.find_first_of(" \n"), std::string::npos);
    const auto j = 平台::Json::parse(文本);
    std::vector<std::string> 键;
    for (auto& [k, v] : j.items()) {
        键.push_back(k);
        if (k != "位置") {
            EXPECT_EQ(v.get<float>(), 0.0f) << k;
        }
    }
    // The vectors compare in order, so a missing key, an extra key or a changed order fails. The
    // names are not in sorted order, so the parsed object has to keep the order of the text.
    EXPECT_EQ(键, (std::vector<std::string>{"位置", "攻击", "最大攻击", "防御", "最大防御", "生命值",
                                            "最大生命", "饥饿值", "最大饥饿值", "移动速度", "最大移动",
                                            "生活点", "恢复", "属性点", "已获得的属性"}));
    角色()->set_position({4, 1, -2});
    step();
    const auto 后 = 平台::Json::parse(读文件(位置文件()))["位置"];
    // Read after the step and not taken from the {4, 1, -2} set above, since the frame itself may
    // move the character before the file is written.
    const Vec3 现在 = 角色()->position();
    EXPECT_FLOAT_EQ(后["x"].get<float>(), 现在.x);
    EXPECT_FLOAT_EQ(后["y"].get<float>(), 现在.y);
    EXPECT_FLOAT_EQ(后["z"].get<float>(), 现在.z);
}

TEST_F(玩家位置测试, 新游戏从原点出生即使有位置文件) {
    // A continued game would accept this position, so the origin below shows that a new game
    // ignores the file.
    写文件(位置文件(), R"({"位置":{"x":3.0,"y":7.0,"z":4.0}})");
    EXPECT_EQ(出生点(false), Vec3(0.0f));
    EXPECT_EQ(角色()->name(), "骷髅(Clone)");
    EXPECT_EQ(角色()->rotation(), 平台::Quat(1, 0, 0, 0));
}

TEST_F(玩家位置测试, 继续游戏的出生点) {
    struct 情形 {
        const char* 说明;
        const char* 文件; // nullptr: none
        Vec3 期望;
        // Whether the file is expected to be set aside as ".corrupt".
        bool 移开;
        // With nullptr the log is not checked at all; it does not demand silence.
        const char* 日志;
    };
    // Text that does not parse, or whose top level is no object, is moved aside. Text that parses
    // but holds unusable coordinates stays in place and the character starts at the origin. A low
    // height is repaired instead: at y -5 the character returns at 20 with x and z kept, while
    // -4.9 is taken as saved. The terrain's edge is at 250, with 254 still accepted and 256
    // refused.
    const 情形 表[] = {
        {"保存的位置", R"({"位置":{"x":3.0,"y":8.0,"z":-4.0},"攻击":0.0})", {3, 8, -4}, false, nullptr},
        {"掉出世界从高处回来", R"({"位置":{"x":3.0,"y":-5.0,"z":-4.0}})", {3, 20, -4}, false, nullptr},
        {"负四点九照旧", R"({"位置":{"x":3.0,"y":-4.9,"z":-4.0}})", {3, -4.9f, -4}, false, nullptr},
        {"没有文件在原点", nullptr, {0, 0, 0}, false, "没有找到玩家位置数据文件"},
        {"截断的文件移开", R"({"位置":{"x":3.0,"y")", {0, 0, 0}, true, "玩家位置数据文件已损坏"},
        {"非数坐标的文件移开",
         R"({"位置":{"x":NaN,"y":-9.0,"z":1.0}})",
         {0, 0, 0},
         true,
         "玩家位置数据文件已损坏"},
        {"顶层不是对象", "[1,2,3]", {0, 0, 0}, true, "玩家位置数据文件已损坏"},
        {"坐标类型不对从出生点开始",
         R"({"位置":{"x":"远","y":-9.0,"z":[1]}})",
         {0, 0, 0},
         false,
         "保存的玩家位置不是有效的数"},
        {"超出浮点范围的坐标",
         R"({"位置":{"x":1e39,"y":1.0,"z":2.0}})",
         {0, 0, 0},
         false,
         "保存的玩家位置不是有效的数"},
        {"超出双精度范围的坐标",
         R"({"位置":{"x":3.0,"y":1e999,"z":2.0}})",
         {0, 0, 0},
         false,
         "保存的玩家位置不是有效的数"},
        // The game's terrain: corner (-250, 0, -250), 500 wide and deep, 40 high.
        {"远在地形之外", R"({"位置":{"x":1e25,"y":1.0,"z":2.0}})", {0, 0, 0}, false, "超出地形范围"},
        {"最大的浮点数",
         R"({"位置":{"x":3.0,"y":1.0,"z":3.4028234663852886e38}})",
         {0, 0, 0},
         false,
         "超出地形范围"},
        {"负一百万的高度从高处回来", R"({"位置":{"x":3.0,"y":-1e6,"z":-4.0}})", {3, 20, -4}, false, nullptr},
        {"边上的余量之内", R"({"位置":{"x":254.0,"y":1.0,"z":-254.0}})", {254, 1, -254}, false, nullptr},
        {"余量之外", R"({"位置":{"x":256.0,"y":1.0,"z":0.0}})", {0, 0, 0}, false, "超出地形范围"},
        {"高空之上", R"({"位置":{"x":3.0,"y":141.0,"z":0.0}})", {0, 0, 0}, false, "超出地形范围"},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        测试::重新启动();
        // The previous row's first frame left a file behind, which would spoil the row without
        // one. A leftover ".corrupt" would likewise answer for this row's check.
        std::filesystem::remove(平台::Storage::to_path(位置文件()));
        std::filesystem::remove(平台::Storage::to_path(位置文件() + ".corrupt"));
        测试::当作旧版存档();
        if (c.文件) 写文件(位置文件(), c.文件);
        // Cleared just before entering, so a message from an earlier row cannot satisfy this row's
        // log check.
        平台::Log::clear_capture();
        const Vec3 p = 出生点(true);
        EXPECT_NEAR(p.x, c.期望.x, 1e-5f);
        EXPECT_NEAR(p.y, c.期望.y, 1e-5f);
        EXPECT_NEAR(p.z, c.期望.z, 1e-5f);
        EXPECT_EQ(平台::Storage::exists(位置文件() + ".corrupt"), c.移开);
        if (c.日志) {
            EXPECT_TRUE(logged(c.日志)) << log_text();
        }
        // Either way the file is whole again after the first frame.
        EXPECT_TRUE(平台::parse_json(读文件(位置文件())));
    }
}

TEST_F(玩家位置测试, 继续后接着上一帧的位置) {
    进入游戏(false);
    step(5);
    角色()->set_position({12, 3, -7});
    // This frame saves the new position, and the harness flushes the background writer after it,
    // so the file is complete before the restart.
    step();
    const Vec3 最后 = 角色()->position();
    测试::重新启动();
    EXPECT_NEAR(glm::distance(出生点(true), 最后), 0.0f, 1e-5f);
}

TEST_F(玩家位置测试, 非有限的位置不会写坏文件) {
    进入游戏(false);
    step();
    // A good position goes first, so there is something for the bad ones to damage. No frame runs
    // after it, because a frame would save the character's own position over it.
    管理().保存玩家位置({5, 1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    管理().保存玩家位置({nan, 1, std::numeric_limits<float>::infinity()});
    管理().保存玩家位置({nan, 1, 2});
    // Saving only hands the text to the background writer, so the file is read after a flush.
    平台::BackgroundWriter::get().flush();
    auto 解析 = 平台::parse_json(读文件(位置文件()));
    ASSERT_TRUE(解析);
    EXPECT_FLOAT_EQ((*解析.value)["位置"]["x"].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ((*解析.value)["位置"]["z"].get<float>(), 2.0f);
    EXPECT_EQ(log_count("玩家位置不是有限的数"), 1) << "one line for a run of bad frames";
}

TEST_F(玩家位置测试, 没有角色模板时没有角色且摄像机一直等待) {
    进入游戏(false);
    // Set between entering and the first step, because the character is created in that first
    // frame.
    管理().角色资源路径 = "角色/没有";
    auto* 摄像机 = engine().find_by_name("摄像机");
    const Vec3 起点 = 摄像机->position();
    step(30);
    EXPECT_EQ(角色(), nullptr);
    // Thirty frames without a template still give a single line.
    EXPECT_EQ(log_count("找不到角色资源：角色/没有"), 1);
    EXPECT_EQ(摄像机->position(), 起点);
}

// The file is written off the main thread: standing still writes nothing, and every way the game
// scene can end (quitting, going to the background, leaving the scene) puts the last position on
// disk before it returns, whatever the writer's interval.
TEST_F(玩家位置测试, 站着不动不写而离开时写完最后的位置) {
    // The writer is shared by the whole process, so the destructor restores the one-second
    // interval at the end of each pass, before the next entry and before other tests.
    struct 慢写 {
        慢写() { 平台::BackgroundWriter::get().set_min_interval(std::chrono::seconds(30)); }
        ~慢写() { 平台::BackgroundWriter::get().set_min_interval(std::chrono::seconds(1)); }
    };
    const std::pair<const char*, std::function<void(平台::Engine&)>> 离开方式[] = {
        {"退出", [](平台::Engine& e) { e.notify_app_event(平台::Engine::AppEvent::Quit); }},
        {"切到后台", [](平台::Engine& e) { e.notify_app_event(平台::Engine::AppEvent::Background); }},
        {"换场景",
         [](平台::Engine& e) {
             e.register_scene("空场景", [] {});
             e.load_scene_now("空场景");
         }},
    };
    for (const auto& [说明, 离开] : 离开方式) {
        SCOPED_TRACE(说明);
        进入游戏(false);
        step();
        慢写 间隔;
        auto& 写入器 = 平台::BackgroundWriter::get();
        管理().保存玩家位置({3, 1, 2});
        写入器.flush();
        // Taken after the flush, when {3, 1, 2} is already written, so any later attempt comes
        // from the repeated saves.
        const auto 之前 = 写入器.attempts();
        for (int i = 0; i < 5; ++i)
            管理().保存玩家位置({3, 1, 2});
        写入器.flush();
        EXPECT_EQ(写入器.attempts(), 之前) << "the same position is not written again";
        管理().保存玩家位置({4, 1, 2});
        // Gives the worker time to write too early, if it were going to. The position 4 must still
        // be waiting, as 30 ms is far inside the 30 s interval.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FLOAT_EQ(平台::Json::parse(读文件(位置文件()))["位置"]["x"].get<float>(), 3.0f)
            << "within the interval the worker waits";
        // No flush follows, so the 4 read below can only have reached the disk through the leaving
        // itself.
        离开(engine());
        EXPECT_FLOAT_EQ(平台::Json::parse(读文件(位置文件()))["位置"]["x"].get<float>(), 4.0f);
    }
}

} // namespace
