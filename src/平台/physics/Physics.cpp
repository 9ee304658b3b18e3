/*
 * Keeps a Bullet world in agreement with the scene's colliders, answers ray, sweep and overlap
 * queries on it, and raises trigger events. A registered collider waits in a dirty list until a
 * sync builds its shape and collision object, with a motion forced by its type or taken from the
 * nearest active body up its parent chain. A fixed step syncs, simulates, writes dynamic poses
 * back to the objects, moves the colliders riding on them, and then compares the touching pairs
 * with those of the step before. Queries sync first, so they see placements changed since the last
 * step. Building, unbuilding and syncing share the collider lists, the placement versions and the
 * static generation counter, and must leave them consistent.
 */
#include "平台/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "平台/Log.h"
#include "平台/physics/KinematicBody.h"
#include "平台/internal/physics/PhysicsWorld.h"
#include "平台/physics/Rigidbody.h"

namespace 平台 {

namespace {
// "Unlimited" rays stop here: far beyond any scene, short enough to keep hit fractions precise.
constexpr float kRayLimit = 5000.0f;
// Overlapping pickups separate through position correction at this rate instead of being thrown.
constexpr float kMaxBodySpeed = 60.0f;

// Relies on add_to_world storing the Collider as the user pointer of each object it makes. An
// object without one, such as the probe in World::overlapping, gives null.
Collider* collider_of(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// The shape of a Rigidbody: its first enabled solid collider, else its first enabled trigger.
Collider* body_shape_of(const Rigidbody& rb) {
    Collider* trigger = nullptr;
    for (auto* c : rb.object().get_components<Collider>()) {
        if (!c->is_active_and_enabled() || !c->in_world() || !c->may_be_dynamic()) continue;
        // A solid collider wins even when a trigger comes before it: trigger, box, sphere gives
        // the box. choose_motion compares this result with the collider being built, so one
        // collider at a time is the dynamic shape of a Rigidbody and its siblings follow as
        // kinematic.
        if (!c->is_trigger()) return c;
        if (!trigger) trigger = c;
    }
    return trigger;
}

// needsCollision replaces Bullet's own group and mask test, so the groups used for simulation have
// no say in queries. The filter is held by reference and must outlive the callback.
struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    const QueryFilter& filter;
    FilteredRay(const btVector3& a, const btVector3& b, const QueryFilter& f)
        : ClosestRayResultCallback(a, b), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

struct FilteredSweep : btCollisionWorld::ClosestConvexResultCallback {
    const QueryFilter& filter;
    btVector3 motion;
    FilteredSweep(const btVector3& a, const btVector3& b, const QueryFilter& f)
        : ClosestConvexResultCallback(a, b), filter(f), motion(b - a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Only the sign of the dot product matters, so motion stays unnormalised. Over ground with
    // normal (0,1,0), a sweep of (0,-2,0) gives -2 and can hit, while (0,2,0) gives 2 and a level
    // (3,0,0) gives 0, and both pass. Returning the current closest fraction leaves the search as
    // it was, so a surface further on can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape is leaving does not block it.
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* self;
    float tolerance;
    std::vector<const btCollisionObject*> found;
    OverlapCollector(const QueryFilter& f, const btCollisionObject* s, float tol)
        : filter(f), self(s), tolerance(tol) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Distance is negative when shapes penetrate, so a negative tolerance asks for real depth:
        // with -0.0001, a contact at -0.00005 is dropped and one at -0.01 is kept.
        if (cp.getDistance() > tolerance) return 0;
        // Bullet may pass the probe as either of the two objects, so the other one has to be
        // picked by comparison.
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        // One object can report several contact points, and is kept once.
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
};

struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can report points that are still slightly apart, so a reported contact alone is
        // not a touch. A distance of exactly zero counts.
        if (cp.getDistance() <= 0.0f) touching = true;
        return 0;
    }
};

struct ProxyCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

btBoxShape make_query_box(Vec3 half) {
    // Negative extents are mirrored and zero ones raised to 0.0005, so a flat box still has
    // volume.
    half = glm::max(glm::abs(half), Vec3(0.0005f));
    btBoxShape box(bt::vec(half));
    // Bullet counts the margin as part of the half extents, so it has to stay below the thinnest
    // of them. For half extents (1, 0.02, 1) it becomes min(0.04, 0.5, 0.01, 0.5) = 0.01, where
    // 0.04 would be thicker than the box itself.
    box.setMargin(std::min({0.04f, half.x * 0.5f, half.y * 0.5f, half.z * 0.5f}));
    return box;
}

std::vector<Collider*> collect_sorted(const std::vector<const btCollisionObject*>& objects) {
    std::vector<Collider*> out;
    out.reserve(objects.size());
    for (auto* o : objects)
        if (Collider* c = collider_of(o)) out.push_back(c);
    // Sorting by id makes the result independent of the order in which Bullet visits objects, and
    // puts equal pointers side by side, which std::unique needs to drop them.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Trigger volumes never need Bullet's contacts: their overlaps are tested after each step. Keeping
// them out of the pair cache spares a penetration solve per overlapping pair per step.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Installing a filter callback replaces Bullet's default group and mask test, so it is
        // repeated here. Both sides must accept each other.
        bool collides = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                        (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
        if (!collides) return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // The flag is carried by triggers and also by colliders that follow a dynamic body, so
        // neither kind enters the pair cache.
        return !(oa->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               !(ob->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
};
} // namespace

bool QueryFilter::accepts(const btCollisionObject* o) const {
    Collider* c = collider_of(o);
    if (!c || !c->in_world() || !c->is_active_and_enabled()) return false;
    if (!triggers && c->is_trigger()) return false;
    // Bit n of the mask stands for layer n. With mask 5, layer 2 gives 5 >> 2 = 1 and passes,
    // while layer 1 gives 5 >> 1 = 2, whose low bit is 0, and is refused.
    if (((mask >> c->object_ptr()->layer()) & 1u) == 0) return false;
    // The ignore list holds collision objects, not colliders. The casts fill it with whatever
    // already overlaps their start.
    return std::find(ignore.begin(), ignore.end(), o) == ignore.end();
}

// ---------------------------------------------------------------- the world

Physics::World::World(Vec3 gravity) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these parts, and to the pair filter set below, so each of
    // them must outlive it.
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         config.get());
    dynamics->setGravity(bt::vec(gravity));
    pair_filter = std::make_unique<PairFilter>();
    dynamics->getPairCache()->setOverlapFilterCallback(pair_filter.get());
    // Thousands of static colliders: their bounds are refreshed only when they move.
    dynamics->setForceUpdateAllAabbs(false);
    auto& info = dynamics->getSolverInfo();
    // Deep overlaps (several drops spawned at one point) are resolved by moving the bodies apart a
    // little each step, without turning the overlap into speed.
    info.m_splitImpulse = 1;
    // Penetration is negative here: a contact 0.02 deep is below -0.01 and is pushed apart by
    // split impulse, while one 0.005 deep is still solved through velocity. The factor below then
    // removes roughly a tenth of the remaining depth per step.
    info.m_splitImpulsePenetrationThreshold = -0.01f;
    info.m_erp2 = 0.1f;
}

Physics::Physics() {
    // Made in the body rather than the initialiser list because world_ is declared before
    // gravity_, which would not have its value yet at that point.
    world_ = std::make_unique<World>(gravity_);
}

Physics::~Physics() {
    // The qualified name states that this class's version runs, as virtual calls in a destructor
    // do not reach further down. After an earlier shutdown the lists are empty and this changes
    // nothing.
    Physics::shutdown();
}

void Physics::shutdown() {
    // Colliders can outlive the module, so each one loses its back pointer and its Bullet objects
    // here. unbuild also takes it out of moving_ and static_triggers_. Pairs are dropped without
    // leave events.
    for (Collider* c : list_) {
        unbuild(c);
        c->physics_ = nullptr;
        c->dirty_ = true;
    }
    list_.clear();
    dirty_.clear();
    pairs_.clear();
}

Physics& Physics::get() {
    Engine& e = engine();
    if (auto* p = e.module<Physics>()) return *p;
    auto p = std::make_shared<Physics>();
    // Taken before the move, which empties p. The engine holds the module from then on.
    Physics* raw = p.get();
    e.add_module(std::move(p), ModuleOrder::Physics);
    return *raw;
}

Physics* Physics::find() {
    return engine().module<Physics>();
}

void Physics::set_gravity(Vec3 g) {
    gravity_ = g;
    world_->dynamics->setGravity(bt::vec(g));
}

// ---------------------------------------------------------------- registration

void Physics::add(Collider* c) {
    if (c->physics_ == this) return;
    if (c->physics_) c->physics_->remove(c);
    c->physics_ = this;
    // The index lets remove find the collider without a search, so code that reorders list_ must
    // update it.
    c->list_index_ = list_.size();
    list_.push_back(c);
    // A collider outside any world has dirty_ set, and mark_dirty returns early on a set flag.
    // Without this reset the new collider would not be queued and so would not be built.
    c->dirty_ = false;
    mark_dirty(c);
}

void Physics::remove(Collider* c) {
    if (c->physics_ != this) return;
    // Must come before unbuild, since it reads the bounds from bt_. Bodies asleep on a removed
    // support would otherwise stay hanging in the air.
    if (c->built_ && c->motion_ != Motion::Dynamic) wake_around(c);
    unbuild(c);
    std::size_t i = c->list_index_;
    if (i < list_.size() && list_[i] == c) {
        // The last entry fills the gap: removing A from [A, B, C] gives [C, B], with C's index set
        // to 0. When c is itself the last entry it is copied onto itself and popped.
        list_[i] = list_.back();
        list_[i]->list_index_ = i;
        list_.pop_back();
    }
    // dirty_ holds bare pointers, so an entry left here would dangle once the collider is
    // destroyed.
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
    c->dirty_ = true;
    c->physics_ = nullptr;
    // Pairs with this collider end silently.
    const std::uint64_t id = c->id();
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = (it->first.first == id || it->first.second == id) ? pairs_.erase(it) : std::next(it);
}

void Physics::mark_dirty(Collider* c) {
    // For a registered collider the flag means it is already queued, which keeps it from being
    // listed twice. Unregistered ones are ignored, as add queues them anyway.
    if (c->physics_ != this || c->dirty_) return;
    c->dirty_ = true;
    dirty_.push_back(c);
}

void Physics::invalidate_tree(const Object* root) {
    // A collider's motion depends on the bodies above it, so a change to a body on one object can
    // alter the motion of colliders far below it. The whole list is walked because colliders are
    // not indexed by object.
    for (Collider* c : list_) {
        const Object* o = c->object_ptr();
        if (o == root || o->is_descendant_of(root)) mark_dirty(c);
    }
}

void Physics::unbuild(Collider* c) {
    if (!c->built_) return;
    if (Rigidbody* rb = c->rigidbody_.raw()) {
        // Another collider may have become this body's shape since, and its links must not be
        // cleared.
        if (rb->collider_ == c) {
            rb->body_ = nullptr;
            rb->collider_ = nullptr;
        }
    }
    c->rigidbody_.reset();
    // motion_ must still be the value the collider was built with, as it tells which lists hold
    // it. That is why build calls unbuild before choosing a new motion.
    if (c->motion_ != Motion::Static) {
        moving_.erase(std::remove(moving_.begin(), moving_.end(), c), moving_.end());
    } else {
        // Whatever a moving trigger found around it may have been this one.
        ++static_generation_;
        // trigger_ may have changed since the build.
        static_triggers_.erase(std::remove(static_triggers_.begin(), static_triggers_.end(), c),
                               static_triggers_.end());
    }
    c->static_near_.clear();
    // static_generation_ starts at 1 and only rises, so 0 matches no generation and forces a fresh
    // search after a rebuild.
    c->static_near_generation_ = 0;
    // The order follows the raw pointers: the world refers to the object and the object to its
    // shape. So the object leaves the world first, then is freed, then its shape, and shape_keep_
    // is released last.
    world_->dynamics->removeCollisionObject(c->bt_.get());
    c->bt_.reset();
    c->shape_.reset();
    c->shape_keep_.reset();
    c->built_ = false;
}

Motion Physics::choose_motion(Collider* c, Object*& owner, Rigidbody*& dynamic_of) const {
    Object& o = c->object();
    owner = &o;
    dynamic_of = nullptr;
    const Motion forced = c->forced_motion();
    // Static here means that the type forces nothing. Since dynamic_of is still null on this
    // return, and add_to_world dereferences it for a dynamic motion, a type must not force
    // Dynamic.
    if (forced != Motion::Static) return forced;
    // The nearest active body wins, and on one object a Rigidbody comes before a KinematicBody.
    // With a Rigidbody on a root that has a box and a child that has a sphere, the box becomes
    // dynamic, while the sphere becomes kinematic with the root as its owner.
    for (Object* a = &o; a; a = a->parent()) {
        if (auto* rb = a->get_component<Rigidbody>(); rb && rb->is_active_and_enabled()) {
            owner = a;
            if (a == &o && c->may_be_dynamic() && body_shape_of(*rb) == c) {
                dynamic_of = rb;
                return Motion::Dynamic;
            }
            return Motion::Kinematic;
        }
        if (auto* kb = a->get_component<KinematicBody>(); kb && kb->is_active_and_enabled()) {
            owner = a;
            return Motion::Kinematic;
        }
    }
    return Motion::Static;
}

void Physics::add_to_world(Collider* c, Motion motion, const Object* owner, Rigidbody* dynamic_of,
                           Vec3 position, Quat rotation) {
    const btTransform t = bt::pose(position, rotation);
    int flags = c->trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (motion == Motion::Static) {
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(c->shape_.get());
        co->setWorldTransform(t);
        co->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Asleep, Bullet leaves its bounds alone each step; sync_one refreshes them when it moves.
        co->setActivationState(ISLAND_SLEEPING);
        co->setUserPointer(c);
        // Static objects are in the static group and leave it out of their mask, so two of them do
        // not pair. Against thousands of colliders that saves the bulk of the pairs.
        world_->dynamics->addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c->bt_ = std::move(co);
    } else if (motion == Motion::Kinematic) {
        // Without a motion state Bullet neither fetches nor reports poses. They go in through
        // sync_one and, for dynamic bodies, come out through write_back.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c->shape_.get());
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        // Followers of a dynamic body ride along for queries and triggers only.
        if (owner != c->object_ptr() && owner->get_component<Rigidbody>())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Its movement comes from sync_one and not from the solver, so Bullet's sleep timer is
        // switched off for it.
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserPointer(c);
        world_->dynamics->addRigidBody(body.get());
        c->bt_ = std::move(body);
    } else {
        Rigidbody& rb = *dynamic_of;
        btVector3 inertia(0, 0, 0);
        // Bullet treats zero inertia as infinite, so without this call the body would not turn
        // when hit.
        c->shape_->calculateLocalInertia(rb.mass_, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, c->shape_.get(), inertia);
        info.m_startWorldTransform = t;
        info.m_friction = 0.8f;
        info.m_rollingFriction = 0.05f;
        info.m_spinningFriction = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(flags);
        body->setUserPointer(c);
        // Fast falls must not tunnel through thin ground.
        btVector3 centre;
        btScalar radius;
        c->shape_->getBoundingSphere(centre, radius);
        // The swept test starts once a body moves further than its bounding radius in one step,
        // and sweeps a smaller sphere. With a radius of 0.5 that is more than 0.5 per step, or 25
        // per second at a step of 0.02, using a sphere of radius 0.2.
        body->setCcdMotionThreshold(radius);
        body->setCcdSweptSphereRadius(radius * 0.4f);
        world_->dynamics->addRigidBody(body.get());
        // Body and collider refer to each other until unbuild clears both ends. rb.body_ is a bare
        // pointer, and the object is owned by bt_.
        rb.body_ = body.get();
        rb.collider_ = c;
        c->rigidbody_ = Handle<Rigidbody>(&rb);
        c->bt_ = std::move(body);
        rb.apply_settings();
    }
}

void Physics::build(Collider* c) {
    // Comes first because it reads the old motion_ and bt_. On a collider that is not built it
    // returns at once.
    unbuild(c);
    c->dirty_ = false;
    Object& o = c->object();
    Object* owner = nullptr;
    Rigidbody* dynamic_of = nullptr;
    if (c->forced_motion() == Motion::Static) c->motion_ = Motion::Static; // while the chain is read
    const Motion motion = choose_motion(c, owner, dynamic_of);
    c->motion_ = motion;
    c->body_object_ = Handle<Object>(owner);

    // The scale is baked into the shape, so it is remembered: sync_one rebuilds when it changes,
    // and write_back needs it to find the object's position from the body's.
    Vec3 scale = c->abs_scale();
    c->built_scale_ = scale;
    c->shape_.reset(c->make_shape(scale));
    Vec3 p;
    Quat q;
    c->shape_pose(o, p, q);
    add_to_world(c, motion, owner, dynamic_of, p, q);

    c->built_ = true;
    if (motion != Motion::Static)
        moving_.push_back(c);
    else
        ++static_generation_;
    // A volume that listens to no layer is there for queries alone (what blocks a view): it never
    // pairs, so the trigger pass does not look at it.
    if (motion == Motion::Static && c->trigger_ && c->trigger_layers_ != 0) static_triggers_.push_back(c);
    // Marks the placement as already in the world, so later syncs skip this collider until its
    // version changes.
    c->synced_version_ = o.placement_version();
}

// ---------------------------------------------------------------- syncing

void Physics::sync_transforms() {
    // Queries come in runs with nothing moved in between; the walk over thousands of colliders
    // is only worth it when some placement changed since the last one.
    const std::uint64_t stamp = Object::placement_stamp();
    if (dirty_.empty() && stamp == synced_stamp_) return;
    if (!dirty_.empty()) {
        std::vector<Collider*> pending;
        // Colliders marked dirty during the builds go into the emptied dirty_ and wait for the
        // next sync, so the list being walked does not change.
        pending.swap(dirty_);
        for (Collider* c : pending)
            if (c->physics_ == this && c->dirty_) build(c);
    }
    // sync_one may rebuild a collider, which alters moving_ and static_triggers_ but not list_, so
    // this walk stays valid.
    for (Collider* c : list_) {
        if (!c->built_) continue;
        if (c->object_ptr()->placement_version() != c->synced_version_) sync_one(c);
    }
    synced_stamp_ = stamp;
}

void Physics::sync_one(Collider* c) {
    Object& o = c->object();
    Vec3 scale = c->abs_scale();
    // The tolerance applies per axis and absorbs rounding in the computed scale. Going from 1 to
    // 1.5 on one axis rebuilds the shape, as a new transform cannot carry scale.
    if (glm::any(glm::greaterThan(glm::abs(scale - c->built_scale_), Vec3(1e-6f)))) {
        build(c);
        return;
    }
    Vec3 p;
    Quat q;
    c->shape_pose(o, p, q);
    btTransform t = bt::pose(p, q);
    btCollisionObject* co = c->bt_.get();
    co->setWorldTransform(t);
    if (c->motion_ == Motion::Dynamic) {
        // Bullet keeps a second transform for interpolation. Both are set so that a moved body
        // does not start from its old place, and it is woken because it may now have nothing
        // beneath it.
        co->setInterpolationWorldTransform(t);
        co->activate(true);
    }
    // The step does not refresh the bounds of sleeping objects, and a query may follow at once, so
    // the broadphase is told here.
    world_->dynamics->updateSingleAabb(co);
    // Makes the neighbour lists cached by static_near out of date.
    if (c->motion_ == Motion::Static) ++static_generation_;
    c->synced_version_ = o.placement_version();
}

void Physics::update_pose(Collider* c) {
    // Moves only what is already built. A collider still waiting to join is left to the next
    // sync_transforms.
    if (c->physics_ == this && c->built_) sync_one(c);
}

void Physics::write_back() {
    for (Collider* c : moving_) {
        if (c->motion_ != Motion::Dynamic) continue;
        auto* body = btRigidBody::upcast(c->bt_.get());
        // A sleeping body has not moved, so its object keeps its placement version and causes no
        // further work.
        if (!body || !body->isActive()) continue;
        btVector3 v = body->getLinearVelocity();
        // Caps speed and keeps direction: (0,-90,0) is scaled by 60/90 to (0,-60,0). The pose of
        // this step is already computed, so the cap takes effect from the next one.
        if (v.length() > kMaxBodySpeed) body->setLinearVelocity(v * (kMaxBodySpeed / v.length()));
        const btTransform& t = body->getWorldTransform();
        Object& o = c->object();
        Quat q = bt::quat(t.getRotation());
        // The body's origin is the shape's centre, so the rotated and scaled centre offset is
        // taken off to get the object's position. With centre (0,1,0), scale 2, no rotation and
        // the body at (0,5,0), the object goes to (0,3,0).
        Vec3 p = bt::vec(t.getOrigin()) - q * (c->center_ * c->built_scale_);
        o.set_rotation(q);
        o.set_position(p);
        // Without this the next sync would see a changed placement, push the same pose back and
        // activate the body, which would keep it from falling asleep.
        c->synced_version_ = o.placement_version();
    }
}

void Physics::wake_around(const Collider* removed) {
    btVector3 lo, hi;
    removed->bt_->getCollisionShape()->getAabb(removed->bt_->getWorldTransform(), lo, hi);
    // The padding catches bodies that rest on the collider with a small gap. If its top is at 1.0,
    // a box whose underside is at 1.02 is still reached, as the bounds extend to 1.1.
    lo -= btVector3(0.1f, 0.1f, 0.1f);
    hi += btVector3(0.1f, 0.1f, 0.1f);
    for (Collider* c : moving_) {
        if (c->motion_ != Motion::Dynamic || c->bt_->isActive()) continue;
        btVector3 a, b;
        c->bt_->getCollisionShape()->getAabb(c->bt_->getWorldTransform(), a, b);
        if (TestAabbAgainstAabb2(lo, hi, a, b)) c->bt_->activate(true);
    }
}

// ---------------------------------------------------------------- stepping and triggers

void Physics::physics_step(float dt) {
    ++steps_;
    sync_transforms();
    // With zero substeps allowed, Bullet advances by exactly dt in one go and keeps no leftover
    // time, so the poses read next are not interpolated.
    world_->dynamics->stepSimulation(dt, 0, dt);
    write_back();
    // Colliders riding on bodies that just moved.
    std::vector<Collider*> riders = moving_; // a rescaled one rebuilds and reorders the list
    for (Collider* c : riders)
        if (c->built_ && c->object_ptr()->placement_version() != c->synced_version_) sync_one(c);
    // Runs last so that volumes riding on bodies are tested where those bodies ended up, and so
    // that handlers, which may add or remove colliders, run when none of the walks above is in
    // progress.
    update_triggers();
}

// The static colliders whose bounds a moving trigger's bounds reach, kept for as long as neither
// those bounds nor any static collider change: a tower's range and a resting pickup's volume find
// the same ground, trees and stones step after step.
struct StaticNeighbours : btBroadphaseAabbCallback {
    const Collider* self = nullptr;
    std::vector<Collider*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        Collider* d = collider_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (d && d != self && d->in_world() && !d->moves()) found->push_back(d);
        return true;
    }
};

std::map<Physics::PairKey, Physics::Pair> Physics::touching_pairs() {
    std::map<PairKey, Pair> current;
    // The check on d's motion is needed because a static collider counts its own object as its
    // body. A collider with a forced motion on that same object would otherwise be taken for part
    // of one body with it.
    auto consider = [&](Collider* c, Collider* d) {
        if (!d->built_ || d->physics_ != this) return;
        // Colliders of one body do not trigger each other.
        if (d->motion_ != Motion::Static && c->body_object() == d->body_object()) return;
        // The lower id goes first, so a pair has one key whichever side finds it. Two moving
        // triggers find each other twice, and the lookup below skips the second contact test once
        // the pair is recorded.
        PairKey key = c->id() < d->id() ? PairKey{c->id(), d->id()} : PairKey{d->id(), c->id()};
        if (current.count(key)) return;
        TouchTest touch;
        // The test takes the two objects directly and needs no entry in the pair cache, from which
        // PairFilter keeps triggers out.
        world_->dynamics->contactPairTest(c->bt_.get(), d->bt_.get(), touch);
        if (!touch.touching) return;
        Collider* a = c->id() < d->id() ? c : d;
        Collider* b = a == c ? d : c;
        current.emplace(key, Pair{Handle<Collider>(a), Handle<Collider>(b)});
    };
    // Every pair has a trigger in it and something that moves. A moving solid collider has only
    // the static trigger volumes to look at, a short list; a moving trigger looks at the other
    // moving colliders and at its static neighbours.
    struct Placed {
        btVector3 min, max;
        Collider* c;
    };
    std::vector<Placed> movers; // side by side, for the triggers' passes over them
    movers.reserve(moving_.size());
    for (Collider* c : moving_)
        if (const btBroadphaseProxy* p = c->bt_->getBroadphaseHandle())
            movers.push_back({p->m_aabbMin, p->m_aabbMax, c});
    for (Collider* c : moving_) {
        btBroadphaseProxy* proxy = c->bt_->getBroadphaseHandle();
        if (!proxy) continue;
        // Moving triggers are not looked for here, because they find this collider in their own
        // pass over the movers.
        if (!c->trigger_) {
            for (Collider* t : static_triggers_) {
                const btBroadphaseProxy* tp = t->bt_->getBroadphaseHandle();
                if (!tp ||
                    !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, tp->m_aabbMin, tp->m_aabbMax))
                    continue;
                // Comparing bounds and layers is cheap, so both come before the exact contact test
                // inside consider.
                if (t->listens_to(*c)) consider(c, t);
            }
            continue;
        }
        for (const Placed& m : movers) {
            if (m.c == c || !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, m.min, m.max)) continue;
            if (c->listens_to(*m.c) || m.c->listens_to(*c)) consider(c, m.c);
        }
        for (Collider* d : static_near(c))
            if (c->listens_to(*d) || d->listens_to(*c)) consider(c, d);
    }
    return current;
}

