#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "平台/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace 平台 {

// Layer masks: bit n selects layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Physics;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// How a collider takes part in the simulation, decided when it joins the world.
enum class Motion {
    Static,    // no body: scenery, buildings, trees, terrain
    Dynamic,   // the shape of a Rigidbody on the same object
    Kinematic, // moved by its object's placement: agents, the character mover, children of bodies
};

// Base of every collision shape component. A collider joins the physics world while it is enabled
// on an active object and leaves it when disabled, deactivated or destroyed. Its layer is its
// object's layer; its shape follows the object's placement and (absolute) scale.
class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    // The layers whose colliders this trigger volume reports (all by default). A collider of any
    // other layer is never tested against it, so a wide volume that cares for one layer does not
    // pay for the ground and the forest it reaches every step.
    LayerMask trigger_layers() const { return trigger_layers_; }
    // A trigger that listens to no layer at all is a query-only shape: rays and sweeps that include
    // triggers see it, nothing collides with it and the trigger pass skips it.
    void set_trigger_layers(LayerMask layers);
    // Whether this is a trigger volume that reports colliders of the other's layer.
    bool listens_to(const Collider& other) const {
        return trigger_ && ((trigger_layers_ >> other.layer()) & 1u) != 0;
    }
    // Offset of the shape in the object's local space (scaled with the object).
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    int layer() const { return object().layer(); }

    // World bounds from the geometry and the object's placement, also while disabled.
    virtual Bounds world_bounds() const = 0;

    // In the physics world now (enabled on an active object).
    bool in_world() const { return physics_ != nullptr; }
    Motion motion() const { return motion_; }
    // Not static: counts for trigger pairs.
    bool moves() const { return motion_ != Motion::Static; }
    // The object whose body carries this collider (a Rigidbody or KinematicBody up the chain),
    // or its own object.
    Object* body_object() const;

    // The motion forced by the type (the character mover is kinematic), Static when bodies decide.
    virtual Motion forced_motion() const { return Motion::Static; }
    // Whether this collider may carry a dynamic body (not the terrain or the mover).
    virtual bool may_be_dynamic() const { return true; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  protected:
    // A new shape at the given absolute world scale.
    virtual btCollisionShape* make_shape(Vec3 scale) = 0;
    // The world pose of the shape for an object placement.
    virtual void shape_pose(const Object& o, Vec3& position, Quat& rotation) const;
    // Geometry parameters changed: rebuild at the next sync.
    void geometry_changed();

    // Helpers for bounds: the object's absolute scale and an oriented box's world bounds.
    Vec3 abs_scale() const;
    static Bounds oriented_box_bounds(Vec3 centre, Quat rotation, Vec3 half_extents);

    bool trigger_ = false;
    LayerMask trigger_layers_ = kAllLayers;
    Vec3 center_{0.0f};
    std::shared_ptr<void> shape_keep_; // shared data the shape points into (freed last)

  private:
    friend class Physics;
    friend class CharacterMover;
    Physics* physics_ = nullptr; // the world this collider is registered with
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> bt_;
    Motion motion_ = Motion::Static;
    Handle<Object> body_object_;
    Handle<Rigidbody> rigidbody_; // set for the shape of a dynamic body
    bool dirty_ = true;
    bool built_ = false;
    std::uint64_t synced_version_ = 0;
    Vec3 built_scale_{1.0f};
    std::size_t list_index_ = 0;
    // A moving trigger's static neighbours, found for these bounds while the static colliders
    // were those of static_generation (Physics keeps the count).
    std::vector<Collider*> static_near_;
    std::uint64_t static_near_generation_ = 0;
    Bounds static_near_bounds_;
};

} // namespace 平台
