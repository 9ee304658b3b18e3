#pragma once
#include "平台/Engine.h"

// A tower's bullet: it flies straight at its target each frame, deals damage when within 0.2 units
// of it, and goes back to the object pool. It has no collider.
class 防御塔子弹 : public 平台::Behaviour<防御塔子弹> {
  public:
    平台::Handle<平台::Object> 目标;
    float 攻击 = 0.0f;
    // Units per second.
    float 速度 = 15.0f;

    static constexpr float 命中距离 = 0.2f;

    void on_frame() override;

  private:
    void 回收();
};
