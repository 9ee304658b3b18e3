/*
 * Opens the window module the windowed tests draw with, stopping at the first step that fails, and
 * toggles its window's visibility.
 */
#include "support/WindowTest.h"

#include "平台/internal/window/Window.h"
#include "平台/text/Font.h"

namespace 测试 {

std::shared_ptr<平台::WindowModule> open_window_module(int w, int h, std::string& error) {
    // Checked first, so that without a font no window is opened.
    平台::Font* font = 平台::Font::game_font();
    if (!font) {
        error = 平台::Font::missing_font_message();
        return nullptr;
    }
    auto window = 平台::Window::open("林野求生 测试", w, h, error);
    if (!window) return nullptr;
    auto module = std::make_shared<平台::WindowModule>(std::move(window), font);
    if (!module->init()) {
        // init gives no reason of its own here, so the text points to the log.
        error = "the window module did not start (see the log)";
        return nullptr;
    }
    return module;
}

void set_window_shown(平台::WindowModule& module, bool shown) {
    if (shown)
        SDL_ShowWindow(module.window().sdl());
    else
        SDL_HideWindow(module.window().sdl());
}

} // namespace 测试
