#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "平台/Component.h"
#include "平台/ui/PointerEvent.h"

namespace 平台 {

// A clickable element. Handlers run in the order added; the list is copied when a click starts,
// so a handler that rebinds its own button takes effect from the next click. Handlers are bound
// by code at run time and are not copied when the object is cloned; a destroyed button drops them,
// since they usually capture handles to the components that hold this button.
class Button : public Behaviour<Button>, public ClickHandler {
  public:
    Button() = default;
    Button(const Button& o) : Behaviour(o), interactable_(o.interactable_) {}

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

  private:
    struct Handler {
        std::uint64_t id = 0;
        std::function<void()> run;
    };
    std::vector<Handler> handlers_;
    std::uint64_t next_handler_id_ = 0;
    bool interactable_ = true;
};

} // namespace 平台
