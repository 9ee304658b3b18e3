#pragma once
#include "平台/Engine.h"
#include "平台/anim/Animator.h"
#include "平台/nav/NavAgent.h"

class 中立生物;

// Drives a hostile creature: from its first frame it runs at the nearest player or building it can
// damage and, once in reach, stands and strikes for as long as the target stays. The first blow
// lands the moment it arrives; every further one at the attack animation's hit moment (攻击).
class 主动生物控制器 : public 平台::Behaviour<主动生物控制器> {
  private:
    平台::Handle<中立生物> 属性;

  public:
    // Within this the creature strikes and its blow lands.
    float 攻击距离 = 1.5f;
    // Declared for the templates; no rule reads it.
    float 攻击范围 = 5.0f;
    平台::Handle<平台::Object> 目标;

  private:
    平台::Handle<平台::NavAgent> 导航;
    平台::Handle<平台::Animator> 动画控制器;
    bool 正在攻击 = false;
    bool 目标已锁定 = false;

  public:
    // The blow: called by the chase on arrival and by every hit event of the attack animation.
    void 攻击();

    bool 是否正在攻击() const { return 正在攻击; }

    void on_create() override;
    void on_start() override;
    void on_frame() override;

  private:
    void 追击();
    void 更新目标();
    bool 在攻击距离内() const;
};
