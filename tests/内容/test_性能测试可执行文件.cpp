// `linye --bench` plays its whole route through the real executable and prints one line per phase;
// it never runs in a save folder that already holds a game.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/Harness.h"
#include "support/游戏/测试工具.h"

namespace {

class 性能测试可执行文件 : public 测试::ExecutableTest {};

TEST_F(性能测试可执行文件, 走完固定路线并逐阶段打印帧时间) {
    测试::TempDir 目录;
    const std::string 存档 = 目录.path() + "/新目录";
    auto r = 测试::run_game({.args = "--headless --bench", .save_dir = 存档});
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    for (const char* 阶段 :
         {"菜单", "世界", "行走", "地平线", "背包", "配方", "加点", "商店", "夜晚火光", "返回提示"}) {
        const std::string 开头 = std::string("性能 ") + 阶段 + "：";
        const auto 位置 = r.output.find(开头);
        ASSERT_NE(位置, std::string::npos) << 阶段 << "\n" << r.output.substr(0, 2000);
        const std::string 行 = r.output.substr(位置, r.output.find('\n', 位置) - 位置);
        const int 帧数 = std::stoi(行.substr(开头.size()));
        EXPECT_GE(帧数, 300) << 行;
        for (const char* 项 : {"逻辑 p50 ", "渲染 p50 ", "合计 p50 ", " p95 ", " p99 ", " 最大 "})
            EXPECT_NE(行.find(项), std::string::npos) << 行;
    }
    // The route starts a new game in its own folder: the world and the player were saved there.
    EXPECT_TRUE(std::filesystem::exists(存档 + "/树木数据.json"));
    EXPECT_TRUE(std::filesystem::exists(存档 + "/性能测试路线.txt"));
}

TEST_F(性能测试可执行文件, 不在已有存档的目录里运行) {
    测试::TempDir 目录;
    const std::string 存档文件 = 目录.path() + "/玩家属性.json";
    { std::ofstream(存档文件) << "{\"生命值\": 42}"; }
    auto r = 测试::run_game({.args = "--headless --bench", .save_dir = 目录.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--bench 需要一个空的或不存在的存档目录"), std::string::npos) << r.output;
    EXPECT_EQ(测试::读文件(存档文件), "{\"生命值\": 42}");
}

} // namespace
