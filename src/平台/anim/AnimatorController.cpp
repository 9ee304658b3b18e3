/*
 * Builds the state machine by name and answers lookups by index, with -1 for an unknown name.
 * States and transitions live in deques, so the references handed back for chained setup stay
 * valid as more are added. A transition stores its state names as text without looking them up, so
 * it may be added before its states.
 */
#include "平台/anim/AnimatorController.h"

#include <cmath>

#include "平台/Log.h"

namespace 平台 {

AnimatorTransition& AnimatorTransition::when(std::string bool_name, bool equals) {
    conditions.push_back({AnimatorCondition::Kind::BoolEquals, std::move(bool_name), equals});
    return *this;
}

AnimatorTransition& AnimatorTransition::on_trigger(std::string trigger_name) {
    conditions.push_back({AnimatorCondition::Kind::Trigger, std::move(trigger_name), true});
    return *this;
}

AnimatorTransition& AnimatorTransition::exit_at(float t) {
    // NaN, infinite and negative times become 0, which still counts as an exit time: exit_at(-1)
    // stores 0 rather than leaving it unset.
    exit_time = std::isfinite(t) && t >= 0.0f ? t : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::fade(float seconds) {
    duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::allow_self(bool allow) {
    to_self = allow;
    return *this;
}

AnimatorState& AnimatorController::add_state(std::string name, ClipPtr clip, bool loop, float speed) {
    int i = state_index(name);
    if (i >= 0) {
        Log::warn("动画状态重复定义：" + name);
        // Replacing in place keeps the state's index and earlier references to it; the warning
        // comes first because name is moved from here.
        states_[i] = AnimatorState{std::move(name), std::move(clip), loop, speed};
        return states_[i];
    }
    if (!std::isfinite(speed) || speed < 0.0f) speed = 1.0f;
    states_.push_back(AnimatorState{std::move(name), std::move(clip), loop, speed});
    return states_.back();
}

void AnimatorController::add_bool(std::string name, bool initial) {
    for (auto& [n, v] : bools_)
        if (n == name) {
            // A repeated name only changes the initial value, so its index stays the same.
            v = initial;
            return;
        }
    bools_.emplace_back(std::move(name), initial);
}

void AnimatorController::add_trigger(std::string name) {
    if (trigger_index(name) < 0) triggers_.push_back(std::move(name));
}

AnimatorTransition& AnimatorController::add_transition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::add_any_transition(std::string to) {
    AnimatorTransition t;
    t.from_any = true;
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

int AnimatorController::state_index(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::default_state() const {
    if (states_.empty()) return -1;
    // An empty or unknown default name gives index 0, the first state added; -1 is left for a
    // controller without states.
    int i = default_state_.empty() ? 0 : state_index(default_state_);
    return i < 0 ? 0 : i;
}

int AnimatorController::bool_index(std::string_view name) const {
    for (std::size_t i = 0; i < bools_.size(); ++i)
        if (bools_[i].first == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::trigger_index(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::warn_once(const std::string& what) const {
    // The insert succeeds only for a text not seen before, so the whole message is the key.
    if (warned_.insert(what).second) Log::warn(what);
}

} // namespace 平台
