#pragma once
#include "平台/physics/Collider.h"
#include "平台/render/MeshData.h"

namespace 平台 {

// A collider from a mesh asset: its convex hull, or its exact triangles. Triangle meshes have no
// inside and cannot carry a dynamic body (a dynamic one falls back to the hull with a warning).
// Triangle data is shared between every collider of the same asset.
class MeshCollider : public Behaviour<MeshCollider, Collider> {
  public:
    const MeshPtr& mesh() const { return mesh_; }
    void set_mesh(MeshPtr mesh);
    bool convex() const { return convex_; }
    void set_convex(bool convex);
    Bounds world_bounds() const override;

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;

  private:
    MeshPtr mesh_;
    bool convex_ = false;
};

} // namespace 平台
