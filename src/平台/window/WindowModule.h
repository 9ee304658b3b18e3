#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/render/RenderScale.h"
#include "平台/ui/UiDrawList.h"

namespace 平台 {

struct Environment;
class Window;
class FrameTarget;
class SceneRenderer;
class UiRenderer;
class Font;
class PartPresenter;

// The window in the frame loop: pumps SDL events into the input model (poll step) and draws
// the 3D scene and the UI, then presents (present step).
class WindowModule : public Module {
  public:
    WindowModule(std::unique_ptr<Window> window, Font* font);
    ~WindowModule() override;

    // The live window module, or none (headless).
    static WindowModule* instance();
    // Renderers and offscreen frame; false after an error line.
    bool init();

    void poll_input() override;
    void present() override;
    void shutdown() override;

    // Writes the last presented frame as PNG.
    bool screenshot(const std::string& path);
    // The last presented frame, RGBA8, rows top first.
    std::vector<std::uint8_t> read_frame(int& width, int& height) const;
    // Sleeps to hold 60 frames per second and returns the real frame time.
    double pace_frame();

    // The 3D render scale in use; automatic mode moves it between frames.
    const RenderScale& render_scale() const { return render_scale_; }
    // Sets it and keeps it with the preferences (the setting), unless save is false.
    void set_render_scale(const RenderScale& scale, bool save = true);
    // The preference that holds the setting.
    static constexpr std::string_view kRenderScaleKey = "画面缩放";

    Window& window() { return *window_; }
    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    // The sky, sun and moon the last frame was drawn under.
    const Environment& environment() const;
    // Extra UI items drawn after the UI system's (tests, overlays).
    std::vector<UiDrawItem>& extra_ui() { return extra_ui_; }
    // A screenshot written at shutdown (--screenshot after the last frame).
    void set_exit_screenshot(std::string path) { exit_screenshot_ = std::move(path); }
    // Present steps that showed a frame, whether drawn afresh or kept.
    int frames_presented() const { return frames_; }
    // Of those, the ones that drew and swapped; the others changed nothing on screen.
    int frames_drawn() const { return drawn_; }
    // Times the 3D pass ran for the screen (a paused screen reuses its 3D frame under a changing UI).
    int scene_draws() const { return scene_draws_; }
    // Times the offscreen frame was drawn again whole to be read (a screenshot after a moving frame).
    int catch_up_draws() const { return catch_up_draws_; }
    // Drawn frames that redrew only the part the UI changed, over the kept 3D frame.
    int partial_draws() const { return partial_draws_; }
    // Of those, the ones that reached the window as that part alone (no whole swap).
    int partial_presents() const { return partial_presents_; }
    // Present steps skipped because the window was hidden or minimised.
    int frames_out_of_sight() const { return out_of_sight_; }
    // The part of the screen the last drawn frame redrew (all of it unless a partial draw).
    const PixelRect& last_redrawn() const { return last_redrawn_; }

  private:
    void update_screen();
    void draw_scene_into(const FrameTarget& target, int w, int h);
    // The 3D frame at the render scale, stretched over [0, w) × [0, h) of the target (the window
    // when none), which is left bound.
    void draw_scaled_scene(const FrameTarget* target, int w, int h) const;
    void load_render_scale();
    // Brings the offscreen frame up to what the window shows: the whole frame drawn again after a
    // moving frame went to the window alone, or the kept 3D frame with shown_items_ after parts did.
    void catch_up_frame() const;
    void restore_size();
    void remember_size();

    std::unique_ptr<Window> window_;
    Font* font_;
    std::unique_ptr<FrameTarget> frame_;
    // The 3D frame alone, kept while the scene stands still so the UI can change over it.
    std::unique_ptr<FrameTarget> still_;
    // The world below full scale, before it is stretched over the window.
    std::unique_ptr<FrameTarget> scaled_;
    RenderScale render_scale_;
    bool timed_moving_ = false; // the last present drew a moving frame: its time feeds the scale
    bool still_valid_ = false;
    std::uint64_t scene_print_ = 0;
    bool shown_any_ = false;
    bool window_stale_ = false; // the window lost its pixels (exposed, restored): show the frame again
    // The offscreen frame holds the kept 3D frame with shown_items_ over it, each item covering
    // shown_bounds_: a change of the UI alone redraws only the part it touches.
    bool composite_valid_ = false;
    // Parts went to the window alone since: the offscreen frame lacks them (see catch_up_frame).
    mutable bool frame_behind_ = false;
    // The last frame was a moving one, drawn into the window only: the offscreen frame lacks it all.
    mutable bool frame_missing_ = false;
    std::vector<UiDrawItem> shown_items_;
    std::vector<UiRect> shown_bounds_, bounds_;
    PixelRect last_redrawn_;
    int drawn_ = 0;
    int scene_draws_ = 0;
    mutable int catch_up_draws_ = 0;
    int partial_draws_ = 0;
    int partial_presents_ = 0;
    int out_of_sight_ = 0;
    std::unique_ptr<PartPresenter> part_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::vector<UiDrawItem> items_, extra_ui_;
    std::optional<std::string> exit_screenshot_;
    std::chrono::steady_clock::time_point last_frame_;
    bool paced_once_ = false;
    int frames_ = 0;
    bool down_ = false;
    bool in_background_ = false;
    bool size_pending_ = false;
    int size_settle_ = 0;
};

} // namespace 平台
