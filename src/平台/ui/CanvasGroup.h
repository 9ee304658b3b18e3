#pragma once
#include "平台/ChangeStamp.h"
#include "平台/Component.h"

namespace 平台 {

// Applies to its object's whole subtree: alpha multiplies every colour drawn there, and the
// flags take the subtree out of hit tests or make its controls ignore the pointer.
class CanvasGroup : public Behaviour<CanvasGroup> {
  public:
    float alpha() const { return alpha_; }
    void set_alpha(float a) {
        set_ui_field(alpha_, a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : (a == a ? a : 0.0f)));
    }
    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }
    bool blocks_pointer() const { return blocks_pointer_; }
    void set_blocks_pointer(bool v) { blocks_pointer_ = v; }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_pointer_ = true;
};

} // namespace 平台
