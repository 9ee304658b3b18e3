#include "内容/场景.h"
#include "内容/界面工具.h"

#include <cstdlib>
#include <string>

#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "脚本/加载管理.h"
#include "脚本/广告管理/AdsManager.h"

namespace 内容 {

namespace {

// The advertising identifier and test mode are per-deployment settings: assets/广告设置.json,
// overridden by LINYE_ADS_GAME_ID and LINYE_ADS_TEST_MODE (0/1) of the environment.
void 读取广告设置(AdsManager& 广告) {
    const std::string 路径 = 物品目录::资源目录() + "/广告设置.json";
    if (auto 文本 = 平台::Storage::read_text(路径)) {
        auto 解析 = 平台::parse_json(*文本);
        if (!解析 || !解析.value->is_object()) {
            平台::Log::warn("广告设置文件已损坏，使用默认设置：" + 路径);
        } else {
            const auto& 根 = *解析.value;
            if (auto it = 根.find("gameID"); it != 根.end() && it->is_string())
                广告.gameID = it->get<std::string>();
            if (auto it = 根.find("testMode"); it != 根.end() && it->is_boolean())
                广告.testMode = it->get<bool>();
        }
    } else {
        平台::Log::warn("没有找到广告设置文件：" + 路径);
    }
    if (const char* 值 = std::getenv("LINYE_ADS_GAME_ID")) 广告.gameID = 值;
    if (const char* 值 = std::getenv("LINYE_ADS_TEST_MODE")) 广告.testMode = std::string(值) != "0";
}

} // namespace

void 构建启动场景() {
    auto& 引擎 = 平台::engine();
    auto* 加载 = 引擎.create("加载管理")->add_component<加载管理>();
    读取广告设置(*引擎.create("广告管理")->add_component<AdsManager>());

    // The loading screen covers the screen; the routine shows it and fills bar and percentage.
    auto* 背景 = 界面::加载画面("背景", 界面::画布());
    加载->背景 = 平台::Handle<平台::Object>(背景);
}

} // namespace 内容
