// The advertising start-up: success and failure lines, and the deployment settings of the start-up scene.
#include <cstdlib>

#include "support/Harness.h"
#include "内容/场景.h"
#include "平台/ads/Advertising.h"
#include "脚本/广告管理/AdsManager.h"

namespace {

class 广告测试 : public 测试::EngineTest {
  protected:
    AdsManager* 放置(const std::string& 标识) {
        AdsManager* 结果 = nullptr;
        load("广告", [&] {
            结果 = engine().create("广告管理")->add_component<AdsManager>();
            结果->gameID = 标识;
        });
        return 结果;
    }
};

TEST_F(广告测试, 成功在下一帧记录) {
    放置("0000000");
    step();
    EXPECT_FALSE(logged("广告服务初始化成功")) << "the report comes a frame later";
    step();
    EXPECT_EQ(log_count("广告服务初始化成功"), 1);
    EXPECT_FALSE(logged("广告服务初始化失败"));
}

TEST_F(广告测试, 失败记录错误类型和消息且游戏继续) {
    平台::Advertising::get().set_failure(平台::AdsInitError::Internal, "服务没有响应");
    放置("0000000");
    step(3);
    ASSERT_EQ(log_count("广告服务初始化失败：Internal - 服务没有响应"), 1);
    bool 是错误 = false;
    for (auto& 行 : 平台::Log::captured())
        if (行.text.find("广告服务初始化失败") != std::string::npos)
            是错误 = 行.level == 平台::LogLevel::Error;
    EXPECT_TRUE(是错误);
    EXPECT_FALSE(logged("广告服务初始化成功"));
}

TEST_F(广告测试, 启动场景按部署设置初始化) {
    内容::注册场景();
    engine().load_scene_now("启动场景");
    auto* 广告 = engine().find_by_name("广告管理")->get_component<AdsManager>();
    EXPECT_EQ(广告->gameID, "0000000") << "from assets/广告设置.json";
    EXPECT_TRUE(广告->testMode);
    step(2);
    EXPECT_TRUE(logged("广告服务初始化成功"));

    // A deployment that sets a broken identifier is logged and the game goes on to the menu.
    setenv("LINYE_ADS_GAME_ID", "不是数字", 1);
    engine().load_scene_now("启动场景");
    unsetenv("LINYE_ADS_GAME_ID");
    step(10);
    EXPECT_TRUE(logged("广告服务初始化失败：InvalidArgument - "));
    EXPECT_EQ(engine().current_scene(), "菜单场景");
}

} // namespace
