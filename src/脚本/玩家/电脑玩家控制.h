#pragma once
#include "平台/Engine.h"
#include "平台/anim/Animator.h"
#include "平台/physics/CharacterMover.h"

class 玩家属性;
class 玩家位置管理;

// The keyboard-and-mouse controls on the character: the axes (and a game controller's left stick)
// walk it relative to the camera and it turns to face the way it walks, space (or South) jumps, the
// left button away from the UI (or West, the right shoulder or trigger) strikes and plays the strike
// animation, and in developer mode P resets the saved game. Every frame the position goes to the
// position manager.
class 电脑玩家控制 : public 平台::Behaviour<电脑玩家控制> {
  public:
    平台::Handle<玩家属性> 属性;
    float 移动速度 = 10.0f;
    float 跳跃力量 = 5.0f;
    float 旋转速度 = 5.0f;
    平台::Handle<平台::CharacterMover> 角色控制器; // set on the template
    平台::Handle<平台::Object> 摄像机;

  private:
    平台::Vec3 当前速度{0.0f};
    bool 是否在地面上 = false;

  public:
    float 攻击范围 = 0.0f; // set on the template

  private:
    平台::Handle<::玩家位置管理> 玩家位置管理;

  public:
    // The reset key works only in developer mode (--dev): walking must never end a game.
    bool 开发者模式 = false;
    平台::Handle<平台::Animator> 动画; // found on start

  private:
    bool 扳机按下 = false; // the right trigger strikes once per pull

  public:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void remap_references(const 平台::CloneMap& map) override;

    平台::Vec3 速度() const { return 当前速度; }

  private:
    void 移动();
    void 跳跃();
    void 旋转();
    void 攻击();
    void 挥击落下() {}
    bool 要攻击();
};
