/*
 * Gives a sphere its world bounds and its Bullet shape, both from the radius times the largest
 * axis scale.
 */
#include "平台/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "平台/internal/physics/BulletIncludes.h"

namespace 平台 {

void SphereCollider::set_radius(float r) {
    // The sign is dropped: -2 becomes 2, while 0 becomes 0.0005.
    radius_ = std::max(std::fabs(r), 0.0005f);
    geometry_changed();
}

Bounds SphereCollider::world_bounds() const {
    Vec3 p;
    Quat q;
    shape_pose(object(), p, q);
    Vec3 s = abs_scale();
    float r = radius_ * std::max({s.x, s.y, s.z});
    return Bounds{p - Vec3(r), p + Vec3(r)};
}

btCollisionShape* SphereCollider::make_shape(Vec3 scale) {
    return new btSphereShape(std::max(radius_ * std::max({scale.x, scale.y, scale.z}), 0.0005f));
}

} // namespace 平台
