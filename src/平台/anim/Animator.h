#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "平台/Component.h"
#include "平台/anim/AnimatorController.h"

namespace 平台 {

// Runs an AnimatorController on its object. Every animation step (scaled time) it advances the
// current state (and, during a cross-fade, the incoming one too), fires the clip events crossed
// on the way, takes the first transition whose conditions hold, and writes the blended local
// rotations (and positions where a clip keys them) onto the parts named by the clips' tracks,
// found by path below this object. Parts no clip of a blend keys return to their rest pose, the
// pose they had when the animator first bound them. No root motion.
//
// Event moments fire once each time playback crosses them: on every loop of a looping clip, and
// during a cross-fade for both the outgoing and the incoming clip. A state entered from its start
// fires an event placed at time 0.
class Animator : public Behaviour<Animator> {
  public:
    Animator() = default;
    Animator(const Animator& other);

    // Starts in the controller's default state with its parameters at their initial values.
    void set_controller(ControllerPtr controller);
    const ControllerPtr& controller() const { return controller_; }

    // Jumps to the state from its start, also when it is already playing; a cross-fade stops.
    void play(std::string_view state);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    // Stays set until a transition that names it is taken (or reset_trigger).
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool trigger_set(std::string_view name) const;

    // Empty with no controller.
    const std::string& current_state() const;
    // Seconds in the current state (scaled by the state's speed; not wrapped for loops).
    float state_time() const { return current_.time; }
    // Loops counted: 1.5 is halfway through the second loop.
    float normalized_time() const;
    bool in_transition() const { return fading_; }
    const std::string& next_state() const; // empty unless in transition

    // One animation step (the Animation module calls it).
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

  private:
    struct Playback {
        int state = -1;
        float time = 0.0f;
        bool fresh = true; // just entered: the first step includes time 0
    };
    struct Part {
        std::string path;
        Handle<Object> object;
        Quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 rest_position{0.0f};
        bool keyed_position = false;
    };
    struct Fired {
        float at; // order of occurrence within the step
        std::string method;
    };

    void restart(); // default state, parameters at their initial values
    void enter(int state);
    void start_transition(int state, float duration);
    void step_playback(Playback& p, float dt, float offset, std::vector<Fired>& fired, float& n0,
                       float& n1) const;
    bool try_transitions(float n0, float n1, bool fresh);
    bool condition_holds(const AnimatorCondition& c) const;
    void bind_parts();
    void write_pose();
    float local_time(const Playback& p) const;
    bool warn_missing_controller(std::string_view what) const;

    ControllerPtr controller_;
    std::vector<char> bools_;
    std::vector<char> triggers_;
    Playback current_;
    Playback next_;
    bool fading_ = false;
    float fade_elapsed_ = 0.0f;
    float fade_duration_ = 0.0f;
    bool ever_enabled_ = false;

    // Run-time binding to this object's parts (rebuilt after cloning).
    std::vector<Part> parts_;
    const Object* bound_for_ = nullptr;
    mutable bool warned_no_controller_ = false;
};

} // namespace 平台