const std::vector<Collider*>& Physics::static_near(Collider* c) {
    btBroadphaseProxy* proxy = c->bt_->getBroadphaseHandle();
    const Bounds bounds{bt::vec(proxy->m_aabbMin), bt::vec(proxy->m_aabbMax)};
    // Exact comparison is enough: something at rest keeps identical bounds, and a needless refresh
    // costs only time. The list holds candidates by bounds alone, and touching_pairs still tests
    // each for contact.
    if (c->static_near_generation_ != static_generation_ || c->static_near_bounds_.min != bounds.min ||
        c->static_near_bounds_.max != bounds.max) {
        c->static_near_.clear();
        StaticNeighbours neighbours;
        neighbours.self = c;
        neighbours.found = &c->static_near_;
        world_->broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, neighbours);
        c->static_near_generation_ = static_generation_;
        c->static_near_bounds_ = bounds;
    }
    return c->static_near_;
}

// Delivers one event to the components of a collider's object and of its body's object, each call
// checked again: a handler may have disabled, deactivated or destroyed either side.
void Physics::deliver_trigger(TriggerEvent kind, const Handle<Collider>& self_h,
                              const Handle<Collider>& other_h, const PairKey* key) {
    // Leave events pass no key, as their pair is already gone from pairs_, so only the two
    // colliders are checked. For enter and stay the pair must also still be recorded, and remove
    // erases it, so a handler that takes out either collider ends the delivery.
    auto still = [&] {
        Collider* s = self_h.get();
        Collider* o = other_h.get();
        if (!s || !o || s->physics_ != this || o->physics_ != this) return false;
        return key == nullptr || pairs_.count(*key) > 0;
    };
    if (!still()) return;
    Collider* self = self_h.get();
    // A component whose stay hook is the empty default is left out: it would do nothing.
    std::vector<std::shared_ptr<Component>> targets;
    auto gather = [&](const Object& o) {
        for (const auto& comp : o.components())
            if (kind != TriggerEvent::Stay || !comp->hook_unused(Component::kTriggerStayHook))
                targets.push_back(comp);
    };
    gather(self->object());
    Object* body = self->body_object();
    // Skipped when the collider is on the body's own object, whose components would otherwise be
    // called twice.
    if (body && body != self->object_ptr() && body->alive()) gather(*body);
    for (auto& comp : targets) {
        if (!still()) return;
        if (!comp->is_active_and_enabled()) continue;
        // Both handles were checked just above, so this is not null. It is fetched again for each
        // call because the previous handler may have destroyed the collider.
        Collider& other = *other_h.get();
        switch (kind) {
        case TriggerEvent::Enter:
            Engine::guarded(comp.get(), "触发进入", [&] { comp->on_trigger_enter(other); });
            break;
        case TriggerEvent::Stay:
            Engine::guarded(comp.get(), "触发停留", [&] { comp->on_trigger_stay(other); });
            break;
        case TriggerEvent::Leave:
            Engine::guarded(comp.get(), "触发离开", [&] { comp->on_trigger_leave(other); });
            break;
        }
    }
}

