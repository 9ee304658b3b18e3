#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/PointerEvent.h"
#include "平台/ui/UiDrawList.h"

namespace 平台 {

class Canvas;
class Graphic;

// One hit of the UI hit test.
struct UiHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
};

// The UI module: layout pass, hit test, pointer-over-UI test and pointer event dispatch (presses,
// clicks, drags and the mouse wheel). Elements below a RectMask exist for drawing and hits only
// inside the mask's rectangle.
// Reach it through get(), which adds it (after the input module) when missing.
class UiSystem : public Module {
  public:
    static UiSystem& get();

    static constexpr float kDragThreshold = 10.0f; // pixels

    // Places canvases for the current screen size, syncs every rectangle and runs the layout
    // groups. Runs in the present step and before every hit test; cheap to call again.
    void layout();
    // Every visible canvas in sort order, its elements in hierarchy order (runs layout first,
    // unless this module's present step already did in the present step now running).
    void collect_draw_list(std::vector<UiDrawItem>& out);
    // Every pointer target containing the screen point (pixels, origin bottom-left), topmost first.
    std::vector<UiHit> hit_test(glm::vec2 screen_point);
    // Is the primary pointer over UI: on a mobile platform the first touch (false without one),
    // elsewhere the mouse.
    bool pointer_over_ui();
    // The visible layers (root canvases and nested ones that override the sorting, active and
    // enabled), lowest sort order first.
    std::vector<Canvas*> canvases() const;

    // Canvas-group rules up the chain from an object.
    static float group_alpha(const Object& o);
    static bool group_interactable(const Object& o);
    static bool group_blocks_pointer(const Object& o);

    void dispatch_ui() override;
    void present() override;
    void scene_unloaded() override;

  private:
    struct PointerState {
        bool down = false;
        int button = 0;
        glm::vec2 press_pos{0.0f}, pos{0.0f}, last_drag_pos{0.0f};
        Handle<Object> pressed;        // top hit at the press
        Handle<Component> down_target; // pointer-down handler
        Handle<Component> click_target;
        Handle<Component> drag_target;
        bool dragging = false;
        bool drag_pending = false;
    };
    void press(int id, glm::vec2 p, int button);
    void move(int id, glm::vec2 p);
    void release(int id, glm::vec2 p, bool cancelled);
    void flush_drag(PointerState& s, int id);
    // The wheel goes to the first wheel handler from the topmost element under the mouse upward.
    void wheel(glm::vec2 p, glm::vec2 notches);
    PointerEvent make_event(const PointerState& s, int id, glm::vec2 delta) const;
    void collect_fresh(std::vector<UiDrawItem>& out) const;

    // What the layout and the draw list read, as stamps: while they stand, so does the result.
    struct Inputs {
        std::uint64_t placement = 0, structure = 0, ui = 0;
        int width = 0, height = 0;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputs();

    std::map<int, PointerState> pointers_;
    std::uint64_t laid_out_frame_ = ~std::uint64_t{0}; // the frame whose present step ran layout()
    std::optional<Inputs> layout_inputs_;              // before the last layout pass that ran
    std::optional<Inputs> list_inputs_;                // when the list below was collected
    std::vector<UiDrawItem> list_;
};

} // namespace 平台
