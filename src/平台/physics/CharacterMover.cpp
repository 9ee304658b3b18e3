#include "平台/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "平台/internal/physics/PhysicsWorld.h"

namespace 平台 {

namespace {
constexpr int kSlideIterations = 5;
constexpr int kDepenetrateIterations = 4;
// A contact normal leaning this far up counts as touching below (down: above).
constexpr float kBelowY = 0.05f;

// The deepest penetration of a shape against solid colliders: direction to push and depth.
struct Penetration : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* self;
    float depth = 0.0f;
    btVector3 push{0, 0, 0};
    Penetration(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = -cp.getDistance();
        if (d <= depth) return 0;
        depth = d;
        // The normal on B points toward A.
        push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};
} // namespace

struct CharacterMover::Sweep {
    float distance = 0.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

CharacterMover::CharacterMover() {
    center_ = Vec3(0.0f, 1.0f, 0.0f);
}

void CharacterMover::set_radius(float r) {
    radius_ = std::max(std::fabs(r), 0.01f);
    geometry_changed();
}

void CharacterMover::set_height(float h) {
    height_ = std::fabs(h);
    geometry_changed();
}

void CharacterMover::set_slope_limit(float degrees) {
    slope_limit_ = std::clamp(degrees, 0.0f, 90.0f);
}

Bounds CharacterMover::world_bounds() const {
    Vec3 p;
    Quat q;
    shape_pose(object(), p, q);
    Vec3 half(radius_, std::max(height_ * 0.5f, radius_), radius_);
    return Bounds{p - half, p + half};
}

btCollisionShape* CharacterMover::make_shape(Vec3 /*scale*/) {
    return new btCapsuleShape(radius_, std::max(0.0f, height_ - 2.0f * radius_));
}

void CharacterMover::shape_pose(const Object& o, Vec3& position, Quat& rotation) const {
    rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    position = o.position() + center_;
}

bool CharacterMover::sweep(Vec3 from, Vec3 to, Sweep& out) const {
    if (!physics_ || !shape_) return false;
    QueryFilter filter{kAllLayers, false, ignore_};
    auto hit = physics_->bullet().sweep(*static_cast<const btConvexShape*>(shape_.get()), from, to, filter);
    if (!hit) return false;
    out.distance = hit->distance;
    out.normal = hit->normal;
    out.point = hit->point;
    return true;
}

void CharacterMover::note_contact(Vec3 n) {
    if (n.y > kBelowY)
        grounded_ = true;
    else if (n.y < -kBelowY)
        above_ = true;
    else
        sides_ = true;
}

void CharacterMover::move(Vec3 displacement) {
    grounded_ = sides_ = above_ = false;
    last_motion_ = Vec3(0.0f);
    if (!is_active_and_enabled() || !physics_) return;
    physics_->sync_transforms();
    if (!built_ || !shape_) return;
    ignore_.clear();
    for (auto* c : object().get_components_in_children<Collider>())
        if (c->bt_) ignore_.push_back(c->bt_.get());

    Vec3 start = object().position() + center_;
    Vec3 pos = depenetrate(start);
    Vec3 horizontal(displacement.x, 0.0f, displacement.z);
    Vec3 vertical(0.0f, displacement.y, 0.0f);
    bool stepped = false;
    if (glm::length(horizontal) > 0.0f) pos = slide(pos, horizontal, true, stepped);
    if (vertical.y != 0.0f) pos = slide(pos, vertical, false, stepped);

    object().set_position(pos - center_);
    physics_->update_pose(this);
    last_motion_ = pos - start;
    ignore_.clear();
}

Vec3 CharacterMover::depenetrate(Vec3 pos) {
    QueryFilter filter{kAllLayers, false, ignore_};
    btCollisionObject probe;
    probe.setCollisionShape(shape_.get());
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        probe.setWorldTransform(bt::pose(pos, Quat(1, 0, 0, 0)));
        Penetration pen(filter, &probe);
        physics_->bullet().dynamics->contactTest(&probe, pen);
        if (pen.depth <= 1e-4f) break;
        pos += glm::normalize(bt::vec(pen.push)) * (pen.depth + 1e-4f);
    }
    return pos;
}

// Moves along the motion, keeping the skin from surfaces. A hit within skin of the end counts as
// touching, so a resting capsule (skin above the ground) touches the ground with any downward move.
Vec3 CharacterMover::slide(Vec3 pos, Vec3 motion, bool horizontal, bool& stepped) {
    const float cos_limit = std::cos(glm::radians(slope_limit_));
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-7f) break;
        Vec3 dir = remaining / len;
        Sweep hit;
        if (!sweep(pos, pos + dir * (len + skin_), hit)) {
            pos += remaining;
            break;
        }
        float travel = std::clamp(hit.distance - skin_, 0.0f, len);
        pos += dir * travel;
        remaining -= dir * travel;
        Vec3 n = hit.normal;
        if (horizontal && n.y < cos_limit) {
            Vec3 out;
            float consumed = 0.0f;
            if (!stepped && step_offset_ > 0.0f && glm::length(remaining) > 1e-6f &&
                try_step(pos, remaining, out, consumed)) {
                stepped = true;
                pos = out;
                remaining -= glm::normalize(remaining) * consumed;
                continue;
            }
            note_contact(n);
            // A wall or a slope too steep to climb: slide along it, staying level.
            Vec3 flat(n.x, 0.0f, n.z);
            if (glm::length(flat) < 1e-5f) break;
            flat = glm::normalize(flat);
            remaining -= flat * glm::dot(remaining, flat);
        } else {
            note_contact(n);
            if (!horizontal && remaining.y < 0.0f && n.y >= cos_limit) break; // standing on walkable ground
            remaining -= n * glm::dot(remaining, n);
        }
        if (glm::dot(remaining, motion) <= 0.0f) break;
    }
    return pos;
}

