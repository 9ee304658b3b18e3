/*
 * Fills the application hooks with functions that work with or without a window. Opening goes
 * through font, thread count, window and module in that order, and the module joins the engine
 * only after its init succeeds. The other hooks look up the live module at each call, so they can
 * be installed before one exists.
 */
#include "平台/window/WindowLayer.h"

#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/render/Screen.h"
#include "平台/text/Font.h"
#include "平台/internal/window/SystemBridge.h"
#include "平台/internal/window/Window.h"
#include "平台/window/RasterThreads.h"
#include "平台/window/WindowModule.h"

namespace 平台 {

namespace {

bool open_window(const AppOptions& options) {
    // Checked first, so a missing font fails before any window appears.
    Font* font = Font::game_font(); // logs the missing package itself
    if (!font) return false;
    // Read by the software rasteriser when the context is made.
    const std::string threads = RasterThreads::apply(options.raster_threads);
    std::string error;
    auto window = Window::open(options.title, options.window_width, options.window_height, error);
    if (!window) {
        Log::error(error);
        return false;
    }
    Log::info("图形：" + window->gl_description());
    Log::info(threads);
    auto module = std::make_shared<WindowModule>(std::move(window), font);
    if (!module->init()) return false;
    // Set only after init succeeds, so a failed start leaves no exit screenshot to take.
    if (options.screenshot) module->set_exit_screenshot(*options.screenshot);
    Engine::get().add_module(module, ModuleOrder::Window);
    return true;
}

} // namespace

void install_window_layer() {
    AppHooks& hooks = app_hooks();
    hooks.open_window = open_window;
    hooks.pace_frame = [] {
        WindowModule* w = WindowModule::instance();
        // Without a window each frame counts as one sixtieth of a second, with no waiting.
        return w ? w->pace_frame() : 1.0 / 60.0;
    };
    hooks.screenshot = [](const std::string& path) {
        if (WindowModule* w = WindowModule::instance()) return w->screenshot(path);
        Log::warn("无窗口模式不画画面，跳过截图：" + path);
        return false;
    };
    // Headless: the screen is the --window size; other headless modules keep being installed.
    auto previous = hooks.open_headless;
    // The earlier hook is captured by value, since it must outlast this function and the
    // assignment replaces it.
    hooks.open_headless = [previous](const AppOptions& options) {
        Screen::set(options.window_width, options.window_height, 1.0f);
        SystemBridge::screen_changed(Screen::width(), Screen::height(), 1.0f, 1.0f);
        if (options.screenshot) Log::warn("无窗口模式不画画面，忽略 --screenshot " + *options.screenshot);
        if (previous) previous(options);
    };
}

} // namespace 平台
