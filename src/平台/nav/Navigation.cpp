/*
 * Moves the agents over a baked mesh with a Detour crowd. bake gathers the ground, builds mesh,
 * query and crowd, and joins the known agents. step_navigation then joins newcomers, rejoins
 * objects moved from outside, updates the crowd and copies positions and headings back. An agent's
 * crowd_index_ is its link to the crowd: at -1 it is off the mesh, and calls that need the crowd
 * do nothing or return zero for it. The indexes mean nothing without their crowd, so they are
 * reset before it is freed.
 */
#include "平台/nav/Navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "平台/Log.h"
#include "平台/nav/NavAgent.h"
#include "平台/nav/NavMeshBuilder.h"

namespace 平台 {
namespace {

constexpr int kQueryNodes = 4096;
// Used both to set up the crowd and to clamp in agent_params, so no agent exceeds the radius the
// crowd was made for.
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxStraightPath = 256;
// A destination is snapped onto the mesh within this box.
constexpr float kDestinationReach[3] = {4.0f, 8.0f, 4.0f};
// Farther than this from where the agent last put its object means someone moved it.
constexpr float kTeleportTolerance = 0.01f;

bool is_pending_state(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowdAgentParams agent_params(bool stopped, float speed, float accel, float radius, float height) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::clamp(radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(height, 0.1f);
    p.maxAcceleration = std::max(accel, 0.0f);
    p.maxSpeed = stopped ? 0.0f : std::max(speed, 0.0f);
    // The ranges grow with the body: a radius of 0.5 looks 6 units around for neighbours and 15
    // for path shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (!stopped) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    return p;
}

// Brings a heading difference into [-180, 180) so the agent turns the short way. From 170 to -170
// the difference is -340: fmod(-160, 360) gives -160, plus 360 is 200, minus 180 is 20.
float wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg - 180.0f;
}

} // namespace

Navigation& Navigation::get() {
    auto& e = engine();
    if (auto* n = e.module<Navigation>()) return *n;
    auto n = std::make_shared<Navigation>();
    Navigation* raw = n.get();
    e.add_module(std::move(n), ModuleOrder::Navigation);
    return *raw;
}

Navigation::Navigation() : filter_(std::make_unique<dtQueryFilter>()) {}

Navigation::~Navigation() {
    drop_mesh();
}

void Navigation::drop_mesh() {
    // The crowd and the query both point into the mesh, so they go first. The pointers are nulled
    // so that a second call, as from the destructor after clear, frees nothing twice.
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
}

void Navigation::clear() {
    for (auto& h : agents_)
        if (auto* a = h.get()) {
            // Leaving keeps has_destination_, so a rebake that joins the agent again also resumes
            // its trip.
            leave(a);
            a->tried_ = false;
        }
    drop_mesh();
}

bool Navigation::bake() {
    NavGeometry geometry;
    for (auto* source : engine().find_components<NavGeometrySource>()) {
        auto* c = dynamic_cast<Component*>(source);
        if (c && !c->is_active_and_enabled()) continue;
        source->append_nav_geometry(geometry);
    }
    return bake(geometry);
}

bool Navigation::bake(const NavGeometry& geometry) {
    // The old mesh goes before the new one is built, so a failed bake leaves no mesh at all.
    clear();
    std::string error;
    mesh_ = NavMeshBuilder::build(geometry, settings_, stats_, error);
    if (!mesh_) {
        Log::warn("导航网格烘焙失败：" + error);
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        Log::error("导航查询初始化失败");
        drop_mesh();
        return false;
    }
    build_crowd();
    if (!crowd_) {
        drop_mesh();
        return false;
    }
    Log::info("导航网格已烘焙：" + std::to_string(stats_.tiles) + " 个图块，" +
              std::to_string(stats_.polygons) + " 个多边形，用时 " +
              std::to_string(static_cast<int>(stats_.seconds * 1000.0)) + " 毫秒");
    // A copy, so that a change to agents_ while joining cannot invalidate the loop. Agents that
    // were inert get a new try here too.
    auto agents = agents_;
    for (auto& h : agents)
        if (auto* a = h.get()) join(a);
    return true;
}

void Navigation::build_crowd() {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(std::max(1, settings_.max_agents), kMaxAgentRadius, mesh_)) {
        Log::error("导航人群初始化失败");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // Slot 0 is the one agent_params selects. Starting from a copy keeps the defaults of the
    // fields not set below.
    dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &oa);
}

std::optional<Vec3> Navigation::nearest_point(Vec3 pos, float radius) const {
    if (!query_ || !(radius > 0.0f) || !std::isfinite(pos.x) || !std::isfinite(pos.y) ||
        !std::isfinite(pos.z))
        return std::nullopt;
    const float ext[3] = {radius, radius, radius};
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(query_->findNearestPoly(&pos.x, ext, filter_.get(), &ref, pt)) || !ref)
        return std::nullopt;
    Vec3 p(pt[0], pt[1], pt[2]);
    // The search box reaches farther than radius at its corners. With radius 2, a point off by 1.5
    // on each axis is inside the box but about 2.6 away, so it is refused.
    if (glm::length(p - pos) > radius) return std::nullopt;
    return p;
}

