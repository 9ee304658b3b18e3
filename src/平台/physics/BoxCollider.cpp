#include "平台/physics/BoxCollider.h"

#include <algorithm>

#include "平台/internal/physics/BulletIncludes.h"

namespace 平台 {

void BoxCollider::set_size(Vec3 s) {
    size_ = glm::max(glm::abs(s), Vec3(0.001f));
    geometry_changed();
}

Bounds BoxCollider::world_bounds() const {
    Vec3 p;
    Quat q;
    shape_pose(object(), p, q);
    return oriented_box_bounds(p, q, size_ * abs_scale() * 0.5f);
}

btCollisionShape* BoxCollider::make_shape(Vec3 scale) {
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(0.0005f));
    auto* box = new btBoxShape(bt::vec(half));
    // The margin sits inside the half extents: keep it smaller than thin boxes.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

} // namespace 平台
