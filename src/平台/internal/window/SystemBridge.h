#pragma once
#include <vector>

#include <SDL.h>

#include "平台/ui/UiDrawList.h"

namespace 平台 {

// The window's links into the input model and the UI system (kept in one place so the window
// code reads without them).
class SystemBridge {
  public:
    static void forward_event(const SDL_Event& e);
    static void screen_changed(int width, int height, float pixel_scale_x, float pixel_scale_y);
    static void collect_ui(std::vector<UiDrawItem>& out);
};

} // namespace 平台
