/*
 * Holds an agent's tuning values, stop flag and destination, and passes what the crowd needs to
 * the Navigation module, which does the moving. Setters store the value first, because the module
 * reads it back from the agent's fields. An agent that is not yet in the crowd just keeps its
 * values until it joins. Enabling creates the module if needed; other calls look it up and do
 * without it if absent.
 */
#include "平台/nav/NavAgent.h"

#include <cmath>

#include "平台/Engine.h"
#include "平台/nav/Navigation.h"

namespace 平台 {
namespace {
// Turns away NaN, infinity and values below lo by returning fallback. The setters pass the current
// value as fallback, so set_speed(-1) on an agent at 3.5 leaves 3.5.
float sane(float v, float fallback, float lo) {
    return std::isfinite(v) && v >= lo ? v : fallback;
}
} // namespace

NavAgent::NavAgent(const NavAgent& o)
    : Behaviour<NavAgent>(o), speed_(o.speed_), acceleration_(o.acceleration_),
      angular_speed_(o.angular_speed_), radius_(o.radius_), height_(o.height_), stopped_(o.stopped_) {}

void NavAgent::set_speed(float v) {
    speed_ = sane(v, speed_, 0.0f);
    if (auto* n = engine().module<Navigation>()) n->update_params(this);
}

void NavAgent::set_acceleration(float v) {
    acceleration_ = sane(v, acceleration_, 0.0f);
    if (auto* n = engine().module<Navigation>()) n->update_params(this);
}

void NavAgent::set_angular_speed(float v) {
    // No update_params here: the crowd does not turn agents, and step_navigation reads this field
    // directly.
    angular_speed_ = sane(v, angular_speed_, 0.0f);
}

void NavAgent::set_radius(float v) {
    radius_ = sane(v, radius_, 0.01f);
    if (auto* n = engine().module<Navigation>()) n->update_params(this);
}

void NavAgent::set_height(float v) {
    height_ = sane(v, height_, 0.01f);
    if (auto* n = engine().module<Navigation>()) n->update_params(this);
}

bool NavAgent::set_destination(Vec3 target) {
    if (inert_ || !is_active_and_enabled()) return false;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    auto* nav = engine().module<Navigation>();
    if (!nav) return false;
    if (crowd_index_ < 0) {
        // Not joined yet (no bake so far): the request goes out when the agent joins.
        destination_ = target;
        has_destination_ = true;
        return true;
    }
    // request() clears has_destination_ when no mesh lies near the target, so both fields are
    // saved to put the old trip back.
    const Vec3 old = destination_;
    const bool had = has_destination_;
    destination_ = target;
    has_destination_ = true;
    nav->request(this);
    if (!requested_) {
        destination_ = old;
        has_destination_ = had;
        // Hands the restored destination to the crowd again, since the failed attempt cleared
        // requested_.
        if (had) nav->request(this);
        return false;
    }
    return true;
}

void NavAgent::reset_path() {
    has_destination_ = false;
    if (auto* nav = engine().module<Navigation>()) nav->forget_target(this);
}

void NavAgent::set_stopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (auto* nav = engine().module<Navigation>()) {
        if (stopped)
            nav->halt(this);
        else
            nav->update_params(this);
    }
}

bool NavAgent::path_pending() const {
    if (inert_) return false;
    if (crowd_index_ < 0) return has_destination_ && is_active_and_enabled();
    auto* nav = engine().module<Navigation>();
    return nav && nav->pending(this);
}

float NavAgent::remaining_distance() const {
    if (inert_) return 0.0f;
    if (crowd_index_ < 0)
        return has_destination_ && is_active_and_enabled() ? glm::length(destination_ - position()) : 0.0f;
    auto* nav = engine().module<Navigation>();
    return nav ? nav->remaining(this) : 0.0f;
}

Vec3 NavAgent::velocity() const {
    auto* nav = engine().module<Navigation>();
    return nav ? nav->velocity(this) : Vec3(0.0f);
}

void NavAgent::on_enable() {
    Navigation::get().attach(this);
}

void NavAgent::on_disable() {
    // Must come before the index is reset: detach needs crowd_index_ to take the agent out of the
    // crowd.
    if (auto* nav = engine().module<Navigation>()) nav->detach(this);
    crowd_index_ = -1;
    inert_ = false;
    has_destination_ = false;
    off_mesh_seconds_ = 0.0f;
}

} // namespace 平台
