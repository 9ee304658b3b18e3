#include "内容/场景.h"
#include "内容/界面工具.h"

#include <cstdlib>
#include <string>

#include "全局UI音效管理.h"
#include "内容/声音.h"
#include "内容/菜单背景.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/audio/AudioSource.h"
#include "平台/ui/Button.h"
#include "脚本/UI/菜单UI.h"
#include "脚本/存储/新游戏.h"
#include "执行顺序.h"

namespace 内容 {

using 界面::元素;
using 界面::图片;
using 界面::文字;
using 界面::铺满;
namespace {

// LINYE_AUTOSTART=new or =continue presses the menu's own buttons once it is up: "new" presses
// 开始游戏 and, when a saved game asks for confirmation, 确认; "continue" presses 继续游戏.
class 菜单自动开始 : public 平台::Behaviour<菜单自动开始> {
  public:
    平台::Handle<菜单UI> 菜单;

    // After the menu has wired its buttons.
    int execution_priority() const override { return 执行顺序::菜单自动开始; }
    void on_start() override {
        const char* 值 = std::getenv("LINYE_AUTOSTART");
        const std::string 方式 = 值 ? 值 : "";
        if (方式.empty() || !菜单) return;
        if (方式 == "new") {
            按下(菜单->开始游戏按钮.get());
            if (菜单->游戏提示 && 菜单->游戏提示->active_self())
                if (auto* 确认 = 菜单->游戏提示->find_child("确认按钮"))
                    按下(确认->get_component<平台::Button>());
        } else if (方式 == "continue") {
            按下(菜单->继续游戏按钮.get());
        } else {
            平台::Log::warn("LINYE_AUTOSTART 的值无效（应为 new 或 continue）：" + 方式);
        }
    }

  private:
    static void 按下(平台::Button* 按钮) {
        if (按钮) 按钮->click();
    }
};

const 界面::按钮样式 k按钮{{0.28f, 0.36f, 0.24f, 1}, 28};
const glm::vec2 k中心{0.5f, 0.5f};

// The menu's buttons stand in a column down the middle.
平台::Button* 按钮(const char* 名称, 平台::Object* 父级, glm::vec2 位置, glm::vec2 大小, const char* 标签) {
    return 界面::按钮(元素(名称, 父级, k中心, 位置, 大小), 标签, k按钮);
}

} // namespace

void 构建菜单场景() {
    auto& 引擎 = 平台::engine();
    引擎.create("新游戏")->add_component<新游戏>();
    // The menu's own UI sound player: the game scene brings another, neither survives a load.
    auto* 界面音效对象 = 引擎.create("全局UI音效管理");
    auto* 界面音效 = 界面音效对象->add_component<全局UI音效管理>();
    界面音效->主音效 = {平台::Handle<平台::AudioSource>(界面音效对象->add_component<平台::AudioSource>())};
    界面音效->音效列表 = {声音::点击()};

    // Behind the buttons, the world itself, slowly orbited.
    菜单背景::构建();
    auto* 画布 = 界面::画布();
    // The title drawn large, with a dark shadow under it.
    文字(元素("标题阴影", 画布, {0.5f, 1.0f}, {5, -129}, {640, 150}), "林野求生", 120,
         平台::TextAlign::MiddleCenter, {0.05f, 0.08f, 0.04f, 0.85f});
    文字(元素("标题", 画布, {0.5f, 1.0f}, {0, -124}, {640, 150}), "林野求生", 120,
         平台::TextAlign::MiddleCenter, {1.0f, 0.95f, 0.78f, 1.0f});
    auto* 开始 = 按钮("开始游戏按钮", 画布, {0, 60}, {320, 70}, "开始游戏");
    auto* 继续 = 按钮("继续游戏按钮", 画布, {0, -30}, {320, 70}, "继续游戏");
    auto* 设置 = 按钮("游戏设置按钮", 画布, {0, -120}, {320, 70}, "游戏设置");
    auto* 退出 = 按钮("退出游戏按钮", 画布, {0, -210}, {320, 70}, "退出游戏");

    auto* 游戏提示 = 元素("游戏提示", 画布, k中心, {0, 0}, {640, 240});
    图片(游戏提示, {0.08f, 0.08f, 0.08f, 1.0f});
    文字(元素("文本", 游戏提示, k中心, {0, 40}, {600, 100}), "", 30);
    按钮("确认按钮", 游戏提示, {0, -70}, {200, 60}, "确认");
    游戏提示->set_active(false);

    // The settings panel is modal: it covers the whole screen with a dimming sheet that catches
    // every press, so nothing behind it (the quit button least of all) can be hit while it is up.
    auto* 设置面板 = 铺满("游戏设置面板", 画布);
    图片(设置面板, {0.0f, 0.0f, 0.0f, 0.6f});
    // The box itself is tall enough to hide all four menu buttons, and stops below the title.
    图片(元素("框", 设置面板, k中心, {0, -47}, {700, 404}), {0.08f, 0.08f, 0.08f, 1.0f});
    // Two settings, each its title, its value above the slider, and the slider; the back button,
    // in the box's lower right corner, stays clear of where the quit button lies behind the panel.
    文字(元素("标题", 设置面板, k中心, {0, 128}, {600, 44}), "摄像机灵敏度", 34);
    auto* 滚动条 = 元素("滚动条", 设置面板, k中心, {0, 50}, {500, 30});
    界面::滑动条(滚动条, 0.1f, 3.0f);
    文字(元素("文本", 滚动条, k中心, {0, 36}, {200, 40}), "1.00", 28);
    文字(元素("音量标题", 设置面板, k中心, {0, 0}, {600, 44}), "主音量", 34);
    auto* 音量条 = 元素("音量条", 设置面板, k中心, {0, -80}, {500, 30});
    界面::滑动条(音量条, 0.0f, 1.0f);
    文字(元素("文本", 音量条, k中心, {0, 36}, {200, 40}), "100%", 28);
    按钮("返回", 设置面板, {260, -185}, {160, 60}, "返回");
    设置面板->set_active(false);

    auto* 背景 = 界面::加载画面("背景", 画布);
    背景->set_active(false);

    auto* 菜单 = 画布->add_component<菜单UI>();
    菜单->游戏提示 = 平台::Handle<平台::Object>(游戏提示);
    菜单->背景 = 平台::Handle<平台::Object>(背景);
    菜单->开始游戏按钮 = 平台::Handle<平台::Button>(开始);
    菜单->继续游戏按钮 = 平台::Handle<平台::Button>(继续);
    菜单->退出游戏按钮 = 平台::Handle<平台::Button>(退出);
    菜单->游戏设置按钮 = 平台::Handle<平台::Button>(设置);
    菜单->游戏设置面板 = 平台::Handle<平台::Object>(设置面板);

    画布->add_component<菜单自动开始>()->菜单 = 平台::Handle<菜单UI>(菜单);
}

} // namespace 内容
