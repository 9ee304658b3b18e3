/*
 * Plays a controller's states on one object and its parts. Each advance() moves the current
 * playback, and the incoming one during a fade, collects the events they crossed, then either
 * finishes the fade or looks for a transition. It writes the blended pose next and dispatches the
 * events last, since receivers may change anything. Parameters live here in vectors whose indices
 * come from the controller, so a new controller must go through restart() before they are used.
 */
#include "平台/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/anim/Animation.h"
#include "平台/anim/AnimationEvents.h"

namespace 平台 {
namespace {
// Gives the state name getters something to return by reference when there is no state.
const std::string kNone;
// More occurrences of one event in one step than this means a runaway speed: skip the rest.
constexpr int kMaxOccurrences = 64;
} // namespace

// The copy shares the controller and continues from the same playback, but the part bindings are
// left out: they refer to the source's own children. The copy binds to its own object when it
// advances.
Animator::Animator(const Animator& o)
    : Behaviour<Animator>(o), controller_(o.controller_), bools_(o.bools_), triggers_(o.triggers_),
      current_(o.current_), next_(o.next_), fading_(o.fading_), fade_elapsed_(o.fade_elapsed_),
      fade_duration_(o.fade_duration_) {}

void Animator::set_controller(ControllerPtr controller) {
    controller_ = std::move(controller);
    // Old bindings may lack parts the new clips name, so the next advance() binds again.
    parts_.clear();
    bound_for_ = nullptr;
    restart();
}

void Animator::restart() {
    bools_.clear();
    triggers_.clear();
    fading_ = false;
    current_ = Playback{};
    next_ = Playback{};
    if (!controller_) return;
    for (auto& [name, initial] : controller_->bools())
        bools_.push_back(initial ? 1 : 0);
    // Sized to match the controller's trigger indices, which the setters use without a further
    // range check.
    triggers_.assign(controller_->triggers().size(), 0);
    enter(controller_->default_state());
}

// True tells the caller to give up. The warning is logged once per animator, so a call repeated
// every frame does not flood the log.
bool Animator::warn_missing_controller(std::string_view what) const {
    if (controller_) return false;
    if (!warned_no_controller_) {
        warned_no_controller_ = true;
        Log::warn("动画控制器未设置，忽略：" + std::string(what));
    }
    return true;
}

void Animator::enter(int state) {
    // Marking the playback fresh lets its first step fire an event placed at time 0, which the
    // half-open interval would otherwise miss.
    current_ = Playback{state, 0.0f, true};
    fading_ = false;
    next_ = Playback{};
}

void Animator::start_transition(int state, float duration) {
    // A duration of zero cuts straight over, so a running fade has a positive duration and
    // write_pose() can divide by it.
    if (duration <= 0.0f) {
        enter(state);
        return;
    }
    next_ = Playback{state, 0.0f, true};
    fading_ = true;
    fade_elapsed_ = 0.0f;
    fade_duration_ = duration;
}

void Animator::play(std::string_view state) {
    if (warn_missing_controller(state)) return;
    int i = controller_->state_index(state);
    if (i < 0) {
        controller_->warn_once("动画状态不存在：" + std::string(state));
        return;
    }
    // Cuts without a blend and drops any fade in progress; playing the state already current
    // starts it again from 0.
    enter(i);
}

void Animator::set_bool(std::string_view name, bool value) {
    if (warn_missing_controller(name)) return;
    int i = controller_->bool_index(name);
    if (i < 0) {
        controller_->warn_once("动画参数不存在：" + std::string(name));
        return;
    }
    bools_[i] = value ? 1 : 0;
}

bool Animator::get_bool(std::string_view name) const {
    if (!controller_) return false;
    int i = controller_->bool_index(name);
    if (i < 0) {
        controller_->warn_once("动画参数不存在：" + std::string(name));
        return false;
    }
    return bools_[i] != 0;
}

void Animator::set_trigger(std::string_view name) {
    if (warn_missing_controller(name)) return;
    int i = controller_->trigger_index(name);
    if (i < 0) {
        controller_->warn_once("动画参数不存在：" + std::string(name));
        return;
    }
    // Stays set until a transition consumes it, reset_trigger() clears it or the animator
    // restarts.
    triggers_[i] = 1;
}

void Animator::reset_trigger(std::string_view name) {
    if (warn_missing_controller(name)) return;
    int i = controller_->trigger_index(name);
    if (i < 0) {
        controller_->warn_once("动画参数不存在：" + std::string(name));
        return;
    }
    triggers_[i] = 0;
}

bool Animator::trigger_set(std::string_view name) const {
    if (!controller_) return false;
    int i = controller_->trigger_index(name);
    return i >= 0 && triggers_[i] != 0;
}

const std::string& Animator::current_state() const {
    // During a fade this is still the outgoing state; next_state() names the incoming one.
    if (!controller_ || current_.state < 0) return kNone;
    return controller_->states()[current_.state].name;
}

const std::string& Animator::next_state() const {
    if (!controller_ || !fading_ || next_.state < 0) return kNone;
    return controller_->states()[next_.state].name;
}

float Animator::normalized_time() const {
    if (!controller_ || current_.state < 0) return 0.0f;
    // Not wrapped for a looping state: two and a half loops read 2.5.
    return current_.time / controller_->states()[current_.state].length();
}

float Animator::local_time(const Playback& p) const {
    const auto& s = controller_->states()[p.state];
    const float len = s.length();
    // A one-shot state holds its last moment, while a looping one wraps: time 2.5 in a 1 s loop
    // samples at 0.5.
    if (!s.loop) return std::min(p.time, len);
    float t = std::fmod(p.time, len);
    return t < 0.0f ? 0.0f : t;
}

// Advances one playback and lists the events it crossed, ordered by when they happened.
void Animator::step_playback(Playback& p, float dt, float offset, std::vector<Fired>& fired, float& n0,
                             float& n1) const {
    const auto& s = controller_->states()[p.state];
    const float len = s.length();
    const float t0 = p.time;
    float t1 = t0 + dt * s.speed;
    // Stopping at the end keeps a finished one-shot from firing its events again, as t1 then
    // equals t0.
    if (!s.loop) t1 = std::min(t1, len);
    n0 = t0 / len;
    n1 = t1 / len;
    if (s.clip && (t1 > t0 || p.fresh)) {
        // Half-open (t0, t1]; a fresh entry also takes t0 itself.
        const float lo = p.fresh ? t0 - 1e-6f : t0;
        for (auto& e : s.clip->events()) {
            if (!s.loop) {
                // The time stored is in seconds from the start of the step: at speed 2, an event
                // 0.3 s further along the clip happens after 0.15 s.
                if (e.time > lo && e.time <= t1)
                    fired.push_back({offset + (e.time - t0) / std::max(s.speed, 1e-6f), e.method});
                continue;
            }
            // Occurrences e.time + k·len inside (lo, t1].
            long first = static_cast<long>(std::floor((lo - e.time) / len)) + 1;
            // In a 1 s loop, a step from 0.9 to 2.3 over an event at 0.25 gives first = 1 and last
            // = 2, so it fires at 1.25 and 2.25.
            long last = static_cast<long>(std::floor((t1 - e.time) / len));
            // On a fresh entry an event at the very end of the loop would yield k = -1, an
            // occurrence before playback began.
            first = std::max(first, 0L);
            for (long k = first, n = 0; k <= last && n < kMaxOccurrences; ++k, ++n) {
                const float at = e.time + static_cast<float>(k) * len;
                fired.push_back({offset + (at - t0) / std::max(s.speed, 1e-6f), e.method});
            }
        }
    }
    p.time = t1;
    p.fresh = false;
}

bool Animator::condition_holds(const AnimatorCondition& c) const {
    if (c.kind == AnimatorCondition::Kind::BoolEquals) {
        // An unknown parameter makes the condition fail, so its transition is not taken.
        int i = controller_->bool_index(c.parameter);
        return i >= 0 && (bools_[i] != 0) == c.value;
    }
    int i = controller_->trigger_index(c.parameter);
    return i >= 0 && triggers_[i] != 0;
}

namespace {
bool exit_reached(float e, float n0, float n1, bool loop, bool fresh) {
    if (fresh) n0 -= 1e-6f;
    // A one-shot state stays past its exit time, so a transition whose conditions come true later
    // can still leave.
    if (!loop) return n1 >= e;
    // An exit time of 1 or more counts loops from entry and is crossed once: 2.5 means halfway
    // through the third loop.
    if (e >= 1.0f) return n0 < e && n1 >= e;
    // Each loop passes e again.
    return n1 >= e && std::floor(n1 - e) > std::floor(n0 - e);
}
} // namespace

// Takes the first transition that passes and starts it. n0 and n1 are the current state's
// normalised times before and after this step.
bool Animator::try_transitions(float n0, float n1, bool fresh) {
    const auto& states = controller_->states();
    const int cur = current_.state;
    const bool loop = states[cur].loop;
    // Transitions from any state come first, then those of the current state, each in authored order.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& t : controller_->transitions()) {
            if (t.from_any != (pass == 0)) continue;
            if (!t.from_any && t.from != states[cur].name) continue;
            const int to = controller_->state_index(t.to);
            if (to < 0) {
                controller_->warn_once("动画过渡的目标状态不存在：" + t.to);
                continue;
            }
            // Without this, an any-state transition would restart its own target at every step
            // while its conditions hold.
            if (t.from_any && to == cur && !t.to_self) continue;
            if (t.conditions.empty() && !t.exit_time) continue; // nothing would ever hold it back
            bool ok = true;
            for (auto& c : t.conditions)
                ok = ok && condition_holds(c);
            if (ok && t.exit_time) ok = exit_reached(*t.exit_time, n0, n1, loop, fresh);
            if (!ok) continue;
            // Triggers are consumed only by the transition taken; one that fails on another
            // condition or its exit time leaves them set. The indices are valid because
            // condition_holds() has accepted them.
            for (auto& c : t.conditions)
                if (c.kind == AnimatorCondition::Kind::Trigger)
                    triggers_[controller_->trigger_index(c.parameter)] = 0;
            start_transition(to, t.duration);
            return true;
        }
    return false;
}

