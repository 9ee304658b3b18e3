/*
 * Holds the list of enabled animators and advances them on the engine's animation step. Animators
 * add themselves when enabled and remove themselves when disabled.
 */
#include "平台/anim/Animation.h"

#include <algorithm>

#include "平台/anim/Animator.h"

namespace 平台 {

Animation& Animation::get() {
    auto& e = engine();
    if (auto* a = e.module<Animation>()) return *a;
    auto a = std::make_shared<Animation>();
    Animation* raw = a.get();
    e.add_module(std::move(a), ModuleOrder::Animation);
    return *raw;
}

void Animation::attach(Animator* a) {
    // A second attach must not add a second entry, or the animator would advance twice per step.
    Handle<Animator> h(a);
    if (std::find(animators_.begin(), animators_.end(), h) == animators_.end()) animators_.push_back(h);
}

void Animation::detach(Animator* a) {
    // Also sweeps out handles whose animator no longer exists.
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [&](const Handle<Animator>& h) { return !h || h.get() == a; }),
                     animators_.end());
}

void Animation::step_animation(float dt) {
    // Written as a negation so that a NaN step is rejected too.
    if (!(dt > 0.0f)) return;
    auto list = animators_; // events may enable or disable animators
    for (auto& h : list)
        if (auto* a = h.get(); a && a->is_active_and_enabled()) a->advance(dt);
}

} // namespace 平台
