#pragma once
#include "平台/physics/Collider.h"

namespace 平台 {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Behaviour<SphereCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void set_radius(float r);
    Bounds world_bounds() const override;

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;

  private:
    float radius_ = 0.5f;
};

} // namespace 平台
