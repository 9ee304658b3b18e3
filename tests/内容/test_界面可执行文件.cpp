// The screens through the real executable and its script player, on the headless 1280 × 720
// screen: the backpack grid dragged to bring its fifth row under the pointer, and a press where
// the quit button lies while the settings panel is up.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "脚本/测试工具.h"

namespace {

class 界面可执行文件测试 : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* b = std::getenv("LINYE_BINARY");
        if (!b || !*b) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
        程序 = b;
    }
    int 运行(const std::string& 脚本) {
        const std::string 路径 = 目录.path() + "/../脚本.txt";
        测试::写文件(路径, 脚本);
        const std::string 命令 = "'" + 程序 + "' --headless --verbose --seed 7 --script '" + 路径 + "' --save-dir '" +
                                 目录.path() + "' 2>&1";
        输出.clear();
        FILE* p = popen(命令.c_str(), "r");
        if (!p) return -1;
        char 缓冲[4096];
        while (std::size_t n = std::fread(缓冲, 1, sizeof 缓冲, p))
            输出.append(缓冲, n);
        const int 状态 = pclose(p);
        return WIFEXITED(状态) ? WEXITSTATUS(状态) : -1;
    }
    std::string 程序, 输出;
    测试::TempDir 目录;
};

TEST_F(界面可执行文件测试, 拖动背包网格让第五行的格子可以按到) {
    ASSERT_EQ(运行("wait 0.5\nclick 开始游戏按钮\nwait 1.5\nquit\n"), 0) << 输出;
    平台::Json 列表 = 平台::Json::array();
    const auto& 目录表 = 内容::物品目录::全部();
    for (int i = 0; i < 24; ++i)
        列表.push_back(
            {{"物品名称", 目录表[i % 20]->名称}, {"数量", i + 1}, {"是否装备", false}, {"耐久度", 0.0}});
    测试::写文件(目录.path() + "/背包数据.json", 平台::Json{{"物品列表", 列表}}.dump(4));

    // Cells are 92 apart from (123, 198); the point (399, 489) lies on the fourth row's fourth
    // cell, and once the grid is dragged to its end, on the fifth row's (the 24th stack).
    const std::string 名称 = "画布/背包背景/背包的子级/物品详细信息/名称";
    const std::string 脚本 = "wait 0.5\nclick 继续游戏按钮\nwait 1.5\nexpect-log 背包数据已加载\n"
                             "click 打开背包按钮\nframes 2\n"
                             "mouse click 399 489\nframes 2\nexpect-text " +
                             名称 + " " + 目录表[18]->名称 +
                             "\n"
                             "drag 画布/背包背景/背包的子级/背包格子 0 -200 0.5\nframes 2\n"
                             "mouse click 399 489\nframes 2\nexpect-text " +
                             名称 + " " + 目录表[3]->名称 + "\nquit\n";
    EXPECT_EQ(运行(脚本), 0) << 输出.substr(输出.size() > 3000 ? 输出.size() - 3000 : 0);
}

TEST_F(界面可执行文件测试, 设置面板打开时按到退出按钮的位置不会退出) {
    // The quit button's middle is at (640, 570); the settings panel stands in front of it.
    const std::string 脚本 = "wait 0.5\nclick 游戏设置按钮\nframes 2\nexpect-active 游戏设置面板 yes\n"
                             "mouse click 640 570\nframes 5\nlog 设置面板挡住了退出\n"
                             "expect-active 游戏设置面板 yes\nclick 返回\nframes 2\n"
                             "mouse click 640 570\nframes 5\nlog 不该走到这里\n";
    EXPECT_EQ(运行(脚本), 0) << 输出;
    EXPECT_NE(输出.find("设置面板挡住了退出"), std::string::npos) << 输出;
    EXPECT_EQ(输出.find("不该走到这里"), std::string::npos) << "the second press quits";
}

} // namespace
