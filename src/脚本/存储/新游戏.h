#pragma once
#include "平台/Engine.h"
#include "平台/ui/Slider.h"
#include "执行顺序.h"

// Carries two facts from the menu into the game scene: whether a saved game exists, and the camera
// sensitivity. The only object of the game that survives scene loads.
class 新游戏 : public 平台::Behaviour<新游戏> {
  public:
    static inline 平台::Handle<新游戏> 单列;

    bool 是否有存档 = false;
    float 旋转灵敏度 = 1.0f;
    // The settings slider of the current menu, set by the menu panel.
    平台::Handle<平台::Slider> 灵敏度滑动条;

    void 更新灵敏度(float 新值);

    // Reads the saved-game preference before any part of the same scene asks for it.
    int execution_priority() const override { return 执行顺序::新游戏; }
    void on_create() override;
    void on_start() override;
};
