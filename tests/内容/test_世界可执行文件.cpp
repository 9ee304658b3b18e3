// The real executable, headless: a new game scatters and writes the trees and stones; a continue
// places the saved ones again.
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/可执行文件测试.h"

namespace {

class 世界可执行文件测试 : public 测试::可执行文件测试 {
  protected:
    int 运行(const std::string& 方式, int 帧数) {
        return 运行游戏(
            {.args = "--headless --frames " + std::to_string(帧数), .env = "LINYE_AUTOSTART=" + 方式});
    }
};

TEST_F(世界可执行文件测试, 新游戏写出树木和石头而继续游戏放回它们) {
    ASSERT_EQ(运行("new", 80), 0);
    auto 树 = 读("树木数据.json")["生成列表"];
    ASSERT_EQ(树.size(), 800u);
    EXPECT_EQ(读("石头数据.json")["生成列表"].size(), 400u);
    // Names count from 0, so the last of 800 is 799.
    EXPECT_EQ(树[799]["名称"], "生成799");
    for (const auto& r : 树) {
        EXPECT_TRUE(r["位置"]["x"].get<float>() >= -250 && r["位置"]["x"].get<float>() <= 250);
        EXPECT_TRUE(r["位置"]["y"].get<float>() >= 0 && r["位置"]["y"].get<float>() <= 40);
    }
    EXPECT_NE(日志().find("保存数据被调用: 树木数据.json"), std::string::npos);
    EXPECT_NE(日志().find("导航网格已烘焙"), std::string::npos);

    // Some trees felled since: the file holds fewer.
    auto 根 = 读("树木数据.json");
    // Keeps the first 5 of 800, a number a fresh scatter would not give; the 400 stones stay as
    // they were.
    根["生成列表"].erase(根["生成列表"].begin() + 5, 根["生成列表"].end());
    测试::写文件(文件("树木数据.json"), 根.dump(4));
    ASSERT_EQ(运行("continue", 30), 0);
    EXPECT_NE(日志().find("加载的生成列表数量: 5"), std::string::npos);
    EXPECT_NE(日志().find("加载的生成列表数量: 400"), std::string::npos);
    EXPECT_EQ(读("树木数据.json")["生成列表"].size(), 5u) << "a continue does not rewrite it";
}

} // namespace