void Animator::advance(float dt) {
    if (!controller_ || current_.state < 0 || !(dt > 0.0f)) return;
    // Binding waits for the first step on this object, before any pose is written, because it
    // records the parts' present pose as their rest pose.
    if (bound_for_ != object_ptr()) bind_parts();

    std::vector<Fired> outgoing, incoming;
    float n0 = 0.0f, n1 = 0.0f;
    // Read first, because step_playback() clears the flag and the exit test still needs it.
    bool fresh = current_.fresh;
    step_playback(current_, dt, 0.0f, outgoing, n0, n1);
    if (fading_) {
        float m0 = 0.0f, m1 = 0.0f;
        const bool incoming_fresh = next_.fresh;
        step_playback(next_, dt, 0.0f, incoming, m0, m1);
        // While a fade runs no transition is tried, so triggers set meanwhile wait for it to
        // finish.
        fade_elapsed_ += dt;
        if (fade_elapsed_ >= fade_duration_) {
            // The incoming playback keeps the time it gathered during the fade, so the motion
            // continues without a jump.
            current_ = next_;
            fading_ = false;
            next_ = Playback{};
            // The state now current may leave this same step.
            try_transitions(m0, m1, incoming_fresh);
        }
    } else {
        try_transitions(n0, n1, fresh);
    }
    write_pose();

    // Receivers may play, set parameters or deactivate the object: the step's own work is done.
    std::vector<Fired> all;
    std::stable_sort(outgoing.begin(), outgoing.end(), [](auto& a, auto& b) { return a.at < b.at; });
    std::stable_sort(incoming.begin(), incoming.end(), [](auto& a, auto& b) { return a.at < b.at; });
    // Outgoing events go before incoming ones whatever their times; the sorting orders each list
    // by itself.
    all.insert(all.end(), outgoing.begin(), outgoing.end());
    all.insert(all.end(), incoming.begin(), incoming.end());
    if (all.empty()) return;
    // A receiver may destroy this animator or replace its controller; these two references keep
    // both in memory until the loop ends.
    auto keep = std::static_pointer_cast<Component>(shared_entity());
    auto controller = controller_;
    for (auto& f : all) {
        // Checked before each event, so a receiver that disables the animator also stops the
        // events still waiting.
        if (!alive() || !object_ptr() || !is_active_and_enabled()) break;
        if (AnimationEvents::dispatch(object(), f.method) == 0)
            controller->warn_once("动画事件没有接收者：" + f.method);
    }
}

