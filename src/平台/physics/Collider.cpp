/*
 * Holds what collision shapes share: joining and leaving the physics world, reporting changes, and
 * placement. Enabling hands the collider to Physics; the setters store a value and mark it dirty
 * there, which does nothing while physics_ is null.
 */
#include "平台/physics/Collider.h"

#include <cmath>

#include "平台/internal/physics/BulletIncludes.h"
#include "平台/physics/Physics.h"

namespace 平台 {

Collider::Collider() = default;

// Settings copy; the copy joins its own world when it is enabled.
Collider::Collider(const Collider& other)
    : Component(other), trigger_(other.trigger_), trigger_layers_(other.trigger_layers_),
      center_(other.center_) {}

Collider::~Collider() {
    if (physics_) physics_->remove(this);
}

void Collider::set_trigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    geometry_changed();
}

void Collider::set_trigger_layers(LayerMask layers) {
    if (layers == trigger_layers_) return;
    // Only a switch between an empty and a non-empty mask counts: going from 1 to 3 just stores
    // the value listens_to reads.
    const bool rejoin = (layers == 0) != (trigger_layers_ == 0);
    trigger_layers_ = layers;
    // Whether the trigger pass looks at a static volume is decided when it joins the world.
    if (rejoin) geometry_changed();
}

void Collider::set_center(Vec3 c) {
    center_ = c;
    geometry_changed();
}

void Collider::geometry_changed() {
    if (physics_) physics_->mark_dirty(this);
}

Object* Collider::body_object() const {
    if (Object* o = body_object_.get()) return o;
    return object_ptr();
}

void Collider::on_enable() {
    Physics::get().add(this);
}

void Collider::on_disable() {
    if (physics_) physics_->remove(this);
}

void Collider::on_destroy() {
    if (physics_) physics_->remove(this);
}

Vec3 Collider::abs_scale() const {
    return glm::abs(object().lossy_scale());
}

void Collider::shape_pose(const Object& o, Vec3& position, Quat& rotation) const {
    rotation = o.rotation();
    // The local offset is scaled before it is rotated; the absolute scale keeps mirrored objects
    // from flipping it.
    position = o.position() + rotation * (center_ * glm::abs(o.lossy_scale()));
}

Bounds Collider::oriented_box_bounds(Vec3 centre, Quat rotation, Vec3 half_extents) {
    glm::mat3 m = glm::mat3_cast(rotation);
    Vec3 e(0.0f);
    // Each world axis sums the absolute shares of the half extents: a cube of half size 1 turned
    // 45 degrees about y reaches 1.414 along x.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            e[row] += std::fabs(m[col][row]) * half_extents[col];
    return Bounds{centre - e, centre + e};
}

} // namespace 平台
