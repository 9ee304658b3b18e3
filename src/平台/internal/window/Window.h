#pragma once
#include <memory>
#include <string>

#include <SDL.h>

namespace 平台 {

struct AppOptions;

// The SDL window with its OpenGL ES 3.0 context (or a desktop 3.3 core context where ES is not
// offered). Sizes are in drawable pixels.
class Window {
  public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // None, with one line in error saying what is missing and how to fix it.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);

    SDL_Window* sdl() const { return window_; }
    // What the system really gave the window: SDL reports a size it asked for (a full-screen
    // request nobody honoured among them), so on X the server itself is asked.
    void drawable_size(int& w, int& h) const;
    // Drawable pixels per window unit on each axis.
    void pixel_scale(float& sx, float& sy) const;
    // Full screen on the window's display and back. Without a window manager the desktop
    // full-screen request may change nothing; the window is then made borderless and sized to
    // the display by hand, and given back its size and place on the way out.
    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // In window units (what the player sizes), not drawable pixels.
    void window_size(int& w, int& h) const;
    void set_window_size(int w, int h);
    // The usable area of the window's display; false when SDL cannot say.
    bool display_size(int& w, int& h) const;
    void swap() const;
    // Hidden or minimised: nothing drawn into it can be seen (as SDL last heard from the system).
    bool out_of_sight() const;
    bool desktop_core() const { return desktop_core_; }
    const std::string& gl_description() const { return description_; }

  private:
    Window() = default;
    // The X server's own size of the window; false where the window is not an X one.
    bool x_size(int& w, int& h) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool manual_fullscreen_ = false;
    int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;
    bool desktop_core_ = false;
    bool owns_video_ = false;
    std::string description_;
};

} // namespace 平台
