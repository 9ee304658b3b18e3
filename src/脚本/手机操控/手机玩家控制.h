#pragma once
#include "平台/Engine.h"
#include "平台/anim/Animator.h"
#include "平台/physics/CharacterMover.h"
#include "平台/ui/Button.h"

class 玩家属性;
class 玩家位置管理;
class 摇杆控制;

// The touch controls on the character: the joystick steers it relative to the camera, the jump
// button makes it jump, the attack button plays the attack, whose hit moment calls 攻击. Every
// frame the position goes to the position manager.
class 手机玩家控制 : public 平台::Behaviour<手机玩家控制> {
  public:
    平台::Handle<玩家属性> 属性;

  private:
    平台::Handle<::玩家位置管理> 玩家位置管理;
    float 重力 = -9.8f;

  public:
    float 旋转速度 = 5.0f;
    平台::Handle<平台::CharacterMover> 角色控制器; // set on the template
    平台::Handle<平台::Object> 摄像机;
    平台::Handle<摇杆控制> 摇杆;
    平台::Handle<平台::Animator> 动画;

  private:
    平台::Vec3 当前速度{0.0f};

  public:
    float 攻击范围 = 0.0f; // set on the template
    平台::Handle<平台::Button> 跳跃按钮;
    平台::Handle<平台::Button> 攻击按钮;

  private:
    bool 扳机按下 = false;

  public:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void remap_references(const 平台::CloneMap& map) override;

    平台::Vec3 速度() const { return 当前速度; }

  private:
    void 移动();
    void 旋转();
    void 处理手柄按钮();
    void 触发跳跃();
    void 播放攻击动画();
    void 攻击();
    float 移动速度() const;
};
