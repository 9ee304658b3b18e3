// The real executable, headless: a new game, then continuing it.
#include <string>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

using 测试::写文件;
using 测试::读文件;

class 可执行文件测试 : public 测试::ExecutableTest {
  protected:
    int 运行(const std::string& 方式, int 帧数) {
        return 测试::run_game({.args = "--headless --frames " + std::to_string(帧数),
                               .save_dir = 目录.path(),
                               .env = "LINYE_AUTOSTART=" + 方式})
            .status;
    }
    std::string 文件(const std::string& 名) const { return 目录.path() + "/" + 名; }
    平台::Json 读(const std::string& 名) const { return 平台::Json::parse(读文件(文件(名))); }
    std::string 日志() const { return 读文件(文件("linye.log")); }

    测试::TempDir 目录;
};

TEST_F(可执行文件测试, 新游戏写出存档而继续游戏恢复它们) {
    // About 5 frames of menu and loading, then 60 frames into the game for the first-save second.
    ASSERT_EQ(运行("new", 100), 0);
    const std::string 玩家文本 = 读文件(文件("玩家数据.json"));
    ASSERT_FALSE(玩家文本.empty());
    EXPECT_EQ(玩家文本.find_first_of(" \n"), std::string::npos) << "compact";
    std::vector<std::string> 键;
    const auto 玩家对象 = 平台::Json::parse(玩家文本);
    for (auto& [k, v] : 玩家对象.items())
        键.push_back(k);
    ASSERT_EQ(键.size(), 15u);
    EXPECT_EQ(键.front(), "位置");
    EXPECT_EQ(键[5], "生命值");
    EXPECT_EQ(键.back(), "已获得的属性");
    EXPECT_FLOAT_EQ(玩家对象["属性点"].get<float>(), 2.0f);
    EXPECT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 1);
    ASSERT_TRUE(平台::Storage::exists(文件("背包数据.json")));
    EXPECT_TRUE(读("背包数据.json")["物品列表"].empty());

    // The game as it might stand later: goods in the backpack, points spent, health lost.
    写文件(文件("背包数据.json"),
           R"({"物品列表":[{"物品名称":"木头","数量":12},{"物品名称":"木刀","数量":1,"是否装备":true}]})");
    auto 玩家 = 平台::Json::parse(玩家文本);
    玩家["属性点"] = 6.5;
    玩家["最大生命"] = 110.0;
    玩家["生命值"] = 80.0;
    写文件(文件("玩家数据.json"), 玩家.dump());

    ASSERT_EQ(运行("continue", 30), 0);
    auto 继续后 = 读("玩家数据.json");
    EXPECT_FLOAT_EQ(继续后["属性点"].get<float>(), 6.5f);
    EXPECT_FLOAT_EQ(继续后["最大生命"].get<float>(), 110.0f);
    EXPECT_NEAR(继续后["生命值"].get<float>(), 80.0f, 0.5f);
    EXPECT_NE(日志().find("背包数据已加载"), std::string::npos);
    EXPECT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 1);

    // A damaged file whose player stands at 0 health does not kill on loading, nor erase the save.
    玩家["生命值"] = 0.0;
    写文件(文件("玩家数据.json"), 玩家.dump());
    std::filesystem::remove(平台::Storage::to_path(文件("linye.log")));
    ASSERT_EQ(运行("continue", 30), 0);
    EXPECT_NE(日志().find("玩家数据中的生命值不大于 0，按最大生命值恢复"), std::string::npos);
    EXPECT_EQ(日志().find("死亡"), std::string::npos);
    EXPECT_NEAR(读("玩家数据.json")["生命值"].get<float>(), 110.0f, 0.01f) << "the maximum of the file";
    auto 背包 = 读("背包数据.json")["物品列表"];
    ASSERT_EQ(背包.size(), 2u);
    EXPECT_EQ(背包[0]["物品名称"], "木头");
    EXPECT_EQ(背包[0]["数量"], 12);
    EXPECT_EQ(背包[1]["物品名称"], "木刀");
    EXPECT_EQ(背包[1]["是否装备"], true);
    EXPECT_EQ(读("偏好设置.prefs.json")["int"]["存档"], 1);
}

} // namespace
