// Planting, a tower and a campfire through the real executable, as a player does it: a corn seed
// planted from the backpack grows at each autosave; a tower placed near a deer shoots it until it
// dies; a campfire placed, left to burn for about 100 s and continued burns out at its remaining
// time. The developer commands give the goods, pick the stacks, spawn the deer and speed time up.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/可执行文件测试.h"

namespace {

using 平台::Json;

class 种植防御可执行文件测试 : public 测试::可执行文件测试 {
  protected:
    int 运行(const std::string& 脚本) {
        return 运行游戏({.args = "--headless --dev --seed 7", .script = 脚本});
    }
    // Build mode for the backpack stack of that name, the preview on the ground under the pointer
    // (script pixels from the top left, clear of the build panel), then the panel's button.
    static std::string 建造(const std::string& 名称, const std::string& 指针, const std::string& 按钮) {
        return "dev select " + 名称 +
               "\nframes 2\nclick 建造\nframes 2\nexpect-log 进入建造模式！\nmouse move " + 指针 +
               "\nframes 10\nclick " + 按钮 + "\nframes 2\n";
    }
};

TEST_F(种植防御可执行文件测试, 作物随自动存档生长而塔打死鹿且火堆继续后按剩余时间熄灭) {
    const std::string 第一局 = "frames 5\nclick 开始游戏按钮\nframes 120\n"
                               "dev give 玉米种子 1\ndev give 木塔 1\ndev give 木火堆 1\nframes 2\n"
                               "click 打开背包按钮\nframes 2\n" +
                               建造("玉米种子", "760 430", "确认种植按钮") +
                               "dev save\nframes 2\ndev save\nframes 2\n" +
                               建造("木塔", "560 430", "确认建造按钮") + "expect-log 建筑已放置！\n" +
                               建造("木火堆", "960 430", "确认建造按钮") +
                               "expect-log 建筑已放置！\nclick 关闭背包按钮\nframes 2\n"
                               // Only a kill can bring points now: nobody but the tower strikes the deer.
                               "dev attr 属性点 0\ndev spawn 生物/鹿 6\nframes 600\n"
                               "dev timescale 10\nframes 540\nquit\n";
    ASSERT_EQ(运行(第一局), 0) << 输出();

    // The crop grew one step at each autosave (the leaving save writes it as it is).
    const int 存档次数 = 日志次数("自动存档完成");
    EXPECT_GE(存档次数, 2);
    const auto 作物 = 读("种植数据.json");
    ASSERT_EQ(作物["种植列表"].size(), 1u) << 作物.dump();
    EXPECT_EQ(作物["种植列表"][0]["建筑物类型"], "玉米苗(Clone)");
    EXPECT_NEAR(作物["种植列表"][0]["缩放"]["x"].get<double>(), 0.3 + 存档次数 * 0.01617, 1e-4);

    // The deer died of the tower's bullets: its death rewarded the player.
    EXPECT_GE(读("玩家数据.json")["属性点"].get<double>(), 0.05);

    float 剩余 = -1;
    const auto 建筑 = 读("建筑物数据.json");
    for (const auto& 记录 : 建筑["建筑物数据"])
        if (记录["建筑物类型"] == "木火堆(Clone)") 剩余 = 记录["销毁时间"].get<float>();
    // About 100 s of game time went by after the campfire was placed.
    ASSERT_GT(剩余, 190.0f);
    ASSERT_LT(剩余, 205.0f);

    // Continue at ten times speed (a frame is 1/6 s of game time): still burning 8 s before the
    // remaining time is up, gone 8 s after it.
    const int 之前 = static_cast<int>((剩余 - 8.0f) * 6.0f);
    const std::string 第二局 = "frames 5\nclick 继续游戏按钮\nframes 60\nexpect-active 木火堆(Clone) yes\n"
                               "dev timescale 10\nframes " +
                               std::to_string(之前) +
                               "\nexpect-active 木火堆(Clone) yes\nframes 96\n"
                               "expect-active 木火堆(Clone) no\nexpect-log 隐藏\nquit\n";
    ASSERT_EQ(运行(第二局), 0) << 输出();
    const auto 之后的建筑 = 读("建筑物数据.json");
    for (const auto& 记录 : 之后的建筑["建筑物数据"])
        EXPECT_NE(记录["建筑物类型"], "木火堆(Clone)") << "the burnt-out campfire's record is gone";
}

} // namespace
