#pragma once
// Inside the physics folder only: the Bullet side of Physics, which its public header keeps out of
// sight of everything that only asks questions of the world.
#include <memory>
#include <optional>
#include <vector>

#include "平台/internal/physics/BulletIncludes.h"
#include "平台/physics/Physics.h"

namespace 平台 {

// Which colliders a query sees and which it skips.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool triggers = true;
    std::vector<const btCollisionObject*> ignore;
    bool accepts(const btCollisionObject* o) const;
};

struct Physics::World {
    explicit World(Vec3 gravity);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> pair_filter;

    // The closest hit of the shape moved from one point to the other, unrotated.
    std::optional<SweepHit> sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const QueryFilter& filter);
    // Colliders whose shapes overlap the given shape placed at the pose (contact distance below tolerance).
    std::vector<const btCollisionObject*> overlapping(const btCollisionShape& shape, Vec3 position,
                                                      Quat rotation, const QueryFilter& filter,
                                                      float tolerance = 0.0f);
};

} // namespace 平台
