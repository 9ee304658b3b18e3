// Leaving and continuing through the real executable, as a player would try to profit from it: a
// sword equipped before leaving must not add its attack a second time after continuing, taking it off
// must take its bonus off once, and an eaten apple must stay eaten.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/界面坐标.h"
#include "support/游戏/测试工具.h"

namespace {

class 离开后继续测试 : public 测试::ExecutableTest {
  protected:
    void SetUp() override {
        ExecutableTest::SetUp();
        if (IsSkipped()) return;
        // A game saved a moment ago: the menu offers to continue it.
        ASSERT_EQ(运行("frames 5\nclick 开始游戏按钮\nframes 90\nquit\n"), 0) << 输出();
        ASSERT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 1);
        // A knife (攻击 +5) and three apples in the backpack, the player hungry.
        测试::写文件(
            文件("背包数据.json"),
            R"({"物品列表":[{"物品名称":"木刀","数量":1,"是否装备":false},{"物品名称":"苹果","数量":3}]})");
        auto 玩家 = 读("玩家数据.json");
        玩家["饥饿值"] = 50.0;
        测试::写文件(文件("玩家数据.json"), 玩家.dump());
        基础攻击 = 玩家["攻击"].get<float>();
    }

    int 运行(const std::string& 脚本) {
        auto r = 测试::run_game({.args = "--headless", .save_dir = 目录.path(), .script = 脚本});
        上次输出 = r.output;
        return r.status;
    }
    std::string 文件(const std::string& 名) const { return 目录.path() + "/" + 名; }
    平台::Json 读(const std::string& 名) const { return 平台::Json::parse(测试::读文件(文件(名))); }
    const std::string& 输出() const { return 上次输出; }
    std::string 日志() const { return 测试::读文件(文件("linye.log")); }
    平台::Json 背包里的(const std::string& 名称) const {
        const auto 背包 = 读("背包数据.json");
        for (const auto& s : 背包["物品列表"])
            if (s["物品名称"] == 名称) return s;
        return nullptr;
    }

    // A press on the backpack grid's cell.
    static std::string 点格(int 格) { return 测试::点击(测试::背包格子中心(格)) + "frames 2\n"; }
    static constexpr const char* 继续 =
        "frames 5\nclick 继续游戏按钮\nframes 60\nexpect-log 背包数据已加载\n";
    static constexpr const char* 打开背包 = "click 打开背包按钮\nframes 2\n";
    static constexpr const char* 关闭背包 = "click 关闭背包按钮\nframes 2\n";
    static constexpr const char* 返回菜单 =
        "click 返回菜单按钮\nframes 2\nclick 画布/返回菜单按钮/背景/确认\n"
        "frames 30\nexpect-active 继续游戏按钮 yes\n";

    测试::TempDir 目录;
    std::string 上次输出;
    float 基础攻击 = 0.0f;
};

TEST_F(离开后继续测试, 装备后返回菜单再继续不会再加一次攻击) {
    const std::string 脚本 = std::string(继续) + 打开背包 + 点格(0) + "click 装备\nframes 2\n" + 关闭背包 +
                             返回菜单 + 继续 + 打开背包 + 点格(0) +
                             // Still worn: the detail view offers only to take it off.
                             "expect-active 卸载装备 yes\nexpect-active 装备 no\n" + 关闭背包 + 返回菜单 +
                             继续 + "quit\n";
    ASSERT_EQ(运行(脚本), 0) << 输出();
    EXPECT_FLOAT_EQ(读("玩家数据.json")["攻击"].get<float>(), 基础攻击 + 5.0f) << "counted once";
    EXPECT_EQ(背包里的("木刀")["是否装备"], true);
    EXPECT_NE(日志().find("返回菜单前的存档完成"), std::string::npos);
    EXPECT_NE(日志().find("退出游戏前的存档完成"), std::string::npos) << "quitting saves too";
}

TEST_F(离开后继续测试, 卸下后返回菜单再继续只扣一次攻击) {
    const std::string 脚本 = std::string(继续) + 打开背包 + 点格(0) + "click 装备\nframes 2\n" + 关闭背包 +
                             返回菜单 + 继续 + 打开背包 + 点格(0) + "click 卸载装备\nframes 2\n" + 关闭背包 +
                             返回菜单 + 继续 + 打开背包 + 点格(0) + "expect-active 装备 yes\n" + 关闭背包 +
                             "quit\n";
    ASSERT_EQ(运行(脚本), 0) << 输出();
    EXPECT_FLOAT_EQ(读("玩家数据.json")["攻击"].get<float>(), 基础攻击);
    EXPECT_EQ(背包里的("木刀")["是否装备"], false);
}

TEST_F(离开后继续测试, 吃掉的苹果返回菜单再继续后仍是吃掉的) {
    const std::string 脚本 = std::string(继续) + 打开背包 + 点格(1) + "click 使用\nframes 2\n" + 关闭背包 +
                             返回菜单 + 继续 + "quit\n";
    ASSERT_EQ(运行(脚本), 0) << 输出();
    EXPECT_EQ(背包里的("苹果")["数量"], 2);
    const float 饥饿 = 读("玩家数据.json")["饥饿值"].get<float>();
    EXPECT_GT(饥饿, 55.0f) << "the apple's 6 hunger stayed";
    EXPECT_LT(饥饿, 56.0f);
}

TEST_F(离开后继续测试, 退出时也写下背包而不只是自动存档) {
    // Eat and quit at once, long before any autosave: the continue finds the apple eaten.
    ASSERT_EQ(运行(std::string(继续) + 打开背包 + 点格(1) + "click 使用\nframes 2\nquit\n"), 0) << 输出();
    EXPECT_EQ(背包里的("苹果")["数量"], 2);
    ASSERT_EQ(运行(std::string(继续) + "quit\n"), 0) << 输出();
    EXPECT_EQ(背包里的("苹果")["数量"], 2);
    EXPECT_EQ(日志().find("自动存档完成"), std::string::npos) << "no autosave was needed";
}

} // namespace
