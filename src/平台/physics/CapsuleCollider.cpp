/*
 * Turns a radius and a total height into a Bullet capsule and its world box, both through dims so
 * that bounds and shape agree on the scaled size.
 */
#include "平台/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "平台/internal/physics/BulletIncludes.h"

namespace 平台 {

namespace {
// Radius and half the distance between the end-sphere centres at a scale.
void dims(float radius, float height, Vec3 s, float& r, float& half_segment) {
    r = std::max(radius * std::max(s.x, s.z), 0.0005f);
    // The height includes both caps: 2.0 with radius 0.5 leaves 0.5 here; at x scale 2 the radius
    // becomes 1 and this drops to 0, a sphere.
    half_segment = std::max(0.0f, height * s.y * 0.5f - r);
}
} // namespace

void CapsuleCollider::set_radius(float r) {
    radius_ = std::max(std::fabs(r), 0.0005f);
    geometry_changed();
}

void CapsuleCollider::set_height(float h) {
    height_ = std::fabs(h);
    geometry_changed();
}

Bounds CapsuleCollider::world_bounds() const {
    Vec3 p;
    Quat q;
    shape_pose(object(), p, q);
    float r, hs;
    dims(radius_, height_, abs_scale(), r, hs);
    Vec3 axis = q * Vec3(0.0f, hs, 0.0f);
    Vec3 a = p + axis, b = p - axis;
    return Bounds{glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r)};
}

btCollisionShape* CapsuleCollider::make_shape(Vec3 scale) {
    float r, hs;
    dims(radius_, height_, scale, r, hs);
    return new btCapsuleShape(r, hs * 2.0f);
}

} // namespace 平台
