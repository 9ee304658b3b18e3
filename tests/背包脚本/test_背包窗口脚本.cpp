// The real executable, headless, played by a script: continue a game whose backpack holds wood and
// gravel, open the backpack, craft a wooden sword, wear it, take it off and drop it.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

using 测试::写文件;
using 测试::读文件;

const std::string 窗口 = "画布/背包背景/背包的子级";
const std::string 详细 = 窗口 + "/物品详细信息";
const std::string 第一格 = 窗口 + "/背包格子/内容/物品格子(Clone)";
// The weapon slot on the spawned character's right hand.
const std::string 武器挂点 = "骷髅(Clone)/模型/骨盆/躯干/右臂/右前臂/右手/武器挂点";

class 背包窗口脚本测试 : public 测试::ExecutableTest {
  protected:
    void SetUp() override {
        ExecutableTest::SetUp();
        if (IsSkipped()) return;
        // A saved game to continue: the preference that says so, and a backpack of materials.
        写文件(文件("偏好设置.prefs.json"), R"({"int":{"存档":1},"float":{},"string":{}})");
        写文件(文件("背包数据.json"),
               R"({"物品列表":[{"物品名称":"木头","数量":7},{"物品名称":"碎石","数量":2}]})");
    }
    int 运行(const std::string& 脚本, std::string& 输出) {
        auto r = 测试::run_game({.args = "--headless",
                                 .save_dir = 目录.path(),
                                 .script = 脚本,
                                 .env = "LINYE_AUTOSTART=continue"});
        输出 = r.output;
        return r.status;
    }
    std::string 文件(const std::string& 名) const { return 目录.path() + "/" + 名; }
    float 攻击() const { return 平台::Json::parse(读文件(文件("玩家数据.json")))["攻击"].get<float>(); }

    测试::TempDir 目录;
};

// Into the game scene, the window open, the sword crafted and worn.
const std::string 做刀并装备 = R"(frames 30
expect-log 背包数据已加载
expect-active )" + 窗口 + R"( no
click 打开背包按钮
expect-active )" + 窗口 + R"( yes
click )" + 窗口 + R"(/工作台背景/木刀
expect-text )" + 窗口 + R"(/工作台背景/制作详细信息/材料需求文本 木头:7  碎石:2
click )" + 窗口 + R"(/工作台背景/制作详细信息/制作
expect-log 成功合成 木刀
expect-text )" + 第一格 + R"(/名称 木刀
click )" + 第一格 + R"(
expect-text )" + 详细 + R"(/名称 木刀
click )" + 详细 + R"(/装备
expect-active )" + 武器挂点 + R"(/木刀(Clone) yes
expect-text )" + 第一格 + R"(/是否已装备 已装备
expect-active )" + 详细 + R"(/卸载装备 yes
)";

TEST_F(背包窗口脚本测试, 打开背包做木刀装备卸下并丢弃) {
    std::string 输出;
    ASSERT_EQ(运行(做刀并装备 + R"(click )" + 详细 + R"(/卸载装备
expect-active )" + 武器挂点 +
                       R"(/木刀(Clone) no
expect-active )" + 详细 +
                       R"(/装备 yes
click )" + 详细 + R"(/丢弃按钮
click )" + 详细 + R"(/丢弃按钮/背景/确认
expect-active )" + 详细 +
                       R"( no
expect-active )" + 第一格 +
                       R"( no
click 关闭背包按钮
expect-active )" + 窗口 +
                       R"( no
)",
                   输出),
              0)
        << 输出;
    EXPECT_FLOAT_EQ(攻击(), 5.0f) << "the bonus left with the sword";
}

TEST_F(背包窗口脚本测试, 装备木刀攻击加上它的值) {
    std::string 输出;
    ASSERT_EQ(运行(做刀并装备 + "frames 2\n", 输出), 0) << 输出;
    EXPECT_FLOAT_EQ(攻击(), 5.0f + 5.0f);
}

} // namespace
