#pragma once
#include "平台/physics/Collider.h"

namespace 平台 {

// A box of the given full size in the object's local space.
class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);
    Bounds world_bounds() const override;

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;

  private:
    Vec3 size_{1.0f};
};

} // namespace 平台
