#pragma once
#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "执行顺序.h"

class 小提示;
class 玩家属性;

// The game scene's HUD: health and hunger bars, the backpack's open and close with the game paused,
// the shop and workbench buttons, the return-to-menu prompt, and at death the game-over panel with
// its countdown in real seconds back to the menu.
class 游戏场景UI : public 平台::Behaviour<游戏场景UI> {
  public:
    平台::Handle<::小提示> 提示;
    平台::Handle<平台::Button> 返回菜单按钮;
    平台::Handle<平台::Button> 打开背包按钮;
    平台::Handle<平台::Button> 关闭背包按钮;
    平台::Handle<平台::Button> 打开商店按钮;
    平台::Handle<平台::Button> 关闭工作台按钮;
    平台::Handle<平台::Object> 背景;
    平台::Handle<平台::Object> 游戏结束界面;
    平台::Handle<平台::Object> 背包;
    平台::Handle<平台::Object> 物品详细信息;
    平台::Handle<平台::Object> 商店背景;
    float 倒计时 = 10.0f;
    平台::Handle<平台::Image> 血量图片;
    平台::Handle<平台::Image> 饥饿图片;
    // The numbers on the bars, and the warning that shows while hunger is low.
    平台::Handle<平台::Text> 血量文本;
    平台::Handle<平台::Text> 饥饿文本;
    平台::Handle<平台::Object> 饥饿警告;
    // Below this share of the maximum the hunger bar pulses and the warning shows.
    static constexpr float k饥饿警告比例 = 0.2f;

    // Before the player's survival step (玩家属性 runs at the default), so the frame that brings
    // health to 0 shows the game-over panel before anything acts on it.
    int execution_priority() const override { return 执行顺序::游戏场景UI; }
    void on_start() override;
    void on_frame() override { 更新玩家属性UI(); }

    // Back to the menu through the loading screen, after every save of the autosave has run. Only
    // the first request of the scene loads.
    void 确认返回菜单();

    bool 是否正在离开() const { return 正在离开; }

    // A bar's fill for a value and its maximum: empty when the maximum is not above 0.
    static float 填充比例(float 值, float 最大值);
    // A bar's number: the value rounded up (a sliver of health still reads 1) over the maximum.
    static std::string 数值文本(float 值, float 最大值);
    // The game-over countdown text for the seconds left.
    static std::string 倒计时文本(float 剩余秒数);

  private:
    bool 是否死亡 = false;
    bool 正在离开 = false;
    平台::Handle<平台::Button> 结束按钮;
    平台::Handle<::玩家属性> 玩家;

    void 打开背包();
    void 关闭背包();
    void 打开商店();
    void 关闭工作台();
    void 返回菜单提示();
    void 继续游戏();
    void 更新玩家属性UI();
    平台::Routine 加载场景();

    ::玩家属性* 玩家属性对象();
    平台::Object* 背包的子级() const;
};
