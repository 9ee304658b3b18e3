#pragma once
#include <string>

#include "平台/Engine.h"
#include "平台/ads/Advertising.h"

// Starts the advertising service when the game starts. The game never asks it to show anything.
class AdsManager : public 平台::Behaviour<AdsManager>, public 平台::AdsInitListener {
  public:
    // Per-deployment settings: the scene fills them from the deployment's configuration.
    std::string gameID;
    bool testMode = true;

    void on_start() override;

    void on_ads_initialized() override;
    void on_ads_initialization_failed(平台::AdsInitError 错误, const std::string& 消息) override;
};