// Up by at most the step offset, forward, and back down onto walkable ground; false when the
// obstacle is not a step (too tall, or nothing walkable on top).
bool CharacterMover::try_step(Vec3 pos, Vec3 motion, Vec3& out, float& consumed) {
    const float cos_limit = std::cos(glm::radians(slope_limit_));
    float len = glm::length(motion);
    Vec3 dir = motion / len;
    Sweep hit;
    float rise = step_offset_;
    if (sweep(pos, pos + Vec3(0.0f, step_offset_ + skin_, 0.0f), hit))
        rise = std::clamp(hit.distance - skin_, 0.0f, step_offset_);
    if (rise < 1e-4f) return false;
    Vec3 raised = pos + Vec3(0.0f, rise, 0.0f);
    float go = len;
    if (sweep(raised, raised + dir * (len + skin_), hit)) go = std::clamp(hit.distance - skin_, 0.0f, len);
    if (go < 1e-4f) return false;
    Vec3 ahead = raised + dir * go;
    if (!sweep(ahead, ahead - Vec3(0.0f, rise + 2.0f * skin_, 0.0f), hit)) return false;
    bool walkable = hit.normal.y >= cos_limit;
    if (!walkable) {
        // On an edge the contact normal leans; the face just past the contact tells a step's top
        // from a steep slope.
        Vec3 probe = hit.point + dir * 0.03f + Vec3(0.0f, 0.1f, 0.0f);
        if (auto r = physics_->raycast(probe, Vec3(0.0f, -1.0f, 0.0f), 0.2f, kAllLayers, false))
            walkable = r->normal.y >= cos_limit;
    }
    if (!walkable) return false;
    float drop = std::clamp(hit.distance - skin_, 0.0f, rise + skin_);
    out = ahead - Vec3(0.0f, drop, 0.0f);
    consumed = go;
    note_contact(hit.normal.y > kBelowY ? hit.normal : Vec3(0.0f, 1.0f, 0.0f));
    return true;
}

} // namespace 平台
