#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/UiDrawList.h"

namespace 平台 {

class Graphic;

// One hit of the UI hit test.
struct UiHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
};

// The UI module: layout pass, hit test, pointer-over-UI test and pointer event dispatch.
// Reach it through get(), which adds it to the engine when missing.
class UiSystem : public Module {
  public:
    static UiSystem& get();

    // Places canvases for the current screen size, syncs every rectangle and runs the layout
    // groups. Runs in the present step and before every hit test; cheap to call again.
    void layout();
    // Every visible canvas in sort order, its elements in hierarchy order (runs layout first).
    void collect_draw_list(std::vector<UiDrawItem>& out);
    // Every pointer target containing the screen point (pixels, origin bottom-left), topmost first.
    std::vector<UiHit> hit_test(glm::vec2 screen_point);
    // Is the primary pointer over UI: on a mobile platform the first touch (false without one),
    // elsewhere the mouse.
    bool pointer_over_ui();

    void dispatch_ui() override;
    void present() override;
    void scene_unloaded() override;
};

} // namespace 平台
