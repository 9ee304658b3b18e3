#pragma once
#include <functional>
#include <vector>

#include "平台/Component.h"
#include "平台/ui/PointerEvent.h"
#include "平台/ui/RectTransform.h"

namespace 平台 {

// A value in [min, max] set from code or by pressing and dragging along its rectangle
// (left = min, right = max). Value-changed handlers run only when the value really changes,
// whether code or the pointer changed it. The optional fill and handle rectangles follow the value.
// A destroyed slider drops its handlers and rectangles.
class Slider : public Behaviour<Slider>, public PointerDownHandler, public DragHandler {
  public:
    Slider() = default;
    Slider(const Slider& o);

    float min() const { return min_; }
    float max() const { return max_; }
    // A reversed range is put in order; the value is clamped into the new range.
    void set_range(float min, float max);
    bool whole_numbers() const { return whole_; }
    void set_whole_numbers(bool w);
    float value() const { return value_; }
    void set_value(float v);
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float t) { set_value(min_ + (max_ - min_) * t); }
    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }

    // Ignored on a destroyed slider.
    void add_value_changed_handler(std::function<void(float)> f) {
        if (alive()) handlers_.push_back(std::move(f));
    }
    void remove_all_value_changed_handlers() { handlers_.clear(); }

    void set_fill_rect(RectTransform* r) {
        fill_ = Handle<RectTransform>(r);
        update_visuals();
    }
    void set_handle_rect(RectTransform* r) {
        handle_ = Handle<RectTransform>(r);
        update_visuals();
    }
    void update_visuals();

    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void remap_references(const CloneMap& map) override;
    void release_references() override;

  private:
    float clamp(float v) const;
    void set_from_pointer(glm::vec2 p);
    void assign(float v, bool notify);

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
    bool interactable_ = true;
    std::vector<std::function<void(float)>> handlers_;
    Handle<RectTransform> fill_, handle_;
};

} // namespace 平台
