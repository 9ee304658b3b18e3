/*
 * Steps the game through simulated time to check when a new game is first written to disk and what
 * a later start finds there. Two things have to agree: the backpack file, and the marker that a
 * game exists, held in 是否有存档 and in the 存档 preference. The marker may be set only once the
 * backpack is written, or a continue would be offered with nothing behind it. The first tests
 * enter the game scene directly; the 存档一致性 ones start from the menu, restart, and start again on
 * the same save directory.
 */
#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "平台/ui/Text.h"
#include "脚本/存储/数据.h"
#include "脚本/UI/菜单UI.h"

namespace {

using 测试::写文件;
using 测试::读文件;

class 数据链接测试 : public 测试::游戏测试 {};

TEST_F(数据链接测试, 新游戏一秒后先写背包再标记存档) {
    进入游戏(false);
    step();
    EXPECT_TRUE(logged("获取背包"));
    step_seconds(0.9);
    EXPECT_FALSE(平台::Storage::exists(save_path("背包数据.json")));
    EXPECT_FALSE(新游戏::单列->是否有存档);
    // The default of -1 tells a stored 0 from a preference that was never written.
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 0);

    // Brings the time to just over 1.1 s, past the one-second mark that 0.9 s fell short of.
    step_seconds(0.2);
    EXPECT_TRUE(平台::Storage::exists(save_path("背包数据.json")));
    EXPECT_TRUE(新游戏::单列->是否有存档);
    EXPECT_EQ(测试::磁盘上的存档值(), 1) << "saved at once, not left to a later flush";
    EXPECT_EQ(log_count("背包数据已保存："), 1);
    step_seconds(3);
    EXPECT_EQ(log_count("背包数据已保存："), 1) << "the marker runs once";
}

TEST_F(数据链接测试, 首次存档等游戏时间) {
    进入游戏(false);
    step();
    平台::Time::set_scale(0.0f);
    // Three seconds at scale 0 add no game time, so the 1.1 s that follow at scale 1 are what
    // trigger the save.
    step_seconds(3);
    EXPECT_FALSE(新游戏::单列->是否有存档);
    平台::Time::set_scale(1.0f);
    step_seconds(1.1);
    EXPECT_TRUE(新游戏::单列->是否有存档);
}

TEST_F(数据链接测试, 背包写不进去时不标记存档且越来越慢地重试只报一次错) {
    // A directory holding a child stands where the file should go, so neither a plain write nor a
    // rename over it can succeed.
    std::filesystem::create_directories(平台::Storage::to_path(save_path("背包数据.json")) / "占位");
    进入游戏(false);
    step_seconds(2.5);
    EXPECT_FALSE(新游戏::单列->是否有存档);
    EXPECT_EQ(测试::磁盘上的存档值(), 0);
    // Reaches 100 s, by which time the tries up to the one at 92 s have all failed.
    step_seconds(97.5);
    EXPECT_FALSE(新游戏::单列->是否有存档);
    // One line for the run of failures, from the marker and from the backpack file alike.
    EXPECT_EQ(log_count("新游戏的首次存档失败"), 1);
    EXPECT_EQ(log_count("背包数据保存失败"), 1);
    // Tries at 1, 2, 4, 8, 16 and 32 s, then every 30 s: 62, 92, 122.
    std::filesystem::remove_all(平台::Storage::to_path(save_path("背包数据.json")));
    step_seconds(20);
    EXPECT_FALSE(新游戏::单列->是否有存档) << "no try between 92 and 122 s";
    // From 120 s to 124 s, which takes in the try at 122 s, the first since the path was cleared.
    step_seconds(4);
    EXPECT_TRUE(新游戏::单列->是否有存档);
    EXPECT_EQ(测试::磁盘上的存档值(), 1);
    EXPECT_EQ(log_count("新游戏的首次存档已完成"), 1);
}

TEST_F(数据链接测试, 继续游戏不运行首次存档) {
    进入游戏(true);
    step_seconds(2);
    EXPECT_TRUE(新游戏::单列->是否有存档);
    EXPECT_FALSE(logged("背包数据已保存："));
}

TEST_F(数据链接测试, 两个数据链接保留第一个) {
    平台::Handle<数据链接> 第一个, 第二个;
    load("两个", [&] {
        第一个 = engine().create("甲")->add_component<数据链接>();
        第二个 = engine().create("乙")->add_component<数据链接>();
    });
    step();
    EXPECT_EQ(数据链接::单列, 第一个);
    EXPECT_TRUE(第一个);
    EXPECT_FALSE(第二个);
    // The whole object 乙 is gone, not just its component.
    EXPECT_EQ(engine().find_by_name("乙"), nullptr);
}

TEST_F(数据链接测试, 提示框按真实时间显示半秒且重叠的各自隐藏) {
    进入游戏(true);
    step();
    auto* 框 = 数据链接::单列->物品信息提示框.get();
    ASSERT_NE(框, nullptr);
    EXPECT_FALSE(框->active_self());
    平台::Time::set_scale(0.0f); // a paused game still shows hints
    数据链接::单列->显示提示("背包已满，无法添加物品！");
    EXPECT_TRUE(框->active_self());
    EXPECT_EQ(数据链接::单列->当前提示文本(), "背包已满，无法添加物品！");
    step_seconds(0.3);
    数据链接::单列->提示信息();
    // Now 0.55 s after the first call, whose half second is over, though the second call, made at
    // 0.3 s, would run until 0.8 s.
    step_seconds(0.25);
    EXPECT_FALSE(框->active_self()) << "the first call hides it at its own end";
    数据链接::单列->提示信息();
    EXPECT_TRUE(框->active_self());
    // The third call began at 0.55 s and ends at 1.05 s; this step reaches 1.1 s, when no hide is
    // still pending.
    step_seconds(0.55);
    EXPECT_FALSE(框->active_self());
}

