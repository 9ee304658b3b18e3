#pragma once
#include "平台/ChangeStamp.h"
#include "平台/ui/Graphic.h"
#include "平台/ui/Sprite.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

// A sprite (or, with none, a plain rectangle) tinted by the colour, optionally partly filled.
class Image : public Behaviour<Image, Graphic> {
  public:
    const SpritePtr& sprite() const { return sprite_; }
    void set_sprite(SpritePtr s) { set_ui_field(sprite_, std::move(s)); }
    ImageType type() const { return type_; }
    void set_type(ImageType t) { set_ui_field(type_, t); }
    FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod m) { set_ui_field(fill_method_, m); }
    int fill_origin() const { return fill_origin_; }
    void set_fill_origin(int o) { set_ui_field(fill_origin_, o); }
    bool fill_clockwise() const { return fill_clockwise_; }
    void set_fill_clockwise(bool c) { set_ui_field(fill_clockwise_, c); }
    float fill_amount() const { return fill_amount_; }
    // Clamped to [0, 1]: an overfull bar shows full, a negative one empty.
    void set_fill_amount(float f) { set_ui_field(fill_amount_, !(f > 0.0f) ? 0.0f : (f > 1.0f ? 1.0f : f)); }

  private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fill_method_ = FillMethod::Horizontal;
    int fill_origin_ = 0;
    bool fill_clockwise_ = true;
    float fill_amount_ = 1.0f;
};

} // namespace 平台
