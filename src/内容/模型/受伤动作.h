#pragma once
#include "平台/Engine.h"
#include "平台/anim/Animator.h"

class 玩家属性;

namespace 内容::模型 {

// On the player's character: when a blow takes health while the game runs, the body flinches
// (the animator's 受伤). It watches the health rather than hooking the blow, so every source of
// damage shows the same way; small losses (hunger) and changes while the game is paused (taking
// off a helmet in the backpack) do not flinch.
class 受伤动作 : public 平台::Behaviour<受伤动作> {
  public:
    // The least blow is 1 (a creature always deals at least that); regeneration in the same frame
    // takes a little off it.
    static constexpr float k最小伤害 = 0.5f;

    void on_start() override;
    void on_frame() override;

  private:
    平台::Handle<玩家属性> 属性;
    平台::Handle<平台::Animator> 动画;
    float 上次生命 = 0.0f;
    bool 已有生命 = false;
};

} // namespace 内容::模型
