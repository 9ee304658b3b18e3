// Walls through the real executable, as a player builds them: a second wall led onto the first is
// refused with the occupied message and stays a preview; led one cell aside it is placed, and the
// saved walls stand side by side on neighbouring cells.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Json;

class 建筑不重叠可执行文件测试 : public 测试::ExecutableTest {
  protected:
    测试::TempDir 目录;
};

TEST_F(建筑不重叠可执行文件测试, 第二面墙在同一格被拒绝而在旁边一格放下) {
    // The pointer in script pixels from the top left, over the ground in front of the hero.
    auto 建造 = [](const std::string& 指针) {
        return "mouse move " + 指针 + "\nframes 10\nclick 确认建造按钮\nframes 2\n";
    };
    const std::string 脚本 = "frames 5\nclick 开始游戏按钮\nframes 120\ndev give 木墙 3\nframes 2\n"
                             "click 打开背包按钮\nframes 2\n"
                             "dev select 木墙\nframes 2\nclick 建造\nframes 2\n" +
                             建造("640 430") + "expect-log 建筑已放置！\n" +
                             "dev select 木墙\nframes 2\nclick 建造\nframes 2\n" + 建造("640 430") +
                             "expect-log 无法放置建筑，位置被占用！\nexpect-active 建造按钮 yes\n" +
                             建造("700 430") + "quit\n";
    auto r = 测试::run_game({.args = "--headless --dev --seed 7", .save_dir = 目录.path(), .script = 脚本});
    ASSERT_EQ(r.status, 0) << r.output;

    const auto 文件 = Json::parse(测试::读文件(目录.path() + "/建筑物数据.json"));
    const auto& 墙 = 文件["建筑物数据"];
    ASSERT_EQ(墙.size(), 2u) << 文件.dump();
    const auto& a = 墙[0]["位置"];
    const auto& b = 墙[1]["位置"];
    // Neighbouring cells along the wall's length: a metre apart, on the same line.
    EXPECT_DOUBLE_EQ(std::abs(b["x"].get<double>() - a["x"].get<double>()), 1.0);
    EXPECT_DOUBLE_EQ(b["z"].get<double>(), a["z"].get<double>());
    const std::string 日志 = 测试::读文件(目录.path() + "/linye.log");
    EXPECT_NE(日志.find("无法放置建筑，位置被占用！"), std::string::npos);
}

} // namespace