int Navigation::stranded_now() const {
    int n = 0;
    for (const auto& h : agents_)
        if (const auto* a = h.get(); a && a->crowd_index_ < 0 && a->off_mesh_seconds_ > kStrandedSeconds) ++n;
    return n;
}

// ---------------------------------------------------------------- agents

void Navigation::attach(NavAgent* agent) {
    Handle<NavAgent> h(agent);
    if (std::find(agents_.begin(), agents_.end(), h) == agents_.end()) agents_.push_back(h);
    agent->tried_ = false;
    agent->inert_ = false;
    // Without a crowd the agent stays untried, and the next bake or step_navigation picks it up.
    if (crowd_) join(agent);
}

void Navigation::detach(NavAgent* agent) {
    leave(agent);
    agent->tried_ = false;
    agent->has_destination_ = false;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Handle<NavAgent>& h) { return !h || h.get() == agent; }),
                  agents_.end());
}

void Navigation::join(NavAgent* agent) {
    // An agent that is already in may come here too, as after a teleport; leaving first gives back
    // its old crowd slot.
    leave(agent);
    agent->tried_ = true;
    std::optional<Vec3> p;
    if (crowd_) p = nearest_point(agent->object().position(), settings_.join_reach);
    int idx = -1;
    if (p) {
        auto params = agent_params(agent->stopped_, agent->speed_, agent->acceleration_, agent->radius_,
                                   agent->height_);
        idx = crowd_->addAgent(&p->x, &params);
        if (idx < 0) Log::warn("导航代理已满，" + agent->object().name() + " 无法加入导航网格");
    }
    if (idx < 0) {
        // tried_ stays set, so step_navigation does not repeat a failed join each step. Attaching
        // again, clearing the mesh or a new bake opens the way for another try.
        agent->inert_ = true;
        agent->has_destination_ = false;
        agent->requested_ = false;
        if (!agent->warned_) {
            agent->warned_ = true;
            Log::warn("导航代理 " + agent->object().name() + " 附近没有导航网格，保持不动");
        }
        return;
    }
    agent->inert_ = false;
    agent->crowd_index_ = idx;
    agent->object().set_position(*p);
    // Recording the snapped place keeps the next step from taking this move for a teleport.
    agent->last_written_ = *p;
    if (agent->has_destination_) request(agent);
}

void Navigation::leave(NavAgent* agent) {
    if (agent->crowd_index_ >= 0 && crowd_) crowd_->removeAgent(agent->crowd_index_);
    agent->crowd_index_ = -1;
    agent->requested_ = false;
}

void Navigation::request(NavAgent* agent) {
    if (agent->crowd_index_ < 0 || !crowd_) return;
    dtPolyRef ref = 0;
    float pt[3];
    const Vec3 d = agent->destination_;
    if (dtStatusFailed(query_->findNearestPoly(&d.x, kDestinationReach, filter_.get(), &ref, pt)) || !ref) {
        // Clearing both flags reports the failure: set_destination sees requested_ false and
        // restores the old destination, while an agent that is just joining ends up with none.
        agent->has_destination_ = false;
        agent->requested_ = false;
        return;
    }
    agent->requested_ = crowd_->requestMoveTarget(agent->crowd_index_, ref, pt);
}

void Navigation::forget_target(NavAgent* agent) {
    if (agent->crowd_index_ >= 0 && crowd_) crowd_->resetMoveTarget(agent->crowd_index_);
    agent->requested_ = false;
}

void Navigation::update_params(NavAgent* agent) {
    // Off the mesh there is nothing to update: join builds the parameters anew from the agent's
    // fields.
    if (agent->crowd_index_ < 0 || !crowd_) return;
    auto params =
        agent_params(agent->stopped_, agent->speed_, agent->acceleration_, agent->radius_, agent->height_);
    crowd_->updateAgentParameters(agent->crowd_index_, &params);
}

void Navigation::halt(NavAgent* agent) {
    update_params(agent);
    if (agent->crowd_index_ < 0 || !crowd_) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent->crowd_index_);
    // A maximum speed of 0 alone would let the agent slow down within its acceleration limit;
    // clearing the velocities stops it at once.
    for (int k = 0; k < 3; ++k)
        ag->vel[k] = ag->dvel[k] = ag->nvel[k] = 0.0f;
}

bool Navigation::pending(const NavAgent* agent) const {
    if (agent->crowd_index_ < 0 || !crowd_) return false;
    return is_pending_state(crowd_->getAgent(agent->crowd_index_)->targetState);
}