// What a start after each story finds. Each row runs on its own save directory.
class 存档一致性 : public 测试::游戏测试 {
  protected:
    // An earlier game: a saved backpack with goods, the preference saying a game exists.
    void 旧存档() {
        写文件(save_path("背包数据.json"),
               R"({"物品列表":[{"物品名称":"木头","数量":30},{"物品名称":"货币","数量":50}]})");
        平台::Preferences::set_int("存档", 1);
        平台::Preferences::save();
    }
    // A start from the menu with LINYE_AUTOSTART, as the menu's new-game confirmation does it.
    void 从菜单开始(const char* 方式) {
        setenv("LINYE_AUTOSTART", 方式, 1);
        内容::注册场景();
        engine().load_scene_now("菜单场景");
        step(10);
        // Cleared so that a later start in the same process does not inherit the choice.
        unsetenv("LINYE_AUTOSTART");
    }
};

TEST_F(存档一致性, 没有有效的开关时菜单等待) {
    旧存档();
    从菜单开始("");
    EXPECT_EQ(engine().current_scene(), "菜单场景");
    从菜单开始("快点");
    EXPECT_EQ(engine().current_scene(), "菜单场景");
    EXPECT_TRUE(logged("LINYE_AUTOSTART 的值无效"));
    EXPECT_EQ(测试::磁盘上的存档值(), 1) << "the old save is untouched";
}

TEST_F(存档一致性, 旧存档上开新游戏五秒后退出只留新游戏的背包) {
    旧存档();
    从菜单开始("new");
    ASSERT_EQ(engine().current_scene(), "游戏场景");
    // Well past the first save at one second, so the old 30 木头 and 50 货币 must have been replaced
    // on disk.
    step_seconds(5);
    测试::重新启动();
    从菜单开始("continue");
    ASSERT_EQ(engine().current_scene(), "游戏场景");
    EXPECT_TRUE(背包组件().背包物品.empty());
}

TEST_F(存档一致性, 旧存档上开新游戏半秒就退出则没有存档) {
    旧存档();
    从菜单开始("new");
    // Quits before the first save at one second: the old game must already be unmarked and the new
    // one not yet marked, so continue stays in the menu.
    step_seconds(0.5);
    测试::重新启动();
    从菜单开始("continue");
    EXPECT_EQ(engine().current_scene(), "菜单场景");
    auto* 提示 = engine().find_by_path("画布/游戏提示/文本");
    ASSERT_NE(提示, nullptr) << "the menu's prompt is showing";
    EXPECT_EQ(提示->get_component<平台::Text>()->text(), 菜单UI::k没有存档提示);
}

TEST_F(存档一致性, 死亡后开新游戏没有残留的空堆) {
    从菜单开始("new");
    step_seconds(1.5);
    背包组件().添加物品("木头", 5);
    背包组件().添加物品("苹果", 2);
    玩家().受伤(1000);
    step(3);
    ASSERT_TRUE(logged("死亡"));
    测试::重新启动();
    从菜单开始("continue");
    EXPECT_EQ(engine().current_scene(), "菜单场景") << "a death leaves no game to continue";
    从菜单开始("new");
    step_seconds(5);
    测试::重新启动();
    从菜单开始("continue");
    ASSERT_EQ(engine().current_scene(), "游戏场景");
    EXPECT_TRUE(背包组件().背包物品.empty());
    // The file is checked as well as the loaded list, since a loader that skipped empty stacks
    // would hide them.
    auto j = 平台::Json::parse(读文件(save_path("背包数据.json")));
    EXPECT_TRUE(j["物品列表"].empty());
}

TEST_F(存档一致性, 继续游戏恢复背包与属性) {
    从菜单开始("new");
    step_seconds(1.5);
    背包组件().添加物品("木头", 5);
    背包组件().添加物品("火把", 1);
    背包组件().背包物品[1]->是否装备 = true;
    // The equipped flag was set straight on the item, so this explicit save is what puts it in the
    // file.
    ASSERT_TRUE(背包组件().背包存储->保存背包数据(背包组件().背包物品));
    玩家().属性点 = 7.5f;
    玩家().最大生命 = 120.0f;
    // No save is called here for the player's values; they have to reach the disk through this
    // step or the restart.
    step();
    测试::重新启动();
    从菜单开始("continue");
    ASSERT_EQ(engine().current_scene(), "游戏场景");
    auto& 物品们 = 背包组件().背包物品;
    ASSERT_EQ(物品们.size(), 2u);
    EXPECT_EQ(物品们[0]->物品数据->名称, "木头");
    EXPECT_EQ(物品们[0]->数量, 5);
    EXPECT_TRUE(物品们[1]->是否装备);
    EXPECT_FLOAT_EQ(玩家().属性点, 7.5f);
    EXPECT_FLOAT_EQ(玩家().最大生命, 120.0f);
}

} // namespace
