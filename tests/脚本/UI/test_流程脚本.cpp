// The whole flow through the real executable and its script player: a new game from the menu,
// past the first autosave, the backpack, back to the menu and continued; and a starving player's
// death, countdown and return to a menu with nothing to continue.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

using 测试::写文件;
using 测试::读文件;

class 流程脚本测试 : public 测试::ExecutableTest {
  protected:
    // Runs the script headless on the test's save directory; the exit status (0: every expectation held).
    int 运行(const std::string& 脚本) {
        auto r = 测试::run_game({.args = "--headless", .save_dir = 目录.path(), .script = 脚本});
        输出 = r.output;
        return r.status;
    }
    平台::Json 读(const std::string& 名) const { return 平台::Json::parse(读文件(目录.path() + "/" + 名)); }
    std::string 失败行() const {
        auto i = 输出.find("脚本第 ");
        return i == std::string::npos ? 输出.substr(输出.size() > 2000 ? 输出.size() - 2000 : 0)
                                      : 输出.substr(i, 300);
    }

    std::string 输出;
    测试::TempDir 目录;
};

TEST_F(流程脚本测试, 新游戏自动存档背包返回菜单并继续) {
    ASSERT_EQ(运行(R"(wait 0.5
expect-active 开始游戏按钮 yes
click 开始游戏按钮
wait 1
expect-active 打开背包按钮 yes
expect-active 游戏结束界面 no
# spend one of the two starting points, so the continued game can be told from a new one
click 属性按钮
expect-active 属性加点面板 yes
click 增加攻击
click 画布/属性加点面板/关闭
expect-active 属性加点面板 no
wait 30
expect-log 自动存档完成
click 打开背包按钮
expect-active 背包的子级 yes
expect-active 打开背包按钮 no
wait 3.5
click 关闭背包按钮
expect-active 背包的子级 no
expect-active 打开背包按钮 yes
click 返回菜单按钮
expect-active 画布/返回菜单按钮/背景 yes
click 画布/返回菜单按钮/背景/确认
wait 1
expect-active 继续游戏按钮 yes
click 继续游戏按钮
wait 1
expect-active 打开背包按钮 yes
expect-log 背包数据已加载
quit
)"),
              0)
        << 失败行();
    EXPECT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 1);
    const auto 玩家 = 读("玩家数据.json");
    EXPECT_FLOAT_EQ(玩家["攻击"].get<float>(), 5.5f) << "the upgrade came back";
    EXPECT_FLOAT_EQ(玩家["属性点"].get<float>(), 1.0f) << "not a new game's 2 points";
    const float 饥饿 = 玩家["饥饿值"].get<float>();
    EXPECT_LT(饥饿, 97.5f) << "hunger carried over, not refilled";
    EXPECT_GT(饥饿, 95.0f) << "and it stood still while the backpack was open";
    EXPECT_TRUE(读("背包数据.json")["物品列表"].is_array());
}

TEST_F(流程脚本测试, 饿死后倒计时回到菜单且没有存档可继续) {
    写文件(目录.path() + "/偏好设置.prefs.json", R"({"int":{"存档":1},"float":{},"string":{}})");
    写文件(
        目录.path() + "/玩家数据.json",
        R"({"攻击":5,"最大攻击":5,"防御":1,"最大防御":1,"生命值":0.5,"最大生命":100,"饥饿值":0.1,)"
        R"("最大饥饿值":100,"移动速度":5,"最大移动":5,"生活点":5,"恢复":0.2,"属性点":3,"已获得的属性":0})");
    ASSERT_EQ(运行(R"(wait 0.5
click 继续游戏按钮
wait 1
expect-active 游戏结束界面 no
wait 4
expect-log 死亡
expect-active 游戏结束界面 yes
expect-text 倒计时文本 秒将回到主界面了哦
expect-text 倒计时文本 你也可以点击按钮返回
wait 5
expect-active 游戏结束界面 yes
wait 5.5
expect-active 开始游戏按钮 yes
expect-active 游戏结束界面 no
click 继续游戏按钮
expect-active 游戏提示 yes
expect-text 游戏提示 没有可以继续的存档
quit
)"),
              0)
        << 失败行();
    EXPECT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 0);
}

} // namespace
