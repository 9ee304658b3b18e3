/*
 * Holds a body's settings and passes them to Bullet. The setters store their values first, so
 * changes made while body_ is null are kept, and apply_settings pushes the whole set at once.
 * Velocities and impulses live only in the Bullet body: without one, reads give zero and writes
 * are dropped.
 */
#include "平台/physics/Rigidbody.h"

#include <algorithm>

#include "平台/internal/physics/BulletIncludes.h"
#include "平台/physics/Physics.h"

namespace 平台 {

void Rigidbody::set_mass(float m) {
    // Bullet takes a mass of zero as a static body, so the floor keeps this one dynamic: 0 or -5
    // becomes 0.001.
    mass_ = std::max(m, 0.001f);
    apply_settings();
}

void Rigidbody::set_use_gravity(bool g) {
    use_gravity_ = g;
    apply_settings();
}

void Rigidbody::set_freeze_rotation(bool f) {
    freeze_rotation_ = f;
    apply_settings();
}

void Rigidbody::set_damping(float linear, float angular) {
    linear_damping_ = std::clamp(linear, 0.0f, 1.0f);
    angular_damping_ = std::clamp(angular, 0.0f, 1.0f);
    apply_settings();
}

void Rigidbody::apply_settings() {
    if (!body_) return;
    btVector3 inertia(0, 0, 0);
    // Inertia follows from both shape and mass, so a new mass needs it worked out again before
    // setMassProps.
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
    body_->setDamping(linear_damping_, angular_damping_);
    body_->setAngularFactor(freeze_rotation_ ? 0.0f : 1.0f);
    if (use_gravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (Physics* p = Physics::find()) body_->setGravity(bt::vec(p->gravity()));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from handing its gravity to the body; the value already
        // held has to be zeroed too.
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not respond to the new settings until something else woke it.
    body_->activate(true);
}

Vec3 Rigidbody::velocity() const {
    return body_ ? bt::vec(body_->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::set_velocity(Vec3 v) {
    if (!body_) return;
    // The velocity it already has changes nothing: a body held still every frame may still fall
    // asleep, and a sleeping body costs no contact and no solver work per step.
    if (bt::vec(v) == body_->getLinearVelocity()) return;
    body_->setLinearVelocity(bt::vec(v));
    body_->activate(true);
}

Vec3 Rigidbody::angular_velocity() const {
    return body_ ? bt::vec(body_->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (!body_) return;
    body_->setAngularVelocity(bt::vec(w));
    body_->activate(true);
}

void Rigidbody::add_impulse(Vec3 impulse) {
    if (!body_) return;
    body_->applyCentralImpulse(bt::vec(impulse));
    body_->activate(true);
}

bool Rigidbody::sleeping() const {
    return !body_ || !body_->isActive();
}

Collider* Rigidbody::body_collider() const {
    return collider_;
}

// The colliders below this object change between static and moving.
void Rigidbody::on_enable() {
    Physics::get().invalidate_tree(&object());
}

void Rigidbody::on_disable() {
    if (Physics* p = Physics::find()) p->invalidate_tree(&object());
}

} // namespace 平台
