#pragma once
#include <string>

#include <glm/glm.hpp>

#include "平台/Engine.h"
#include "平台/render/RenderScale.h"
#include "平台/ui/Button.h"
#include "平台/ui/Slider.h"

// The main menu: a new game (with a confirmation over a saved one), continue, the settings
// (camera sensitivity, master volume, picture sharpness) and quit. Starting or continuing loads
// the game scene behind the loading screen.
class 菜单UI : public 平台::Behaviour<菜单UI> {
  public:
    // The master volume preference (float, 0 to 1, default 1), set by the settings panel's
    // "音量条" beside the camera sensitivity.
    static constexpr const char* k音量键 = "主音量";
    // Reads the stored master volume (held to 0–1; a bad value reads as 1) and applies it.
    static float 应用主音量();

    // The 3D render scale (the window module's preference "画面缩放"), set by the panel's "画面条":
    // five fixed steps from half to full resolution, then 自动 at the right end.
    static constexpr int k画面档数 = 6;
    // The step a scale stands at: the nearest fixed step, or the last for 自动.
    static int 画面档(const 平台::RenderScale& 缩放);
    static 平台::RenderScale 档的画面缩放(int 档);
    // As the panel shows it: "自动" or a whole percentage ("87%").
    static std::string 画面缩放文本(const 平台::RenderScale& 缩放);
    // The scale in use: the window's, or with no window the stored one (a bad value reads as 1).
    static 平台::RenderScale 当前画面缩放();
    // Applies a scale to the window at once and keeps it with the preferences.
    static void 选择画面缩放(const 平台::RenderScale& 缩放);

    平台::Handle<平台::Object> 游戏提示;
    平台::Handle<平台::Object> 背景;
    平台::Handle<平台::Button> 开始游戏按钮;
    平台::Handle<平台::Button> 继续游戏按钮;
    平台::Handle<平台::Button> 退出游戏按钮;
    平台::Handle<平台::Button> 游戏设置按钮;
    平台::Handle<平台::Object> 游戏设置面板;

    void on_start() override;
    void on_frame() override;

    void 开始游戏();
    void 继续游戏();
    void 游戏设置();
    void 退出游戏();

    bool 是否正在离开() const { return 正在离开; }
    // What a press on 继续游戏 says when there is no saved game to continue.
    static constexpr const char* k没有存档提示 = "没有可以继续的存档";
    // The look of 继续游戏 with nothing to continue: a grey button with a dim label that does not
    // light up under the pointer. It still takes presses, to say why nothing happens.
    static constexpr glm::vec4 k不可用底色{0.30f, 0.31f, 0.30f, 1.0f};
    static constexpr glm::vec4 k不可用字色{0.62f, 0.62f, 0.60f, 1.0f};

  private:
    bool 正在离开 = false;
    平台::Handle<平台::Slider> 音量滑动条;
    平台::Handle<平台::Slider> 画面滑动条;
    平台::RenderScale 画面缩放;

    void 设置返回();
    void 确认进入游戏();
    平台::Routine 隐藏提示(float 延迟时间);
    // Only the first request of the scene loads: a double press must not start a second load.
    void 进入游戏场景();
    平台::Routine 加载场景();
    void 显示提示(const std::string& 文本);
    // Greys 继续游戏 out while there is no saved game.
    void 刷新继续按钮();
};
