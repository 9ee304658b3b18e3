#pragma once
#include <functional>
#include <memory>
#include <string>

#include "平台/Engine.h"

// Sits in the start-up scene and loads the menu behind its loading screen. Also holds the loading
// routine the menu and the HUD share: a loading screen with the children "进度条" (a 0–1 slider)
// and "文本" (the percentage), filled once per frame until the new scene takes over.
class 加载管理 : public 平台::Behaviour<加载管理> {
  public:
    平台::Handle<平台::Object> 背景;

    void on_start() override;

    // The routine itself, run by whichever component owns it: shows the loading screen, starts the
    // load and shows its progress until the scene switches (which ends the routine with its owner).
    static 平台::Routine 加载场景(平台::Handle<平台::Object> 背景, std::string 场景名称);

    // The bar's value for a reported progress: a load reports 0.9 when done, so 0.9 fills the bar.
    static float 进度值(float 报告进度);
    // "45%": the bar's value as a whole percentage.
    static std::string 进度文本(float 进度值);

    // Starts a background load; the engine's by default. Tests put a slow or counting one here.
    using 后台加载函数 = std::function<std::shared_ptr<平台::LoadOperation>(const std::string&)>;
    static 后台加载函数& 后台加载();

  private:
    bool 已开始加载 = false;
    平台::Routine 加载场景();
};
