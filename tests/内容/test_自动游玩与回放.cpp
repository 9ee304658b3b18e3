// The random player and record/replay through the real executable: seeded soak runs end cleanly
// with readable save files and repeat from their seed; a recorded run (headless, and windowed on a
// private X server when there is one) replayed headless from the same starting saves writes the
// same save files byte for byte; the frame and second budgets hold with all three.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "平台/window/XvfbDisplay.h"
#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

namespace fs = std::filesystem;

// What the run leaves besides the saves.
// The generation file counts commits and the backups hold the previous one: both depend on how the
// background writer happened to group the commits, not on the play.
bool 不是存档(const std::string& 名) {
    return 名 == "linye.log" || 名 == "存档代数.json" ||
           (名.size() > 4 && 名.compare(名.size() - 4, 4, ".bak") == 0);
}

class 自动游玩与回放 : public 测试::ExecutableTest {
  protected:
    // Runs the game on the save directory; what it printed goes to 输出.
    int 运行(const 测试::TempDir& 存档, const std::string& 参数, const std::string& 环境 = "") {
        auto r = 测试::run_game({.args = "--verbose " + 参数, .save_dir = 存档.path(), .env = 环境});
        输出 = r.output;
        return r.status;
    }
    // Every save file by name: the directory's and the planting file beside it.
    static std::map<std::string, std::string> 存档文件(const 测试::TempDir& 存档) {
        std::map<std::string, std::string> 文件;
        for (const auto& e : fs::directory_iterator(存档.path()))
            if (e.is_regular_file() && !不是存档(e.path().filename().string()))
                文件[e.path().filename().string()] = 测试::读文件(e.path().string());
        const std::string 旁边 = 存档.path() + "种植数据.json";
        if (fs::exists(旁边)) 文件["(旁边)种植数据.json"] = 测试::读文件(旁边);
        return 文件;
    }
    static void 相同(const 测试::TempDir& a, const 测试::TempDir& b) {
        const auto 甲 = 存档文件(a), 乙 = 存档文件(b);
        ASSERT_GE(甲.size(), 4u) << "the run wrote its saves";
        EXPECT_EQ(甲.size(), 乙.size());
        for (const auto& [名, 内容] : 甲) {
            auto it = 乙.find(名);
            ASSERT_NE(it, 乙.end()) << 名;
            EXPECT_TRUE(it->second == 内容) << 名 << " differs";
        }
    }
    std::string 输出; // what the last run printed
};

TEST_F(自动游玩与回放, 两个种子各玩三千帧干净结束且存档可读同一种子重玩一样) {
    for (const char* 种子 : {"1", "2"}) {
        测试::TempDir 存档;
        ASSERT_EQ(运行(存档, std::string("--headless --autoplay ") + 种子 + " --frames 3000"), 0) << 输出;
        const std::string 记录 = 输出;
        EXPECT_EQ(记录.find("[错误]"), std::string::npos) << 种子 << "\n"
                                                          << 记录.substr(记录.find("[错误]"), 400);
        EXPECT_NE(记录.find("场景已加载：游戏场景"), std::string::npos) << "it got from the menu into a game";
        EXPECT_NE(记录.find("自动游玩 第"), std::string::npos);
        const auto 文件 = 存档文件(存档);
        EXPECT_GE(文件.size(), 4u);
        for (const auto& [名, 内容] : 文件) {
            if (名.size() < 5 || 名.substr(名.size() - 5) != ".json") continue;
            EXPECT_FALSE(平台::Json::parse(内容, nullptr, false).is_discarded()) << 种子 << " " << 名;
        }
        if (std::string(种子) == "1") {
            测试::TempDir 再玩;
            ASSERT_EQ(运行(再玩, "--headless --autoplay 1 --frames 3000"), 0) << 输出;
            相同(存档, 再玩);
        }
    }
}