void Animator::bind_parts() {
    parts_.clear();
    bound_for_ = object_ptr();
    if (!bound_for_) return;
    for (auto& s : controller_->states()) {
        if (!s.clip) continue;
        for (auto& tr : s.clip->tracks()) {
            // Each path gets one entry however many clips use it. A missing part is kept with an
            // empty handle, so it is not searched for again and write_pose() skips it.
            auto it =
                std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.path == tr.part; });
            if (it == parts_.end()) {
                Part p;
                p.path = tr.part;
                if (Object* o = object().find_child(tr.part)) {
                    p.object = Handle<Object>(o);
                    p.rest_rotation = o->local_rotation();
                    p.rest_position = o->local_position();
                } else {
                    controller_->warn_once("动画部件不存在：" + tr.part);
                }
                parts_.push_back(std::move(p));
                it = parts_.end() - 1;
            }
            // One clip that moves the part is enough; write_pose() then sets its position in the
            // other states too.
            it->keyed_position |= !tr.positions.empty();
        }
    }
}

void Animator::write_pose() {
    if (parts_.empty()) return;
    const auto& states = controller_->states();
    const AnimationClip* a = states[current_.state].clip.get();
    const float ta = local_time(current_);
    const AnimationClip* b = fading_ ? states[next_.state].clip.get() : nullptr;
    const float tb = fading_ ? local_time(next_) : 0.0f;
    // A fade 0.1 s into 0.4 s weighs the incoming pose at 0.25.
    const float w = fading_ ? MathUtil::clamp01(fade_elapsed_ / fade_duration_) : 0.0f;
    for (auto& p : parts_) {
        Object* o = p.object.get();
        if (!o) continue;
        const AnimationClip::Track* ka = a ? a->track(p.path) : nullptr;
        // A part the clip does not key returns to its rest pose, so nothing from the previous
        // state lingers.
        Quat qa = ka && !ka->rotations.empty() ? AnimationClip::sample(ka->rotations, ta) : p.rest_rotation;
        Vec3 pa = ka && !ka->positions.empty() ? AnimationClip::sample(ka->positions, ta) : p.rest_position;
        if (fading_) {
            const AnimationClip::Track* kb = b ? b->track(p.path) : nullptr;
            Quat qb =
                kb && !kb->rotations.empty() ? AnimationClip::sample(kb->rotations, tb) : p.rest_rotation;
            Vec3 pb =
                kb && !kb->positions.empty() ? AnimationClip::sample(kb->positions, tb) : p.rest_position;
            qa = MathUtil::slerp_clamped(qa, qb, w);
            pa = glm::mix(pa, pb, w);
        }
        o->set_local_rotation(qa);
        // Parts that no clip moves keep the position other code gives them; their rotation is
        // still overwritten.
        if (p.keyed_position) o->set_local_position(pa);
    }
}

void Animator::on_enable() {
    // A re-enabled animator (a pooled creature coming back) starts over.
    if (ever_enabled_ && controller_) restart();
    ever_enabled_ = true;
    Animation::get().attach(this);
}

void Animator::on_disable() {
    // Looks the module up directly, because Animation::get() would create one just to detach from
    // it.
    if (auto* a = engine().module<Animation>()) a->detach(this);
}

} // namespace 平台
