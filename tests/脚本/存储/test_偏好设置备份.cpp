// The preferences' previous version through the real executable: a damaged preferences file no
// longer hides "continue" while the saves are there, because the .bak the settings left is restored.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

class 偏好设置备份测试 : public 测试::ExecutableTest {
  protected:
    测试::RunResult 运行(const std::string& 脚本) {
        return 测试::run_game({.args = "--headless", .save_dir = 目录.path(), .script = 脚本});
    }
    std::string 文件(const std::string& 名) const { return 目录.path() + "/" + 名; }
    std::string 偏好() const { return 文件("偏好设置.prefs.json"); }
    std::string 日志() const { return 测试::读文件(文件("linye.log")); }

    测试::TempDir 目录;
};

TEST_F(偏好设置备份测试, 损坏的偏好设置从上一版恢复后仍能继续游戏) {
    // A saved game, then a setting changed in the menu: each write of the preferences keeps the one
    // before it, which holds the saved-game flag too.
    auto r = 运行("frames 5\nclick 开始游戏按钮\nframes 90\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    r = 运行(
        "frames 5\nclick 游戏设置按钮\nframes 2\ndrag 画布/游戏设置面板/滚动条 60 0 0.3\nframes 5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto 备份 = 平台::Json::parse(测试::读文件(偏好() + ".bak"));
    ASSERT_EQ(备份["int"]["存档"], 1) << 备份.dump();

    const std::string 损坏 = R"({"int": {"存档": 1)";
    测试::写文件(偏好(), 损坏);
    r = 运行("frames 30\nexpect-active 继续游戏按钮 yes\nclick 继续游戏按钮\nframes 60\n"
             "expect-log 背包数据已加载\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(日志().find("偏好设置已从上一版恢复"), std::string::npos) << 日志();
    EXPECT_EQ(测试::读文件(偏好() + ".corrupt"), 损坏);
    EXPECT_EQ(平台::Json::parse(测试::读文件(偏好()))["int"]["存档"], 1);
}

} // namespace
