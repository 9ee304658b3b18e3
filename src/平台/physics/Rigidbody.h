#pragma once
#include "平台/Component.h"

class btRigidBody;

namespace 平台 {

class Collider;

// A dynamic body: gravity and contacts move its object. Its shape is the first enabled solid
// collider on the same object (a trigger one when there is no solid one); every other collider on
// the object and its children follows the body for queries and trigger volumes. The body starts at
// rest each time it joins the world (activation, enabling).
class Rigidbody : public Behaviour<Rigidbody> {
  public:
    float mass() const { return mass_; }
    void set_mass(float m);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool g);
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool f);
    float linear_damping() const { return linear_damping_; }
    float angular_damping() const { return angular_damping_; }
    void set_damping(float linear, float angular);

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    void add_impulse(Vec3 impulse);
    // At rest (the simulation has put it to sleep), or not in the world.
    bool sleeping() const;
    // The collider carrying the body, when in the world.
    Collider* body_collider() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class Physics;
    void apply_settings();
    float mass_ = 1.0f;
    bool use_gravity_ = true;
    bool freeze_rotation_ = false;
    float linear_damping_ = 0.05f;
    float angular_damping_ = 0.4f;
    btRigidBody* body_ = nullptr; // owned by the body collider
    Collider* collider_ = nullptr;
};

} // namespace 平台
