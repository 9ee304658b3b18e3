#pragma once
#include "平台/Component.h"

namespace 平台 {

// Marks the colliders of its object and its children as moved by code (navigation agents):
// they follow the placement, push dynamic bodies and count as moving for trigger pairs.
class KinematicBody : public Behaviour<KinematicBody> {
  public:
    void on_enable() override;
    void on_disable() override;
};

} // namespace 平台
