/*
 * Opens the SDL window with its GL context and answers for its size, scale, visibility and
 * full-screen state. open tries an ES 3.0 context first and desktop 3.3 core second, and returns
 * either a complete window or null with a message in error. Sizes come in two units, window units
 * and drawable pixels, and pixel_scale links them. toggle_fullscreen keeps the windowed position
 * and size so that leaving can restore them, and remembers whether it had to cover the display by
 * hand.
 */
#include "平台/internal/window/Window.h"

#include <cstdlib>

#include <dlfcn.h>

#include <SDL_syswm.h>

#include "平台/internal/gl/GlApi.h"

#include "平台/Log.h"
#include "平台/Platform.h"
#include "平台/internal/gl/GlProgram.h"

namespace 平台 {

namespace {
// Ten times the major version plus the minor, so 3.3 is 33.
int gl_version() {
#ifdef LINYE_WEB
    return 30; // a WebGL 2 context is GLES 3.0
#else
    return epoxy_gl_version();
#endif
}
bool has_display_variable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

// The context goes before its window, and the video subsystem last. Each step is guarded because
// open can drop a half-built object.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (owns_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = forced && *forced;
    const char* no_display =
        "无法打开窗口：找不到图形显示（DISPLAY 与 WAYLAND_DISPLAY 都未设置）。请在图形桌面中运行，"
        "或加 --headless 以无窗口方式运行";
    // Without a display SDL would fall back to its invisible offscreen driver: say so instead,
    // unless a driver was asked for by name.
    if (!kWebBuild && !chosen && !has_display_variable()) {
        error = no_display;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetNumVideoDisplays() < 1) {
        error = std::string("无法打开窗口：图形显示不可用（") + SDL_GetError() +
                "）。请检查 DISPLAY 设置，或加 --headless 以无窗口方式运行";
        return nullptr;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can still settle on a driver that shows nothing on a desktop. owns_video_ is not set
    // yet, so the subsystem is closed by hand here.
    if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = no_display;
        return nullptr;
    }
    // From here on the destructor closes the video subsystem, also when open fails below.
    w->owns_video_ = true;

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string es_error;
    // LINYE_GL=desktop skips ES (drivers whose ES path misbehaves).
    const char* gl_choice = std::getenv("LINYE_GL");
    const int first_attempt = gl_choice && std::string(gl_choice) == "desktop" ? 1 : 0;
    // Attempt 0 asks for ES 3.0 and attempt 1 for desktop 3.3 core; the loop ends at the first
    // context that is kept.
    for (int attempt = first_attempt; attempt < 2 && !w->context_; ++attempt) {
        bool desktop = attempt == 1;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // The GL attributes must be set before the window is created, so each attempt makes a new
        // window.
        w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        // SDL_GL_CreateContext leaves the new context current, which the version query needs.
        if (w->context_ && gl_version() < 30) { // a context, but too old for our shaders
            SDL_GL_DeleteContext(w->context_);
            w->context_ = nullptr;
        }
        if (!w->context_) {
            // Taken now, before the desktop attempt can replace SDL's error text.
            if (!desktop) es_error = SDL_GetError();
            if (w->window_) SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        } else {
            w->desktop_core_ = desktop;
        }
    }
    if (!w->context_) {
        error = "无法创建 OpenGL ES 3.0 图形上下文（" + es_error +
                "），桌面 OpenGL 3.3 也不可用。请安装 Mesa 图形驱动：sudo apt-get install libgl1-mesa-dri "
                "libgles2 "
                "libegl1，或加 --headless 以无窗口方式运行";
        return nullptr;
    }
    GlProgram::set_desktop_core(w->desktop_core_);
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Asks for swaps in step with the display, and for immediate ones where that is refused.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->description_ = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    return w;
}

// Asks the X server for the window's geometry instead of relying on SDL's record of it. On false,
// w and h are left untouched and the caller falls back to SDL.
bool Window::x_size(int& w, int& h) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout and fails the call without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Asked of the library SDL already loaded, so the game links no X library of its own.
    using GetGeometry =
        int (*)(::Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    // Looked up once, on the first call that finds an X11 window; a null result is kept too.
    static const auto get_geometry = [] {
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
    }();
    if (!get_geometry) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned gw = 0, gh = 0, border = 0, depth = 0;
    if (!get_geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &gw, &gh, &border,
                      &depth) ||
        gw == 0 || gh == 0)
        return false;
    w = static_cast<int>(gw);
    h = static_cast<int>(gh);
    return true;
#else
    (void)w;
    (void)h;
    return false;
#endif
}

