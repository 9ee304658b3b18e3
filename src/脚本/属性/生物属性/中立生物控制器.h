#pragma once
#include <cstdint>
#include <string>

#include "平台/Engine.h"
#include "平台/anim/Animator.h"
#include "平台/nav/NavAgent.h"

class 中立生物;

// Drives a neutral creature: it wanders between random points of the navigation mesh and rests at
// each; once hurt it turns on the player, chases the nearest player or building and attacks in
// reach. The blow itself lands at the attack animation's hit moment (攻击).
class 中立生物控制器 : public 平台::Behaviour<中立生物控制器> {
  public:
    enum class 状态 : std::int32_t {
        巡逻 = 0,
        追击 = 1,
        攻击 = 2,
        死亡 = 3,
    };

  private:
    平台::Handle<中立生物> 属性;

  public:
    平台::Handle<平台::Object> 目标;
    float 攻击范围 = 2.0f;

  private:
    平台::Handle<平台::NavAgent> 导航;
    平台::Handle<平台::Animator> 动画控制器;

  public:
    float 休息时间 = 3.0f;
    状态 当前状态 = 状态::巡逻;

    // The hit, called by the attack animation's event.
    void 攻击();

    void on_create() override;
    void on_start() override;
    void on_frame() override;

  private:
    void 状态方法();
    void 巡逻逻辑();
    // At most 10 draws; false when none found a point of the mesh.
    bool 设置随机巡逻点();
    void 追击逻辑();
    void 攻击逻辑();
    void 更新目标();
    void 切换动画状态(const std::string& 激活的动画);
    bool 在攻击范围内() const;
};
