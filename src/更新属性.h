#pragma once
#include <string>

#include "平台/Engine.h"
#include "平台/ui/Text.h"

class 玩家属性;

// The attribute panel: eleven labelled texts with the player's values, written every frame while
// the panel is shown. Its 属性 is also how the backpack, the HUD bars and the attribute-point
// buttons reach the player.
class 更新属性 : public 平台::Behaviour<更新属性> {
  public:
    平台::Handle<玩家属性> 属性;
    static inline 平台::Handle<更新属性> 单列;

    // Finds the eleven texts among the panel's children and the player by its tag "玩家".
    void 玩家属性赋值();

    // "属性点：2（下一点 46%）": the points that can be spent now and the share of the next one.
    static std::string 属性点文本(float 点);

    void on_create() override;
    void on_frame() override { 属性显示(); }

  private:
    平台::Handle<平台::Text> 最大生命, 当前生命, 最大饥饿, 当前饥饿, 恢复, 防御, 攻击, 移速, 生活点, 属性点,
        腿力;

    void 属性显示();
};
