// The first night's preparation through the real executable, with a player's input: a progress
// stored at the campfire step, a campfire built and placed from the backpack, the goal line moving on,
// the dusk warning naming the campfire at 17:30, and the first zombie of the night announced.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

class 入夜可执行文件 : public 测试::ExecutableTest {};

int 次数(const std::string& 文本, const std::string& 片段) {
    int n = 0;
    for (auto i = 文本.find(片段); i != std::string::npos; i = 文本.find(片段, i + 片段.size()))
        ++n;
    return n;
}

TEST_F(入夜可执行文件, 放下火堆后黄昏指向它夜里报第一个敌人) {
    测试::TempDir 存档;
    // A player who stopped at the campfire step.
    测试::写文件(存档.path() + "/偏好设置.prefs.json", R"({"int":{"新手提示进度":5}})");
    const std::string 脚本 =
        "frames 5\nclick 开始游戏按钮\nframes 60\n"
        "expect-text 画布/首个目标提示/文本 目标 6/8\n"
        "dev give 木火堆 1\nclick 打开背包按钮\nframes 3\ndev select 木火堆\nframes 3\n"
        "click 建造\nframes 3\nmouse move 700 330\nframes 5\nclick 确认建造按钮\nframes 3\n"
        "expect-log 建筑已放置\nclick 关闭背包按钮\nframes 3\n"
        "expect-text 画布/首个目标提示/文本 目标 7/8\n"
        "dev time 1 3 1 17 29\nframes 120\n"
        "expect-active 画布/入夜提醒/横幅 yes\n"
        "expect-text 画布/入夜提醒/横幅/文本 天快黑了！最近的火堆在你前方\n"
        "dev time 1 3 1 20 0\nframes 2400\n"
        "expect-log 夜里的第一个敌人来了：僵尸\nquit\n";
    const auto r =
        测试::run_game({.args = "--headless --dev --seed 7", .save_dir = 存档.path(), .script = 脚本});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string 日志 = 测试::读文件(存档.path() + "/linye.log");
    EXPECT_EQ(次数(日志, "天快黑了的提醒已显示"), 1);
    EXPECT_EQ(次数(日志, "夜里的第一个敌人来了"), 1);
    EXPECT_NE(日志.find("新手提示进度：6"), std::string::npos);
}

} // namespace
