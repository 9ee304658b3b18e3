// The real executable, headless, driven by the script player: the keyboard and mouse on a desktop,
// and with --touch the on-screen joystick and buttons worked by the mouse.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

class 操控可执行文件测试 : public 测试::ExecutableTest {
  protected:
    int 运行(const std::string& 脚本, const std::string& 参数 = "") {
        return 测试::run_game({.args = "--headless " + 参数,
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

TEST_F(操控可执行文件测试, 桌面上W走空格跳) {
    // A few frames of menu and loading, then walk forward for a second and jump at the end.
    ASSERT_EQ(运行("frames 30\n"
                   "key down W\n"
                   "frames 60\n"
                   "key up W\n"
                   "frames 40\n"
                   "mouse click 640 360\n"
                   "key press Space\n"
                   "frames 8\n"
                   "quit\n",
                   // Trees are scattered by the seeded generator: this seed leaves the walk clear.
                   "--seed 2"),
              0)
        << 日志();
    const auto p = 位置();
    EXPECT_GT(p["z"].get<float>(), 6.0f) << "10 units a second along the camera's forward";
    EXPECT_NEAR(p["x"].get<float>(), 0.0f, 1e-3f);
    EXPECT_GT(p["y"].get<float>(), 0.3f) << "in the air";
    EXPECT_EQ(日志().find("找不到"), std::string::npos) << 日志();
}

TEST_F(操控可执行文件测试, 触控方式用鼠标推摇杆按按钮) {
    ASSERT_EQ(运行("frames 30\n"
                   "expect-active 摇杆 yes\n"
                   "drag 摇杆 0 -100 1\n"
                   "click 攻击按钮\n"
                   "frames 30\n"
                   "expect-log 执行攻击\n"
                   "click 跳跃按钮\n"
                   "frames 8\n"
                   "expect-log 角色跳跃\n"
                   "quit\n",
                   "--touch"),
              0)
        << 日志();
    const auto p = 位置();
    EXPECT_GT(p["z"].get<float>(), 2.0f) << "pushed forward for about a second at 5 units a second";
    EXPECT_GT(p["y"].get<float>(), 0.3f);
}

TEST_F(操控可执行文件测试, 桌面上不显示摇杆) {
    EXPECT_EQ(运行("frames 30\nexpect-active 摇杆 no\nquit\n"), 0) << 日志();
}

} // namespace
