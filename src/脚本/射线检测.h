#pragma once
#include "平台/Engine.h"
#include "平台/physics/Physics.h"

// Tap selection: a press that does not land on UI casts a ray from the camera through the pointer;
// a placed chest it meets (within 100 units, on the selectable layers) opens beside the backpack.
class 射线检测 : public 平台::Behaviour<射线检测> {
  public:
    // The layers a tap can select (the layer of placed chests).
    平台::LayerMask 可检测层 = 0;
    static constexpr float 最远距离 = 100.0f;

    void on_frame() override;

  private:
    bool 是否点击到UI() const;
};
