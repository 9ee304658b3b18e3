#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "平台/Engine.h"
#include "平台/physics/Collider.h"

namespace 平台 {

struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

struct SweepHit {
    Vec3 point{0.0f};      // contact point on the surface
    Vec3 normal{0.0f};     // surface normal at the contact
    float distance = 0.0f; // how far the centre travelled before touching
    Collider* collider = nullptr;
};

// The physics world: one Bullet dynamics world shared by the loaded scene. Colliders register
// themselves; transforms are synced before every query and every step; the fixed step runs only
// while game time advances; trigger volumes are evaluated after each step.
class Physics : public Module {
  public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The engine's physics module, created and added on first use.
    static Physics& get();
    // The engine's physics module if there is one.
    static Physics* find();

    Vec3 gravity() const { return gravity_; }
    void set_gravity(Vec3 g);

    // --- queries (all sync transforms first) ---
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // Closest hit along the ray; colliders containing the origin are skipped.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kUnlimited,
                                  LayerMask mask = kAllLayers, bool include_triggers = true);
    // Closest hit of a sphere swept from origin; colliders overlapping the start sphere are skipped.
    std::optional<SweepHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                        LayerMask mask = kAllLayers, bool include_triggers = true);
    // Every collider overlapping the volume, in ascending collider id.
    std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                          bool include_triggers = true);
    std::vector<Collider*> overlap_box(Vec3 centre, Vec3 half_extents, Quat rotation = Quat(1, 0, 0, 0),
                                       LayerMask mask = kAllLayers, bool include_triggers = true);

    // Pushes changed placements (and pending joins) into the world.
    void sync_transforms();
    std::size_t collider_count() const { return list_.size(); }
    // Trigger pairs overlapping after the last step.
    std::size_t trigger_pair_count() const { return pairs_.size(); }
    std::uint64_t step_count() const { return steps_; }

    void physics_step(float dt) override;
    void shutdown() override;

    // --- engine-layer internals (colliders, bodies, the mover) ---
    void add(Collider* c);
    void remove(Collider* c);
    void mark_dirty(Collider* c);
    // Every registered collider on this object or below it rebuilds at the next sync.
    void invalidate_tree(const Object* root);
    // Moves one collider's shape to its object's placement now.
    void update_pose(Collider* c);
    // The Bullet side of the world, for the physics folder only (平台/physics/PhysicsWorld.h).
    struct World;
    World& bullet() { return *world_; }

  private:
    void build(Collider* c);
    // build's steps: the motion (forced by the type, else from the nearest body up the chain) with
    // the object that owns it, and the collision object for that motion, added to the world.
    Motion choose_motion(Collider* c, Object*& owner, Rigidbody*& dynamic_of) const;
    void add_to_world(Collider* c, Motion motion, const Object* owner, Rigidbody* dynamic_of, Vec3 position,
                      Quat rotation);
    void unbuild(Collider* c);
    void sync_one(Collider* c);
    void write_back();
    void update_triggers();
    void wake_around(const Collider* removed);

    std::unique_ptr<World> world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> list_;            // registered colliders
    std::vector<Collider*> moving_;          // built with a dynamic or kinematic motion
    std::vector<Collider*> dirty_;           // waiting to (re)join the world
    std::vector<Collider*> static_triggers_; // built static trigger volumes
    struct Pair {
        Handle<Collider> a, b;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::map<PairKey, Pair> pairs_;
    // update_triggers' steps: the pairs touching now, a moving collider's static neighbours (kept
    // while it and the static world stand still), and one event to one side of a pair.
    std::map<PairKey, Pair> touching_pairs();
    const std::vector<Collider*>& static_near(Collider* c);
    enum class TriggerEvent { Enter, Stay, Leave };
    void deliver_trigger(TriggerEvent kind, const Handle<Collider>& self_h, const Handle<Collider>& other_h,
                         const PairKey* key);
    std::uint64_t steps_ = 0;
    std::uint64_t synced_stamp_ = 0;      // Object::placement_stamp() at the last full sync
    std::uint64_t static_generation_ = 1; // bumped whenever a static collider joins, moves or leaves
};

} // namespace 平台