void Physics::update_triggers() {
    std::map<PairKey, Pair> current = touching_pairs();
    std::vector<Pair> left;
    // Both comparisons need the old pairs_, so they come before it is replaced. If the last step
    // had 1-2 and 1-3 and this one has 1-3 and 1-4, then 1-2 leaves, 1-3 stays, and 1-4 enters and
    // also gets its first stay.
    for (auto& [key, pair] : pairs_)
        if (!current.count(key)) left.push_back(pair);
    std::vector<std::pair<PairKey, bool>> touching; // key, newly entered
    for (auto& [key, pair] : current)
        touching.emplace_back(key, !pairs_.count(key));
    // Replaced before any handler runs, so that deliver_trigger checks against the new pairs and a
    // removal made by a handler acts on them.
    pairs_ = std::move(current);

    for (auto& p : left) {
        deliver_trigger(TriggerEvent::Leave, p.a, p.b, nullptr);
        deliver_trigger(TriggerEvent::Leave, p.b, p.a, nullptr);
    }
    for (auto& [key, fresh] : touching) {
        // An earlier handler may have ended this pair, so it is looked up again. It is then
        // copied, because a handler can erase the map entry while the calls below still use its
        // handles.
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair pair = it->second;
        if (fresh) {
            deliver_trigger(TriggerEvent::Enter, pair.a, pair.b, &key);
            deliver_trigger(TriggerEvent::Enter, pair.b, pair.a, &key);
        }
        deliver_trigger(TriggerEvent::Stay, pair.a, pair.b, &key);
        deliver_trigger(TriggerEvent::Stay, pair.b, pair.a, &key);
    }
}

