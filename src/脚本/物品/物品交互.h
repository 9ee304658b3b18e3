#pragma once
#include <string>

#include "平台/Engine.h"
#include "平台/physics/Collider.h"
#include "平台/ui/Button.h"
#include "平台/ui/Sprite.h"
#include "脚本/脚本优化/对象池.h"

class 玩家交互;

// A pickup lying in the world. While the player stands in its trigger volume a button with the
// item's icon and name waits in the HUD's pickup list (one button for every pickup of the kind in
// reach, 玩家交互); a click puts the items into the backpack and sends the pickups back to the
// pool. Uncollected, it goes back after 销毁时间. Wherever it is put, it lays itself on the ground
// straight below at once and stays there: nothing moves it, so it never rolls, slides or sinks.
class 物品交互 : public 平台::Behaviour<物品交互>, public I可池化 {
  public:
    std::string 物品名称;
    平台::SpritePtr 图标;
    bool 玩家已在区域内 = false;
    float 销毁时间 = 90.0f;
    // What it lies on (set on the template); 0 takes anything solid but other pickups.
    平台::LayerMask 地面层 = 0;
    // How high its centre rests above the surface.
    float 落地半径 = 0.2f;

    // What giving the item to a player came to.
    enum class 领取结果 { 已领取, 背包已满, 失败 };

    // The button out for this pickup now (none while idle: after a leave 生成的按钮 still names the
    // button it gave back, which the pool may have handed to another kind since).
    平台::Button* 当前按钮() const { return 玩家已在区域内 ? 生成的按钮.get() : nullptr; }
    // It lies on the ground (false only while nothing was found below it).
    bool 已落地() const { return 落地; }

    // One item to the player's backpack: the pickup goes back to the pool and leaves its button.
    // With no room it stays, and the player is told.
    领取结果 注册物品给(玩家交互* 玩家);

    void on_start() override;
    void on_trigger_enter(平台::Collider& 其他) override;
    void on_trigger_leave(平台::Collider& 其他) override;
    // Each hand-out from the pool starts a fresh lifetime; going back cancels it.
    void 对象激活时() override;
    void 对象回收时() override;

  private:
    平台::Handle<平台::Button> 生成的按钮;
    平台::RoutineId 倒计时 = 0;
    平台::Handle<玩家交互> 所在玩家;
    bool 落地 = false;

    void 离开玩家();
    void 放到地面();
    void 开始倒计时();
    平台::Routine 回收物品倒计时();
};
