// The real executable, headless, over 40 fresh worlds: the character's head and chest stay in view
// (inside the frame, nothing the camera collides with on the line to them, canopies included) on
// the first frames of a new game and on a walk with keys and mouse drags through the densest stand
// of trees; walking with S, A and D alone never turns the camera.
#include <future>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

struct 统计行 {
    long 帧 = 0, 可见 = 0;
    double 转过 = 0.0;
};

// Every "视线统计：共 N 帧，可见 V 帧 … 朝向转过 D 度" line of a log, in order.
std::vector<统计行> 统计行们(const std::string& 日志) {
    static const std::regex 行(R"(视线统计：共 (\d+) 帧，可见 (\d+) 帧.*朝向转过 (-?[0-9.]+) 度)");
    std::vector<统计行> 结果;
    for (auto it = std::sregex_iterator(日志.begin(), 日志.end(), 行); it != std::sregex_iterator(); ++it)
        结果.push_back({std::stol((*it)[1]), std::stol((*it)[2]), std::stod((*it)[3])});
    return 结果;
}

// A fresh world's first 90 frames, then the densest stand: walking forward while orbiting, backing
// off sideways while orbiting the other way and tilting down, strafing while tilting up past the
// limit, walking diagonally, fast swings and a steep tilt, and backing off with no drag. The orbit
// uses the right button, so no drag is also a strike.
std::string 林中行走脚本() {
    std::string s = "frames 10\nsight begin\nframes 90\nsight end\nforest\nframes 90\nsight begin\n";
    int x = 640, y = 360;
    auto 段 = [&](std::vector<std::string> 键, int dx, int dy, int 帧) {
        for (auto& k : 键)
            s += "key down " + k + "\n";
        for (int i = 0; i < 帧; ++i) {
            x = std::clamp(x + dx, 5, 1275);
            y = std::clamp(y + dy, 5, 715);
            s += "mouse move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
        }
        for (auto& k : 键)
            s += "key up " + k + "\n";
    };
    auto 按下 = [&] { s += "mouse down right " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    auto 松开 = [&] { s += "mouse up right " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    按下();
    段({"W"}, 3, 0, 120);
    段({"S", "A"}, -3, 1, 120);
    段({"D"}, 2, -2, 120);
    段({"W", "D"}, 0, 0, 60);
    松开();
    x = 640, y = 360;
    s += "mouse move 640 360\n";
    按下();
    段({"A"}, -20, 0, 30);
    段({"W"}, 0, 6, 40);
    松开();
    段({"S"}, 0, 0, 60);
    s += "sight end\nquit\n";
    return s;
}

class 摄像机视线可执行文件测试 : public 测试::ExecutableTest {};

TEST_F(摄像机视线可执行文件测试, 四十个新世界里头和胸在画面中且没有遮挡) {
    constexpr int k种子数 = 40;
    constexpr int k同时运行 = 4;
    const std::string 脚本 = 林中行走脚本();
    struct 一局 {
        int 状态 = -1;
        std::string 日志, 输出;
    };
    auto 玩 = [&](int 种子) {
        测试::TempDir 目录;
        auto r = 测试::run_game({.args = "--headless --dev --seed " + std::to_string(种子),
                                 .save_dir = 目录.path(),
                                 .script = 脚本,
                                 .env = "LINYE_AUTOSTART=new"});
        return 一局{r.status, 测试::读文件(目录.path() + "/linye.log"), r.output};
    };
    std::vector<一局> 局(k种子数);
    for (int 起 = 0; 起 < k种子数; 起 += k同时运行) {
        std::vector<std::future<一局>> 进行中;
        for (int i = 起; i < std::min(起 + k同时运行, k种子数); ++i)
            进行中.push_back(std::async(std::launch::async, 玩, i + 1));
        for (int i = 0; i < static_cast<int>(进行中.size()); ++i)
            局[static_cast<std::size_t>(起 + i)] = 进行中[static_cast<std::size_t>(i)].get();
    }

    long 林中帧 = 0, 林中可见 = 0;
    for (int i = 0; i < k种子数; ++i) {
        SCOPED_TRACE("种子 " + std::to_string(i + 1));
        const auto& g = 局[static_cast<std::size_t>(i)];
        ASSERT_EQ(g.状态, 0) << g.输出;
        ASSERT_NE(g.日志.find("移到最密的树林"), std::string::npos);
        const auto 行 = 统计行们(g.日志);
        ASSERT_EQ(行.size(), 2u) << g.日志;
        // A fresh world never opens with the character hidden, not for one frame.
        EXPECT_EQ(行[0].帧, 90);
        EXPECT_EQ(行[0].可见, 行[0].帧);
        // Every paused-free frame of the walk counted.
        EXPECT_EQ(行[1].帧, 550);
        林中帧 += 行[1].帧;
        林中可见 += 行[1].可见;
    }
    const double 比例 = static_cast<double>(林中可见) / static_cast<double>(林中帧);
    EXPECT_GE(比例, 0.99) << 林中可见 << " / " << 林中帧;
}

TEST_F(摄像机视线可执行文件测试, 只用S_A_D行走时摄像机不转) {
    测试::TempDir 目录;
    std::string 脚本 = "frames 10\n";
    for (const char* 键 : {"S", "A", "D", "S D", "A S"}) {
        脚本 += "sight begin\n";
        std::string 键们 = 键;
        for (std::size_t p = 0; p < 键们.size(); p += 2)
            脚本 += std::string("key down ") + 键们[p] + "\n";
        脚本 += "frames 90\n";
        for (std::size_t p = 0; p < 键们.size(); p += 2)
            脚本 += std::string("key up ") + 键们[p] + "\n";
        脚本 += "sight end\n";
    }
    脚本 += "quit\n";
    auto r = 测试::run_game({.args = "--headless --dev --seed 3",
                             .save_dir = 目录.path(),
                             .script = 脚本,
                             .env = "LINYE_AUTOSTART=new"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string 日志 = 测试::读文件(目录.path() + "/linye.log");
    const auto 行 = 统计行们(日志);
    ASSERT_EQ(行.size(), 5u) << 日志;
    for (const auto& l : 行) {
        EXPECT_EQ(l.转过, 0.0);
        EXPECT_EQ(l.可见, l.帧);
    }
}

} // namespace
