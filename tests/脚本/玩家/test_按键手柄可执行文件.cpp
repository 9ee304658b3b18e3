// The real executable, headless, driven by the script player: keys and a game controller press the
// HUD's buttons as a finger would, the key hint at the bottom edge, and a controller that comes and
// goes in the middle of a game.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "平台/render/ImageFile.h"

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

class 按键手柄可执行文件测试 : public 测试::ExecutableTest {
  protected:
    int 运行(const std::string& 脚本, const std::string& 参数 = "") {
        return 测试::run_game({.args = "--headless --seed 2 " + 参数,
                               .save_dir = 目录.path() + "/存档",
                               .script = 脚本,
                               .env = "LINYE_AUTOSTART=new"})
            .status;
    }
    平台::Json 位置() const {
        return 平台::Json::parse(测试::读文件(目录.path() + "/存档/玩家位置.json"))["位置"];
    }
    std::string 日志() const { return 测试::读文件(目录.path() + "/存档/linye.log"); }

    测试::TempDir 目录;
};

TEST_F(按键手柄可执行文件测试, 键盘按下界面上的按钮) {
    ASSERT_EQ(运行("frames 30\n"
                   "expect-text 按键提示 Tab/I 背包\n"
                   "key press Tab\nframes 2\nexpect-active 背包的子级 yes\n"
                   "key press I\nframes 2\nexpect-active 背包的子级 no\n"
                   "key press C\nframes 2\nexpect-active 工作台背景 yes\n"
                   "key press Escape\nframes 2\nexpect-active 背包的子级 no\n"
                   "expect-active 确认 no\n"
                   "key press Escape\nframes 2\nexpect-active 确认 yes\n"
                   "key press Tab\nframes 2\nexpect-active 背包的子级 no\n" // the dialog holds the keys
                   "key press Escape\nframes 2\nexpect-active 确认 no\n"
                   "quit\n"),
              0)
        << 日志();
}

TEST_F(按键手柄可执行文件测试, 手柄走路跳跃并操作面板且可以中途拔插) {
    ASSERT_EQ(运行("frames 30\n"
                   "pad connect\nframes 1\n"
                   "expect-text 按键提示 左摇杆 移动\n"
                   "pad axis left-y 1\nframes 60\npad axis left-y 0\nframes 5\n"
                   "pad press north\nframes 2\nexpect-active 背包的子级 yes\n"
                   "pad press east\nframes 2\nexpect-active 背包的子级 no\n"
                   "pad press start\nframes 2\nexpect-active 确认 yes\n"
                   "pad press east\nframes 2\nexpect-active 确认 no\n"
                   // Pulled out while pushed forward: the character stops.
                   "pad axis left-y 1\nframes 10\npad disconnect\nframes 30\n"
                   "expect-text 按键提示 WASD 移动\n"
                   "pad connect\nframes 1\npad press south\nframes 8\n"
                   "quit\n"),
              0)
        << 日志();
    const auto p = 位置();
    // About one second forward at 10 units a second, then a sixth of a second before the pull.
    EXPECT_GT(p["z"].get<float>(), 8.0f);
    EXPECT_LT(p["z"].get<float>(), 14.0f) << "stopped when the controller went away";
    EXPECT_GT(p["y"].get<float>(), 0.3f) << "South jumps when no panel is open";
}

TEST_F(按键手柄可执行文件测试, 手柄确认键按下返回提示的确认) {
    ASSERT_EQ(运行("frames 30\npad connect\npad press start\nframes 2\npad press south\nframes 30\n"
                   "expect-log 开始加载场景：菜单场景\nquit\n"),
              0)
        << 日志();
}

TEST_F(按键手柄可执行文件测试, 触控方式不显示按键提示) {
    EXPECT_EQ(运行("frames 30\nexpect-active 按键提示 no\nquit\n", "--touch"), 0) << 日志();
}

// Under a bare X server (no window manager): F11 fills the display and gives the window back its
// size; the size the window is left at comes back at the next start without --window.
TEST_F(按键手柄可执行文件测试, 全屏切换与记住窗口大小) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string 图 = 目录.path() + "/图";
    auto 启动 = [&](const std::string& 脚本, const std::string& 参数) {
        return 测试::run_game({.args = 参数,
                               .save_dir = 目录.path() + "/存档",
                               .script = 脚本,
                               .env = "LINYE_AUTOSTART=new",
                               .wrapper = "xvfb-run -a -s '-screen 0 1600x900x24'"})
            .status;
    };
    auto 尺寸 = [&](const std::string& 名) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> 像素;
        EXPECT_TRUE(平台::ImageFile::load_rgba(图 + 名, w, h, 像素)) << 名;
        return std::pair{w, h};
    };
    ASSERT_EQ(启动("frames 10\nscreenshot " + 图 + "1.png\nkey press F11\nframes 10\nscreenshot " + 图 +
                       "2.png\nkey press F11\nframes 10\nscreenshot " + 图 + "3.png\nquit\n",
                   "--window 800x600"),
              0)
        << 日志();
    EXPECT_EQ(尺寸("1.png"), std::pair(800, 600));
    EXPECT_EQ(尺寸("2.png"), std::pair(1600, 900));
    EXPECT_EQ(尺寸("3.png"), std::pair(800, 600));
    ASSERT_EQ(启动("frames 10\nscreenshot " + 图 + "4.png\nquit\n", ""), 0) << 日志();
    EXPECT_EQ(尺寸("4.png"), std::pair(800, 600)) << "remembered, not the default 1280x720";
    EXPECT_NE(日志().find("恢复上次的窗口大小 800x600"), std::string::npos);
    // A damaged size in the preferences is named and the default size used.
    const std::string 偏好 = 目录.path() + "/存档/偏好设置.prefs.json";
    auto 内容 = 平台::Json::parse(测试::读文件(偏好));
    内容["int"]["窗口宽度"] = 99999;
    测试::写文件(偏好, 内容.dump());
    ASSERT_EQ(启动("frames 10\nscreenshot " + 图 + "5.png\nquit\n", ""), 0) << 日志();
    EXPECT_EQ(尺寸("5.png"), std::pair(1280, 720));
    EXPECT_NE(日志().find("偏好设置里的窗口大小 99999x600 不合理，用默认大小"), std::string::npos);
}

} // namespace
