// The screens through the real executable and its script player, on the headless 1280 × 720
// screen: the backpack grid dragged to bring its fifth row under the pointer, and a press where
// the quit button lies while the settings panel is up.
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/界面坐标.h"
#include "support/游戏/可执行文件测试.h"

namespace {

class 界面可执行文件测试 : public 测试::可执行文件测试 {
  protected:
    int 运行(const std::string& 脚本) {
        return 运行游戏({.args = "--headless --verbose --seed 7", .script = 脚本});
    }
};

TEST_F(界面可执行文件测试, 拖动背包网格让第五行的格子可以按到) {
    ASSERT_EQ(运行("wait 0.5\nclick 开始游戏按钮\nwait 1.5\nquit\n"), 0) << 输出();
    平台::Json 列表 = 平台::Json::array();
    const auto& 目录表 = 内容::物品目录::全部();
    for (int i = 0; i < 24; ++i)
        列表.push_back(
            {{"物品名称", 目录表[i % 20]->名称}, {"数量", i + 1}, {"是否装备", false}, {"耐久度", 0.0}});
    测试::写文件(目录.path() + "/背包数据.json", 平台::Json{{"物品列表", 列表}}.dump(4));

    // The fifth row's fourth cell (the 24th stack) once the grid is dragged to its end; before,
    // the point lies on the fourth row's fourth cell.
    const std::string 点 = 测试::点击(测试::背包格子中心(23) - glm::vec2(0.0f, 测试::背包格子滚动范围(24)));
    const std::string 名称 = "画布/背包背景/背包的子级/物品详细信息/名称";
    const std::string 脚本 = "wait 0.5\nclick 继续游戏按钮\nwait 1.5\nexpect-log 背包数据已加载\n"
                             "click 打开背包按钮\nframes 2\n" +
                             点 + "frames 2\nexpect-text " + 名称 + " " + 目录表[18]->名称 +
                             "\n"
                             "drag 画布/背包背景/背包的子级/背包格子 0 -200 0.5\nframes 2\n" +
                             点 + "frames 2\nexpect-text " + 名称 + " " + 目录表[3]->名称 + "\nquit\n";
    EXPECT_EQ(运行(脚本), 0) << 输出().substr(输出().size() > 3000 ? 输出().size() - 3000 : 0);
}

TEST_F(界面可执行文件测试, 设置面板打开时按到退出按钮的位置不会退出) {
    // The quit button's middle is at (640, 570); the settings panel stands in front of it.
    const std::string 脚本 = "wait 0.5\nclick 游戏设置按钮\nframes 2\nexpect-active 游戏设置面板 yes\n"
                             "mouse click 640 570\nframes 5\nlog 设置面板挡住了退出\n"
                             "expect-active 游戏设置面板 yes\nclick 返回\nframes 2\n"
                             "mouse click 640 570\nframes 5\nlog 不该走到这里\n";
    EXPECT_EQ(运行(脚本), 0) << 输出();
    EXPECT_NE(输出().find("设置面板挡住了退出"), std::string::npos) << 输出();
    EXPECT_EQ(输出().find("不该走到这里"), std::string::npos) << "the second press quits";
}

} // namespace
