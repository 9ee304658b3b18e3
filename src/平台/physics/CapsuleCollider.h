#pragma once
#include "平台/physics/Collider.h"

namespace 平台 {

// A capsule along the object's local y axis: total height (end to end) and radius.
// The radius scales with the larger of x/z scale, the height with y.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    Bounds world_bounds() const override;

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

} // namespace 平台