void Window::drawable_size(int& w, int& h) const {
    if (x_size(w, h)) return; // X windows have one drawable pixel per window unit
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

// Drawable pixels per window unit on each axis: 2560 pixels across 1280 units give 2.0. A zero
// window size gives 1.0 instead of a division by zero.
void Window::pixel_scale(float& sx, float& sy) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

// fullscreen_ changes only at the end of either direction, so an early return on failure leaves
// the state as it was and the next call tries the same direction again.
void Window::toggle_fullscreen() {
    if (!fullscreen_) {
        // Read before anything changes, because leaving full screen restores these values.
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_Rect display{};
        const int index = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) {
            Log::warn(std::string("无法切换全屏：找不到窗口所在的显示器（") + SDL_GetError() + "）");
            return;
        }
        manual_fullscreen_ = false;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::warn(std::string("全屏请求被拒绝（") + SDL_GetError() + "），改为无边框铺满显示器");
            manual_fullscreen_ = true;
        } else {
            // Lets SDL take in the window events that have arrived before the result is measured.
            SDL_PumpEvents();
            int w = 0, h = 0;
            drawable_size(w, h);
            float sx = 1.0f, sy = 1.0f;
            pixel_scale(sx, sy);
            // The display's bounds are in window units and the drawable is in pixels: 1920 units
            // at scale 1.5 should give 2880.
            const int want_w = static_cast<int>(static_cast<float>(display.w) * sx);
            const int want_h = static_cast<int>(static_cast<float>(display.h) * sy);
            if (w != want_w || h != want_h) { // nobody honoured the request (no window manager)
                // Withdrawn first, because SDL does not apply a new size to a window it counts as
                // full screen.
                SDL_SetWindowFullscreen(window_, 0);
                manual_fullscreen_ = true;
            }
        }
        // Reached both when the request was refused and when it was accepted without effect.
        if (manual_fullscreen_) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        }
        fullscreen_ = true;
        Log::info(std::string("进入全屏") + (manual_fullscreen_ ? "（无边框铺满显示器）" : ""));
        return;
    }
    // SDL does not count this window as full screen, so border, size and position are put back by
    // hand.
    if (manual_fullscreen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
        manual_fullscreen_ = false;
    } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
        Log::warn(std::string("无法退出全屏：") + SDL_GetError());
        return;
    } else {
        // Without a window manager nobody gives the window its old size back.
        SDL_PumpEvents();
        int w = 0, h = 0;
        // Under X11 a pixel is a window unit, so either source can be compared with the saved
        // size.
        if (!x_size(w, h)) SDL_GetWindowSize(window_, &w, &h);
        if (w != windowed_w_ || h != windowed_h_) {
            SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
            SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
        }
    }
    fullscreen_ = false;
    Log::info("退出全屏");
}

void Window::window_size(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void Window::set_window_size(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    // Centred again, since a resize alone would not keep the window in the middle.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// The usable area leaves out space the desktop reserves, such as panels. On false, w and h are
// untouched.
bool Window::display_size(int& w, int& h) const {
    SDL_Rect r{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    w = r.w;
    h = r.h;
    return true;
}

bool Window::out_of_sight() const {
    // Only these two flags count; a window covered by others is still treated as visible.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void Window::swap() const {
    SDL_GL_SwapWindow(window_);
}

} // namespace 平台
