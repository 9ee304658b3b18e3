// The random player's once-a-minute counter line through the real executable: what
// scripts/soak.sh reads to tell bounded from growing. Its keys and numbers are parsed here the way
// the script parses them, and the creature counters are held against the creatures that live.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

// "自动游玩计数 分钟=1 局=1 …" → its key=value pairs; empty when the line is not there.
std::map<std::string, std::string> 计数行(const std::string& 日志, int 分钟) {
    const std::string 开头 = "自动游玩计数 分钟=" + std::to_string(分钟) + " ";
    std::map<std::string, std::string> 值;
    const auto at = 日志.find(开头);
    if (at == std::string::npos) return 值;
    std::istringstream 行(日志.substr(at, 日志.find('\n', at) - at));
    std::string 词;
    行 >> 词; // the line's name
    while (行 >> 词) {
        const auto eq = 词.find('=');
        if (eq != std::string::npos) 值[词.substr(0, eq)] = 词.substr(eq + 1);
    }
    return 值;
}

bool 是非负整数(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

class 浸泡计数 : public 测试::ExecutableTest {};

TEST_F(浸泡计数, 每分钟一行计数且生物计数与活着的生物相符) {
    测试::TempDir 存档;
    // Starting in a new game, so the first minute is played in the game scene.
    auto r = 测试::run_game({.args = "--headless --mute --autoplay 6 --seconds 130",
                             .save_dir = 存档.path(),
                             .env = "LINYE_AUTOSTART=new"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string 日志 = 测试::读文件(存档.path() + "/linye.log");
    EXPECT_EQ(计数行(日志, 0).size(), 0u) << "no line before the first minute is over";
    EXPECT_EQ(计数行(日志, 3).size(), 0u) << "no line for a minute that was not played";
    for (int 分钟 : {1, 2}) {
        const auto 值 = 计数行(日志, 分钟);
        ASSERT_FALSE(值.empty()) << "minute " << 分钟 << "\n" << 日志.substr(0, 2000);
        for (const char* 键 : {"局", "动作", "对象", "协程", "中立计数", "主动计数", "生物", "BOSS", "拾取物",
                               "离网超5秒", "池空闲", "池按钮", "池文本"}) {
            ASSERT_TRUE(值.count(键)) << 键;
            EXPECT_TRUE(是非负整数(值.at(键))) << 键 << "=" << 值.at(键);
        }
        EXPECT_EQ(值.at("场景"), "游戏场景");
        EXPECT_GE(std::stoi(值.at("局")), 1);
        EXPECT_GT(std::stoi(值.at("对象")), 100) << "the game scene's objects are counted";
        // Every creature that came raised its counter and every one that went lowered it.
        EXPECT_EQ(std::stoi(值.at("中立计数")) + std::stoi(值.at("主动计数")), std::stoi(值.at("生物")))
            << "minute " << 分钟;
    }
    EXPECT_NE(日志.find("自动游玩结束："), std::string::npos);
    EXPECT_NE(日志.find("进入游戏 "), std::string::npos);
}

// The first day of a new game around the home clearing, whose steep flanks have no navigation
// mesh: on these seeds a creature used to come out there and stand frozen for good. Now no
// creature stands off the mesh for more than 5 s, and none comes where there is no mesh.
TEST_F(浸泡计数, 几个种子的头几分钟里没有生物离开导航网格) {
    for (int 种子 : {2, 4, 6}) {
        SCOPED_TRACE(种子);
        测试::TempDir 存档;
        auto r =
            测试::run_game({.args = "--headless --mute --autoplay " + std::to_string(种子) + " --seconds 240",
                            .save_dir = 存档.path(),
                            .env = "LINYE_AUTOSTART=new",
                            .stderr_only = true});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("附近没有导航网格"), std::string::npos) << r.output;
        const std::string 日志 = 测试::读文件(存档.path() + "/linye.log");
        int 生物 = 0;
        for (int 分钟 = 1; 分钟 <= 4; ++分钟) {
            const auto 值 = 计数行(日志, 分钟);
            ASSERT_TRUE(值.count("离网超5秒")) << "minute " << 分钟;
            EXPECT_EQ(值.at("离网超5秒"), "0") << "minute " << 分钟;
            生物 = std::max(生物, std::stoi(值.at("生物")));
        }
        EXPECT_GE(生物, 3) << "creatures came";
    }
}

} // namespace