TEST_F(自动游玩与回放, 录下的一局无窗口回放得到相同的存档) {
    测试::TempDir 文件夹, 原来, 回放;
    const std::string 录制 = 文件夹.path() + "/录制.txt";
    ASSERT_EQ(运行(原来, "--headless --autoplay 3 --frames 2400 --record '" + 录制 + "'"), 0) << 输出;
    ASSERT_EQ(运行(回放, "--headless --script '" + 录制 + "'"), 0) << 输出;
    相同(原来, 回放);

    // A scripted run with developer commands: they are copied into the recording where they ran.
    测试::TempDir 脚本原来, 脚本回放;
    const std::string 脚本 = 文件夹.path() + "/脚本.txt", 录制二 = 文件夹.path() + "/录制二.txt";
    测试::写文件(脚本,
                 "frames 5\nclick 开始游戏按钮\nframes 60\ndev give 木头 30\ndev timescale 2\n"
                 "key down W\nframes 40\nkey up W\nclick 打开背包按钮\nframes 2\nclick 木宝箱\nframes 2\n"
                 "click 制作\nframes 2\nclick 关闭背包按钮\nframes 2\ndev save\nframes 30\n");
    ASSERT_EQ(运行(脚本原来, "--headless --dev --script '" + 脚本 + "' --record '" + 录制二 + "'"), 0)
        << 输出;
    const std::string 录下的 = 测试::读文件(录制二);
    EXPECT_NE(录下的.find("\ndev give 木头 30\n"), std::string::npos);
    EXPECT_NE(录下的.find("\ndev save\n"), std::string::npos);
    ASSERT_EQ(运行(脚本回放, "--headless --dev --script '" + 录制二 + "'"), 0) << 输出;
    相同(脚本原来, 脚本回放);
    EXPECT_NE(测试::读文件(脚本回放.path() + "/背包数据.json").find("木宝箱"), std::string::npos);
}

TEST_F(自动游玩与回放, 有窗口录下的一局无窗口回放得到相同的存档) {
    std::string 原因;
    auto 显示 = 平台::XvfbDisplay::start(1280, 720, 原因);
    if (!显示) GTEST_SKIP() << 原因;
    测试::TempDir 文件夹, 原来, 回放;
    const std::string 录制 = 文件夹.path() + "/录制.txt";
    ASSERT_EQ(运行(原来, "--mute --autoplay 4 --frames 360 --record '" + 录制 + "'"), 0) << 输出;
    const std::string 录下的 = 测试::读文件(录制);
    EXPECT_NE(录下的.find("录制时：窗口"), std::string::npos);
    ASSERT_EQ(运行(回放, "--headless --script '" + 录制 + "'"), 0) << 输出;
    相同(原来, 回放);
}

TEST_F(自动游玩与回放, 帧数和秒数哪个先到就在哪里结束) {
    测试::TempDir 文件夹, 甲, 乙;
    const std::string 录制一 = 文件夹.path() + "/一.txt", 录制二 = 文件夹.path() + "/二.txt";
    ASSERT_EQ(运行(甲, "--headless --autoplay 5 --frames 40 --seconds 600 --record '" + 录制一 + "'"), 0);
    EXPECT_NE(测试::读文件(录制一).find("# 共 40 帧"), std::string::npos);
    const std::string 脚本 = 文件夹.path() + "/长脚本.txt";
    测试::写文件(脚本, "frames 100000\n");
    ASSERT_EQ(
        运行(乙, "--headless --script '" + 脚本 + "' --seconds 0.5 --frames 1000 --record '" + 录制二 + "'"),
        0);
    EXPECT_NE(测试::读文件(录制二).find("# 共 30 帧"), std::string::npos) << 测试::读文件(录制二);
}

TEST_F(自动游玩与回放, 回放按录下的时间步走) {
    // 400 frames of 0.1 s are 40 s of game time, past the 30 s autosave; 400 frames of 1/60 s are not.
    测试::TempDir 文件夹;
    for (auto [步长, 存了] : {std::pair{"0.1", true}, std::pair{"0.016666666666666666", false}}) {
        测试::TempDir 存档;
        const std::string 录制 = 文件夹.path() + "/步长" + 步长 + ".txt";
        测试::写文件(录制, std::string("replay\nseed 7\nstep ") + 步长 + " 400\n");
        ASSERT_EQ(运行(存档, "--headless --script '" + 录制 + "'", "LINYE_AUTOSTART=new"), 0) << 输出;
        EXPECT_EQ(输出.find("自动存档完成") != std::string::npos, 存了) << 步长;
    }
}

} // namespace