float Navigation::remaining(const NavAgent* agent) const {
    if (agent->crowd_index_ < 0 || !crowd_ || !agent->requested_) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getAgent(agent->crowd_index_);
    if (is_pending_state(ag->targetState)) {
        // No corridor to measure yet: the straight line keeps a far request from reading as arrived.
        float dx = ag->targetPos[0] - ag->npos[0], dy = ag->targetPos[1] - ag->npos[1],
              dz = ag->targetPos[2] - ag->npos[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    const int n = ag->corridor.getPathCount();
    if (n <= 0) return 0.0f;
    const float* target = ag->corridor.getTarget();
    float pts[kMaxStraightPath * 3];
    int count = 0;
    dtStatus st = query_->findStraightPath(ag->npos, target, ag->corridor.getPath(), n, pts, nullptr, nullptr,
                                           &count, kMaxStraightPath, 0);
    if (dtStatusFailed(st) || count <= 0) {
        float dx = target[0] - ag->npos[0], dy = target[1] - ag->npos[1], dz = target[2] - ag->npos[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Adds up the legs from the agent's position. From (0, 0, 0) by a corner at (3, 0, 0) to (3,
    // 0, 4) that is 3 + 4 = 7, where the straight line would give 5.
    float sum = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < count; ++i) {
        const float* p = &pts[i * 3];
        float dx = p[0] - prev[0], dy = p[1] - prev[1], dz = p[2] - prev[2];
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
        prev = p;
    }
    // The path had more corners than pts holds, so the rest is taken as a straight line from the
    // last corner.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
        float dx = target[0] - prev[0], dy = target[1] - prev[1], dz = target[2] - prev[2];
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum;
}

Vec3 Navigation::velocity(const NavAgent* agent) const {
    if (agent->crowd_index_ < 0 || !crowd_) return Vec3(0.0f);
    const float* v = crowd_->getAgent(agent->crowd_index_)->vel;
    return Vec3(v[0], v[1], v[2]);
}

// ---------------------------------------------------------------- frame

void Navigation::step_navigation(float dt) {
    agents_.erase(
        std::remove_if(agents_.begin(), agents_.end(), [](const Handle<NavAgent>& h) { return !h; }),
        agents_.end());
    auto agents = agents_;
    // Agents that came up before any bake give up now (one warning each).
    for (auto& h : agents)
        if (auto* a = h.get(); a && a->crowd_index_ < 0 && !a->tried_) join(a);
    // Stops on a dt of 0 and on NaN. The joins above have already run, so their warnings do not
    // wait for time to pass.
    if (!crowd_ || !(dt > 0.0f)) return;

    for (auto& h : agents) {
        auto* a = h.get();
        if (!a) continue;
        if (a->crowd_index_ >= 0) {
            a->off_mesh_seconds_ = 0.0f;
            continue;
        }
        // Counts a stretch off the mesh once, on the step that crosses the threshold; being back
        // on the mesh sets the timer to 0 and allows a new count.
        const bool was = a->off_mesh_seconds_ > kStrandedSeconds;
        a->off_mesh_seconds_ += dt;
        if (!was && a->off_mesh_seconds_ > kStrandedSeconds) ++stranded_total_;
    }

    for (auto& h : agents) {
        auto* a = h.get();
        if (!a || a->crowd_index_ < 0) continue;
        // Runs before the crowd update so that this step already starts from the new place.
        if (glm::length(a->object().position() - a->last_written_) > kTeleportTolerance) join(a);
    }

    crowd_->update(dt, nullptr);

    for (auto& h : agents) {
        auto* a = h.get();
        if (!a || a->crowd_index_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowd_index_);
        Object& o = a->object();
        const Vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
        o.set_position(p);
        a->last_written_ = p;
        const float vx = ag->vel[0], vz = ag->vel[2];
        // 0.0025 is 0.05 squared: slower than 0.05 units a second, the direction of travel says
        // little, so the heading is kept.
        if (!a->stopped_ && vx * vx + vz * vz > 0.0025f) {
            const Vec3 f = o.forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float wanted = glm::degrees(std::atan2(vx, vz));
            const float max_turn = std::max(a->angular_speed_, 0.0f) * dt;
            // At 120 degrees a second and a dt of 0.05, a step may turn 6 degrees: from 170 toward
            // -170 the difference is 20, so yaw becomes 176.
            const float yaw = current + std::clamp(wrap180(wanted - current), -max_turn, max_turn);
            o.set_rotation(glm::angleAxis(glm::radians(yaw), Vec3(0.0f, 1.0f, 0.0f)));
        }
    }
}

void Navigation::scene_unloaded() {
    // The mesh belonged to the old scene; survivors wait for the next bake.
    clear();
}

void Navigation::shutdown() {
    // The indexes are only reset, since the whole crowd is freed below; a detach that comes later
    // then skips removeAgent.
    for (auto& h : agents_)
        if (auto* a = h.raw()) a->crowd_index_ = -1;
    agents_.clear();
    drop_mesh();
}

} // namespace 平台