// ---------------------------------------------------------------- queries

std::vector<const btCollisionObject*> Physics::World::overlapping(const btCollisionShape& shape,
                                                                  Vec3 position, Quat rotation,
                                                                  const QueryFilter& filter,
                                                                  float tolerance) {
    btCollisionObject probe;
    // Bullet wants a mutable pointer here, though the test does not change the shape. The probe is
    // not added to the world, so it is gone when this returns.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(bt::pose(position, rotation));
    OverlapCollector cb(filter, &probe, tolerance);
    dynamics->contactTest(&probe, cb);
    return cb.found;
}

std::optional<SweepHit> Physics::World::sweep(const btConvexShape& shape, Vec3 from, Vec3 to,
                                              const QueryFilter& filter) {
    // Without any movement there is no direction to judge surfaces by, and FilteredSweep would
    // reject each of them.
    if (glm::length(to - from) <= 0.0f) return std::nullopt;
    // Both ends have no rotation, so the shape is swept along the world axes in the orientation it
    // was made with.
    btTransform a = bt::pose(from, Quat(1, 0, 0, 0));
    btTransform b = bt::pose(to, Quat(1, 0, 0, 0));
    FilteredSweep cb(a.getOrigin(), b.getOrigin(), filter);
    dynamics->convexSweepTest(&shape, a, b, cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    SweepHit hit;
    // The fraction runs from 0 to 1 along the path: 0.25 of a sweep of length 8 is a distance of
    // 2.
    hit.distance = cb.m_closestHitFraction * glm::length(to - from);
    hit.normal = glm::normalize(bt::vec(cb.m_hitNormalWorld));
    hit.point = bt::vec(cb.m_hitPointWorld);
    hit.collider = collider_of(cb.m_hitCollisionObject);
    return hit;
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                       bool include_triggers) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // Infinity passes and is cut to kRayLimit below.
    if (!(len > 0.0f) || !(max_distance > 0.0f) || std::isnan(max_distance)) return std::nullopt;
    sync_transforms();
    Vec3 dir = direction / len;
    float dist = std::min(max_distance, kRayLimit);
    QueryFilter filter{mask, include_triggers, {}};
    btSphereShape point(0.001f);
    // A tiny sphere stands in for the origin, as the overlap test needs a shape. The filter still
    // has an empty ignore list during this call and receives the result afterwards. What it
    // ignores is skipped for the whole ray.
    filter.ignore = world_->overlapping(point, origin, Quat(1, 0, 0, 0), filter);
    btVector3 a = bt::vec(origin), b = bt::vec(origin + dir * dist);
    FilteredRay cb(a, b, filter);
    world_->dynamics->rayTest(a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(bt::vec(cb.m_hitNormalWorld));
    hit.collider = collider_of(cb.m_collisionObject);
    return hit;
}

std::optional<SweepHit> Physics::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                             LayerMask mask, bool include_triggers) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f) || std::isnan(max_distance)) return std::nullopt;
    // A zero, negative or NaN radius is handled as a plain ray, whose distance means the same
    // since the centre is then the point that travels.
    if (!(radius > 0.0f)) {
        auto r = raycast(origin, direction, max_distance, mask, include_triggers);
        if (!r) return std::nullopt;
        return SweepHit{r->point, r->normal, r->distance, r->collider};
    }
    sync_transforms();
    Vec3 dir = direction / len;
    float dist = std::min(max_distance, kRayLimit);
    QueryFilter filter{mask, include_triggers, {}};
    btSphereShape sphere(radius);
    // The negative tolerance skips only what the start sphere enters by at least 0.0001. A sphere
    // just resting on the ground can still hit it when cast downwards, and FilteredSweep lets it
    // go when cast upwards.
    filter.ignore = world_->overlapping(sphere, origin, Quat(1, 0, 0, 0), filter, -1e-4f);
    return world_->sweep(sphere, origin, origin + dir * dist, filter);
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 centre, float radius, LayerMask mask,
                                               bool include_triggers) {
    sync_transforms();
    QueryFilter filter{mask, include_triggers, {}};
    // A negative radius counts as its absolute value, and zero becomes a small sphere, so asking
    // about a single point still works.
    btSphereShape sphere(std::max(std::fabs(radius), 0.0005f));
    return collect_sorted(world_->overlapping(sphere, centre, Quat(1, 0, 0, 0), filter));
}

std::vector<Collider*> Physics::overlap_box(Vec3 centre, Vec3 half_extents, Quat rotation, LayerMask mask,
                                            bool include_triggers) {
    sync_transforms();
    QueryFilter filter{mask, include_triggers, {}};
    btBoxShape box = make_query_box(half_extents);
    // Only a unit quaternion is a pure rotation, so the caller's value is normalised before it
    // reaches Bullet.
    return collect_sorted(world_->overlapping(box, centre, glm::normalize(rotation), filter));
}

} // namespace 平台
