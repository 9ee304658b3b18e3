#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "平台/Component.h"
#include "平台/ui/PointerEvent.h"

namespace 平台 {

// A clickable element. Handlers run in the order added; the list is copied when a click starts,
// so a handler that rebinds its own button takes effect from the next click. Handlers are bound
// by code at run time and are not copied when the object is cloned; a destroyed button drops them,
// since they usually capture handles to the components that hold this button.
//
// An interactable button lights up while the mouse is over it (hover, desktop only) and darkens
// while the pointer holds it down (pressed): after the frame hooks it derives its image's colour from
// the colour the game last gave that image, so a colour the game sets (a highlight) stays visible
// under both looks and comes back unchanged once the pointer leaves. Sizes never change.
class Button : public Behaviour<Button>, public ClickHandler {
  public:
    enum class Look { Normal, Hover, Pressed };

    Button() = default;
    Button(const Button& o) : Behaviour(o), interactable_(o.interactable_), looks_(o.looks_) {}

    // Ignored on a destroyed button: it can never be clicked again. Returns the handler's id, which
    // remove_click_handler takes (0 when it was ignored).
    std::uint64_t add_click_handler(std::function<void()> f) {
        if (!alive()) return 0;
        handlers_.push_back({++next_handler_id_, std::move(f)});
        return next_handler_id_;
    }
    // Removes the one handler added under that id; an unknown id changes nothing.
    void remove_click_handler(std::uint64_t id) {
        std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
    }
    void remove_all_click_handlers() { handlers_.clear(); }
    std::size_t click_handler_count() const { return handlers_.size(); }
    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }
    // Interactable itself and under no canvas group that turns interaction off.
    bool accepts_pointer() const;
    // Runs the handlers now (each inside the fault boundary).
    void click();

    void on_pointer_click(const PointerEvent& e) override;
    void release_references() override { handlers_.clear(); }

    // Whether the button shows the hover and pressed looks (on by default).
    bool state_looks() const { return looks_; }
    void set_state_looks(bool on) { looks_ = on; }
    // The look shown since the last after-frame pass.
    Look look() const { return look_; }
    // The colour the look is worked out from: the image's own colour, as the game last set it.
    glm::vec4 own_color() const { return own_color_; }
    // Hover lifts the own colour towards white (a very light one darkens a little instead);
    // pressed darkens it. Alpha stays.
    static glm::vec4 look_color(glm::vec4 own, Look look);

    void on_after_frame() override;
    void on_disable() override;

  private:
    // Works out this frame's look and writes the image's drawn colour.
    void show(Look look);
    struct Handler {
        std::uint64_t id = 0;
        std::function<void()> run;
    };
    std::vector<Handler> handlers_;
    std::uint64_t next_handler_id_ = 0;
    bool interactable_ = true;
    bool looks_ = true;
    Look look_ = Look::Normal;
    bool shown_ = false;        // the image's colour was written by this button
    glm::vec4 own_color_{1.0f}; // the colour the game gave the image
    glm::vec4 shown_color_{1.0f};
};

} // namespace 平台
