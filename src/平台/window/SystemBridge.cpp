#include "平台/window/SystemBridge.h"

#if __has_include("平台/input/Input.h")
#include "平台/input/Input.h"
#define LINYE_HAS_INPUT 1
#endif
#if __has_include("平台/ui/Canvas.h")
#include "平台/ui/UiSystem.h"
#define LINYE_HAS_UI_SYSTEM 1
#endif

namespace 平台 {

void SystemBridge::forward_event([[maybe_unused]] const SDL_Event& e) {
#ifdef LINYE_HAS_INPUT
    Input::get().handle_sdl_event(e);
#endif
}

void SystemBridge::screen_changed([[maybe_unused]] int width, [[maybe_unused]] int height,
                                  [[maybe_unused]] float pixel_scale_x, [[maybe_unused]] float pixel_scale_y) {
#ifdef LINYE_HAS_INPUT
    Input::get().set_screen_size(width, height);
    Input::get().set_window_pixel_scale(pixel_scale_x, pixel_scale_y);
#endif
}

void SystemBridge::collect_ui([[maybe_unused]] std::vector<UiDrawItem>& out) {
#ifdef LINYE_HAS_UI_SYSTEM
    UiSystem::get().collect_draw_list(out);
#endif
}

} // namespace 平台
