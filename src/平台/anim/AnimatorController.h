#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "平台/anim/AnimationClip.h"

namespace 平台 {

struct AnimatorState {
    std::string name;
    ClipPtr clip; // may be null: the state then lasts one second and poses nothing
    bool loop = true;
    float speed = 1.0f;
    float length() const { return clip ? clip->length() : 1.0f; }
};

struct AnimatorCondition {
    enum class Kind { BoolEquals, Trigger };
    Kind kind = Kind::Trigger;
    std::string parameter;
    bool value = true;
};

// From one state (or from any state) to another once every condition holds and, with an exit
// time, once the state's normalised time passes it (each loop for a looping state with an exit
// time below 1). Triggers named in the conditions are consumed when the transition is taken.
struct AnimatorTransition {
    bool from_any = false;
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exit_time; // normalised
    float duration = 0.1f;          // cross-fade seconds; 0 switches at once
    bool to_self = false;           // an any-state transition may restart its own target

    AnimatorTransition& when(std::string bool_name, bool equals);
    AnimatorTransition& on_trigger(std::string trigger_name);
    AnimatorTransition& exit_at(float normalised_time);
    AnimatorTransition& fade(float seconds);
    AnimatorTransition& allow_self(bool allow = true);
};

// A state machine asset shared by every animator that uses it. The first state added is the
// default one unless set_default_state names another.
class AnimatorController {
  public:
    AnimatorState& add_state(std::string name, ClipPtr clip, bool loop = true, float speed = 1.0f);
    void set_default_state(std::string name) { default_state_ = std::move(name); }
    void add_bool(std::string name, bool initial = false);
    void add_trigger(std::string name);
    AnimatorTransition& add_transition(std::string from, std::string to);
    AnimatorTransition& add_any_transition(std::string to);

    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    int state_index(std::string_view name) const;
    int default_state() const;
    int bool_index(std::string_view name) const;
    int trigger_index(std::string_view name) const;

    // Logs "what" once per controller and name (unknown names used on an animator).
    void warn_once(const std::string& what) const;

  private:
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::string> triggers_;
    std::string default_state_;
    mutable std::set<std::string> warned_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace 平台
