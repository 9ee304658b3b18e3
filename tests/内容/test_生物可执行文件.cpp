// The real executable, headless: the clock in the first save of a new game and in the autosave,
// and nights, continued or set by the developer, in which a zombie comes and strikes the player.
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/可执行文件测试.h"

namespace {

using 测试::写文件;
using 测试::读文件;

class 生物可执行文件测试 : public 测试::可执行文件测试 {
  protected:
    // A fixed seed: where the night's first zombie appears, and so when it arrives.
    int 运行(const std::string& 方式, int 帧数) {
        return 运行游戏({.args = "--headless --seed 7 --frames " + std::to_string(帧数),
                         .env = "LINYE_AUTOSTART=" + 方式});
    }
};

TEST_F(生物可执行文件测试, 时间随存档写下而继续的夜里僵尸来打玩家) {
    ASSERT_EQ(运行("new", 100), 0);
    // The first save of a new game writes the clock too, a game second or so after 10:00.
    const std::string 首次 = 读文件(文件("时间数据.json"));
    ASSERT_FALSE(首次.empty());
    EXPECT_EQ(首次.find_first_of(" \n"), std::string::npos) << "compact";
    auto 时间 = 平台::Json::parse(首次);
    EXPECT_EQ(时间["年"], 1);
    EXPECT_EQ(时间["月"], 3);
    EXPECT_EQ(时间["日"], 1);
    EXPECT_EQ(时间["小时"], 10);
    EXPECT_EQ(时间["分钟"], 1);

    // Continue on the evening of 1 March: the autosave after 30 s writes 21:30, and the first
    // zombie, due 15 s in, has reached the player by then.
    写文件(文件("时间数据.json"), R"({"年":1,"月":3,"日":1,"小时":21,"分钟":0,"秒":0})");
    ASSERT_EQ(运行("continue", 60 * 32), 0);
    // Quitting saves once more, a game minute or two later.
    时间 = 读("时间数据.json");
    EXPECT_EQ(时间["小时"], 21);
    EXPECT_GE(时间["分钟"].get<int>(), 30);
    EXPECT_LE(时间["分钟"].get<int>(), 32);
    EXPECT_NE(日志().find("时间数据已存储：{\"年\":1,\"月\":3,\"日\":1,\"小时\":21,\"分钟\":30"),
              std::string::npos);
    const float 生命 = 读("玩家数据.json")["生命值"].get<float>();
    EXPECT_LT(生命, 100.0f - 5.0f) << "struck by the night's zombie";
    EXPECT_GT(生命, 0.0f);
    EXPECT_EQ(日志().find("[信息] 死亡"), std::string::npos);
}

TEST_F(生物可执行文件测试, 开发者把时间设到夜里后僵尸出现并打玩家) {
    // The menu, a new game, then the developer's clock at 22:00: 1 March lies in the early window,
    // 3 March after it.
    for (const char* 日 : {"1", "3"}) {
        SCOPED_TRACE(std::string("3月") + 日 + "日");
        测试::TempDir 存档;
        const std::string 设定 = std::string("1 3 ") + 日 + " 22 0";
        const auto r = 测试::run_game({.args = "--headless --seed 11 --dev",
                                       .save_dir = 存档.path(),
                                       .script = "frames 5\nclick 开始游戏按钮\nframes 60\ndev time " + 设定 +
                                                 "\nexpect-log 时间已设置为 1年 3月 " + 日 +
                                                 "日 22:00:00\nframes 1700\ndev save\n"});
        const std::string 记录 = 读文件(存档.path() + "/linye.log");
        ASSERT_EQ(r.status, 0) << 记录.substr(记录.size() > 2000 ? 记录.size() - 2000 : 0);
        const auto 时间 = 平台::Json::parse(读文件(存档.path() + "/时间数据.json"));
        EXPECT_EQ(时间["日"], std::stoi(日));
        EXPECT_EQ(时间["小时"], 22);
        EXPECT_GE(时间["分钟"].get<int>(), 28);
        const float 生命 = 平台::Json::parse(读文件(存档.path() + "/玩家数据.json"))["生命值"].get<float>();
        EXPECT_LT(生命, 100.0f - 5.0f) << "struck by the night's zombie";
        EXPECT_GT(生命, 0.0f);
    }
}

} // namespace
