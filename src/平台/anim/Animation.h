#pragma once
#include <vector>

#include "平台/Engine.h"

namespace 平台 {

class Animator;

// Steps every enabled animator after the frame hooks, in scaled time: at time scale 0 nothing
// moves, no transition is taken and no event fires.
class Animation : public Module {
  public:
    // The engine's animation module, created and added on first use.
    static Animation& get();

    void step_animation(float dt) override;
    void shutdown() override { animators_.clear(); }

  private:
    friend class Animator;
    void attach(Animator* a);
    void detach(Animator* a);
    std::vector<Handle<Animator>> animators_;
};

} // namespace 平台
