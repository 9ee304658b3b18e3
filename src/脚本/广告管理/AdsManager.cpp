/*
 * Passes the advertising service the scene's game id, test flag and this object as listener, then
 * logs whether initialization succeeded or failed.
 */
#include "脚本/广告管理/AdsManager.h"

#include "平台/Log.h"

void AdsManager::on_start() {
    auto 自身 = std::dynamic_pointer_cast<平台::AdsInitListener>(shared_entity());
    平台::Advertising::get().initialize(gameID, testMode, 自身);
}

void AdsManager::on_ads_initialized() {
    平台::Log::info("广告服务初始化成功");
}

void AdsManager::on_ads_initialization_failed(平台::AdsInitError 错误, const std::string& 消息) {
    平台::Log::error("广告服务初始化失败：" + std::string(平台::ads_error_name(错误)) + " - " + 消息);
}
