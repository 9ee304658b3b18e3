#pragma once
#include "平台/ChangeStamp.h"
#include "平台/Component.h"

namespace 平台 {

// Base of everything the UI draws (images and texts). The colour is stored as given and clamped
// when drawn; the pointer-target flag decides whether the element catches hits.
class Graphic : public Component {
  public:
    glm::vec4 color() const { return color_; }
    void set_color(glm::vec4 c) { set_ui_field(color_, c); }
    void set_alpha(float a) { set_ui_field(color_.a, a); }
    bool pointer_target() const { return pointer_target_; }
    void set_pointer_target(bool v) { pointer_target_ = v; }

  private:
    glm::vec4 color_{1.0f};
    bool pointer_target_ = true;
};

} // namespace 平台
