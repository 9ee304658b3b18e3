// A chest from start to continue through the real executable, as a player does it: craft 木宝箱 in
// the backpack, build it, aim at the ground and place it with the confirm button, tap it open and
// deposit a stack; after the autosave and a continue the chest stands where it was with the stack
// inside, and a second chest on the same spot is refused. The developer commands give the goods and
// pick the stacks the way a tap on their cells does.
#include <string>

#include <gtest/gtest.h>

#include "平台/Format.h"
#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Json;

// The pointer where the chest goes: on the ground a few units in front of the camera, clear of the
// build panel at the bottom of the 1280 × 720 screen (script coordinates, from the top left).
constexpr const char* k地面点 = "760 430";

class 建造宝箱测试 : public 测试::ExecutableTest {
  protected:
    // Developer mode for the dev commands that set the scene up.
    int 运行(const std::string& 脚本) {
        auto r =
            测试::run_game({.args = "--headless --dev --seed 7", .save_dir = 目录.path(), .script = 脚本});
        上次输出 = r.output;
        return r.status;
    }
    Json 读(const std::string& 名) { return Json::parse(测试::读文件(目录.path() + "/" + 名)); }
    const std::string& 输出() const { return 上次输出; }
    std::string 日志() { return 测试::读文件(目录.path() + "/linye.log"); }

    // From the game: the wood for one chest, the backpack opened, the chest crafted, its stack shown
    // as a tap on its cell shows it, build mode started and the pointer on the ground.
    static std::string 做箱子并开始建造() {
        return std::string("dev give 木头 30\nframes 2\n"
                           "click 打开背包按钮\nframes 2\n"
                           "click 木宝箱\nframes 2\nexpect-text 材料需求文本 木头:30  \n"
                           "click 制作\nframes 2\nexpect-log 成功合成 木宝箱\n"
                           "dev select 木宝箱\nframes 2\n"
                           "expect-text 画布/背包背景/背包的子级/物品详细信息/名称 木宝箱\n"
                           "click 建造\nframes 2\nexpect-log 进入建造模式！\nexpect-active 建造按钮 yes\n"
                           "mouse move ") +
               k地面点 + "\nframes 10\n";
    }

    测试::TempDir 目录;
    std::string 上次输出;
};

TEST_F(建造宝箱测试, 造箱子放下存入物品后继续时都在) {
    const std::string 箱格 = "画布/背包背景/背包的子级/宝箱背景/宝箱格子/内容/物品格子(Clone)/";
    const std::string 第一局 = "frames 5\nclick 开始游戏按钮\nframes 120\ndev give 苹果 3\n" +
                               做箱子并开始建造() +
                               "click 确认建造按钮\nframes 2\nexpect-log 建筑已放置！\n"
                               "click 关闭背包按钮\nframes 2\n"
                               // A tap on the placed chest opens it beside the backpack.
                               "mouse click " +
                               k地面点 +
                               "\nframes 2\nexpect-active 宝箱背景 yes\n"
                               "dev select 苹果\nframes 2\n"
                               "expect-text 画布/背包背景/背包的子级/物品详细信息/名称 苹果\n"
                               "click 存入\nframes 2\nexpect-text " +
                               箱格 +
                               "名称 苹果\n"
                               "click 关闭背包按钮\nframes 1900\nexpect-log 自动存档完成\nquit\n";
    ASSERT_EQ(运行(第一局), 0) << 输出();

    const auto 建筑 = 读("建筑物数据.json")["建筑物数据"];
    ASSERT_EQ(建筑.size(), 1u) << 建筑.dump();
    EXPECT_EQ(建筑[0]["建筑物类型"], "木宝箱(Clone)");
    const std::string ID = 建筑[0]["建筑物ID"];
    const auto 位置 = 建筑[0]["位置"];
    const auto 宝箱 = 读("宝箱存档.json")["宝箱列表"];
    ASSERT_EQ(宝箱.size(), 1u) << 宝箱.dump();
    EXPECT_EQ(宝箱[0]["唯一ID"], ID);
    ASSERT_EQ(宝箱[0]["物品列表"].size(), 1u);
    EXPECT_EQ(宝箱[0]["物品列表"][0]["物品名称"], "苹果");
    EXPECT_EQ(宝箱[0]["物品列表"][0]["数量"], 3);
    const auto 背包 = 读("背包数据.json"); // kept: the loop below reads into it
    for (const auto& s : 背包["物品列表"])
        EXPECT_NE(s["物品名称"], "苹果") << "the apples moved into the chest";

    // Continue: the chest is rebuilt where it stood and holds the apples. A second chest on the same
    // spot is refused and build mode stays on.
    const std::string 第二局 = "frames 5\nclick 继续游戏按钮\nframes 60\n"
                               "expect-log 找到匹配的建筑物，唯一ID: " +
                               ID +
                               "\nexpect-log 宝箱数据已加载\n"
                               "mouse click " +
                               k地面点 + "\nframes 2\nexpect-active 宝箱背景 yes\nexpect-text " + 箱格 +
                               "名称 苹果\nexpect-text " + 箱格 +
                               "数量 3\n"
                               "click 关闭背包按钮\nframes 2\n" +
                               做箱子并开始建造() +
                               "click 确认建造按钮\nframes 2\nexpect-log 无法放置建筑，位置被占用！\n"
                               "expect-active 建造按钮 yes\nquit\n";
    ASSERT_EQ(运行(第二局), 0) << 输出();
    const std::string 记录 = 日志();
    EXPECT_NE(记录.find("创建建筑物，类型: 木宝箱(Clone), 位置: (" + 平台::fixed(位置["x"].get<double>(), 2)),
              std::string::npos);
    // Nothing was saved after the refusal: still the one chest.
    EXPECT_EQ(读("建筑物数据.json")["建筑物数据"].size(), 1u);
}

} // namespace
