/*
 * Hands SDL events and the screen's size and pixel scale to the input system, and collects the UI
 * system's draw items into the caller's list.
 */
#include "平台/internal/window/SystemBridge.h"

#include "平台/input/Input.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

void SystemBridge::forward_event(const SDL_Event& e) {
    Input::get().handle_sdl_event(e);
}

void SystemBridge::screen_changed(int width, int height, float pixel_scale_x, float pixel_scale_y) {
    Input::get().set_screen_size(width, height);
    Input::get().set_window_pixel_scale(pixel_scale_x, pixel_scale_y);
}

void SystemBridge::collect_ui(std::vector<UiDrawItem>& out) {
    UiSystem::get().collect_draw_list(out);
}

} // namespace 平台
