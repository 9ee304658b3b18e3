/*
 * Loads a scene in the background while a loading screen shows the progress. on_start launches the
 * routine once for the menu scene; the static overload takes a screen and a scene name, so other
 * components can run it too. Each frame it turns the reported progress into a bar value and a
 * percentage, and it still loads when the screen or its children are absent.
 */
#include "脚本/加载管理.h"

#include <algorithm>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"

加载管理::后台加载函数& 加载管理::后台加载() {
    static 后台加载函数 函数 = [](const std::string& 场景) { return 平台::engine().load_scene(场景); };
    return 函数;
}

float 加载管理::进度值(float 报告进度) {
    if (!(报告进度 > 0.0f)) return 0.0f; // also NaN
    // A reported 0.45 gives 0.5, shown as 50%; anything above 0.9 is held at 1.
    return std::clamp(报告进度 / 0.9f, 0.0f, 1.0f);
}

std::string 加载管理::进度文本(float 进度值) {
    return 平台::fixed(static_cast<double>(进度值) * 100.0, 0) + "%";
}

void 加载管理::on_start() {
    if (已开始加载) return;
    已开始加载 = true;
    start_routine(加载场景());
}

平台::Routine 加载管理::加载场景() {
    return 加载场景(背景, "菜单场景");
}

平台::Routine 加载管理::加载场景(平台::Handle<平台::Object> 背景, std::string 场景名称) {
    平台::Slider* 进度条 = nullptr;
    平台::Text* 文本 = nullptr;
    if (背景) {
        背景->set_active(true);
        if (auto* 对象 = 背景->find_child("进度条")) 进度条 = 对象->get_component<平台::Slider>();
        if (auto* 对象 = 背景->find_child("文本")) 文本 = 对象->get_component<平台::Text>();
        if (!进度条 || !文本)
            平台::Log::warn("加载界面缺少\"进度条\"或\"文本\"，只加载不显示进度：" + 背景->name());
    } else {
        平台::Log::warn("没有加载界面，直接加载场景：" + 场景名称);
    }
    // Handles, so a screen destroyed before the switch is simply no longer written.
    平台::Handle<平台::Slider> 条句柄(进度条);
    平台::Handle<平台::Text> 文本句柄(文本);
    auto 操作 = 后台加载()(场景名称);
    while (操作 && !操作->done) {
        const float p = 进度值(操作->progress);
        if (auto* s = 条句柄.get()) s->set_value(p);
        if (auto* t = 文本句柄.get()) t->set_text(进度文本(p));
        co_await 平台::NextFrame();
    }
}
