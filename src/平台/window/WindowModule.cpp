#include "平台/window/WindowModule.h"

#include <algorithm>
#include <string_view>
#include <thread>

#include "平台/internal/gl/GlApi.h"

#include "平台/App.h"
#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Platform.h"
#include "平台/Preferences.h"
#include "平台/input/Input.h"
#include "平台/internal/gl/FrameTarget.h"
#include "平台/internal/gl/SceneRenderer.h"
#include "平台/internal/gl/UiRenderer.h"
#include "平台/render/ImageFile.h"
#include "平台/render/SceneFingerprint.h"
#include "平台/render/Screen.h"
#include "平台/window/PartPresenter.h"
#include "平台/internal/window/SystemBridge.h"
#include "平台/internal/window/Window.h"

namespace 平台 {

namespace {
WindowModule*& live() {
    static WindowModule* m = nullptr;
    return m;
}

// The window's size as the player left it, in window units; restored when no --window is given.
constexpr std::string_view kWidthKey = "窗口宽度";
constexpr std::string_view kHeightKey = "窗口高度";
constexpr int kMinRememberedWidth = 320, kMinRememberedHeight = 240, kMaxRememberedSide = 16384;
// A drag of the window's edge sends many sizes; the last one is stored once it has held this long.
constexpr int kSizeSettleFrames = 30;
} // namespace

WindowModule::WindowModule(std::unique_ptr<Window> window, Font* font)
    : window_(std::move(window)), font_(font), frame_(std::make_unique<FrameTarget>()),
      still_(std::make_unique<FrameTarget>()), scaled_(std::make_unique<FrameTarget>()),
      scene_(std::make_unique<SceneRenderer>()), ui_(std::make_unique<UiRenderer>()) {
    live() = this;
}

WindowModule::~WindowModule() {
    shutdown();
    if (live() == this) live() = nullptr;
}

WindowModule* WindowModule::instance() {
    return live();
}

const Environment& WindowModule::environment() const {
    return scene_->environment();
}

void WindowModule::restore_size() {
    // A page's canvas takes the page's size, which the browser decides.
    if (kWebBuild || app_options().window_given || !Preferences::has_key(kWidthKey) ||
        !Preferences::has_key(kHeightKey))
        return;
    int w = Preferences::get_int(kWidthKey), h = Preferences::get_int(kHeightKey);
    const std::string saved = std::to_string(w) + "x" + std::to_string(h);
    if (w < kMinRememberedWidth || h < kMinRememberedHeight || w > kMaxRememberedSide ||
        h > kMaxRememberedSide) {
        Log::warn("偏好设置里的窗口大小 " + saved + " 不合理，用默认大小");
        return;
    }
    int dw = 0, dh = 0;
    if (window_->display_size(dw, dh)) { // a size remembered on a larger display still fits
        w = std::min(w, dw);
        h = std::min(h, dh);
    }
    window_->set_window_size(w, h);
    Log::info("恢复上次的窗口大小 " + std::to_string(w) + "x" + std::to_string(h));
}

void WindowModule::remember_size() {
    size_pending_ = false;
    if (kWebBuild) return;
    int w = 0, h = 0;
    window_->window_size(w, h);
    if (w < kMinRememberedWidth || h < kMinRememberedHeight) return;
    Preferences::set_int(kWidthKey, w);
    Preferences::set_int(kHeightKey, h);
}

void WindowModule::load_render_scale() {
    const std::optional<std::string>& asked = app_options().render_scale;
    const std::string text = asked ? *asked : Preferences::get_string(kRenderScaleKey, "1");
    std::optional<RenderScale> scale = RenderScale::parse(text);
    if (!scale) {
        Log::warn("偏好设置里的画面缩放 " + text + " 不合理，用全分辨率");
        scale = RenderScale{};
    }
    set_render_scale(*scale, false);
    if (asked || scale->scale() < RenderScale::kMax || scale->automatic())
        Log::info("画面缩放：" + scale->text());
}

void WindowModule::set_render_scale(const RenderScale& scale, bool save) {
    render_scale_ = scale;
    timed_moving_ = false;
    if (save) Preferences::set_string(kRenderScaleKey, scale.text());
}

bool WindowModule::init() {
    load_render_scale();
    restore_size();
    update_screen();
    if (!scene_->init() || !ui_->init(font_)) return false;
    int w = Screen::width(), h = Screen::height();
    if (!frame_->ensure(w, h)) return false;
    part_ = std::make_unique<PartPresenter>();
    frame_->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void WindowModule::update_screen() {
    int w = 0, h = 0;
    window_->drawable_size(w, h);
    float sx = 1.0f, sy = 1.0f;
    window_->pixel_scale(sx, sy);
    Screen::set(w, h, sx);
    SystemBridge::screen_changed(Screen::width(), Screen::height(), sx, sy);
}

void WindowModule::poll_input() {
    if (down_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Engine::get().request_quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                update_screen();
                // Full screen is not a size to come back to.
                if (!window_->fullscreen()) {
                    size_pending_ = true;
                    size_settle_ = kSizeSettleFrames;
                }
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                window_stale_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Both arrive for one trip to the background; the game is told once.
            if (!in_background_) {
                in_background_ = true;
                Engine::get().notify_app_event(Engine::AppEvent::Background);
                Preferences::flush_if_dirty();
            }
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            in_background_ = false;
            break;
        default:
            break;
        }
        SystemBridge::forward_event(e);
    }
}

void WindowModule::draw_scene_into(const FrameTarget& target, int w, int h) {
    target.bind();
    scene_->set_shadow_map_size(RenderScale::shadow_map_size(RenderScale::kMax));
    scene_->level_distance_factor = 1.0f;
    scene_->render(w, h);
    ++scene_draws_;
}

void WindowModule::draw_scaled_scene(const FrameTarget* target, int w, int h) const {
    int sw = w, sh = h;
    RenderScale::scaled_size(w, h, render_scale_.scale(), sw, sh);
    scene_->set_shadow_map_size(RenderScale::shadow_map_size(render_scale_.scale()));
    scene_->level_distance_factor = sw == w && sh == h ? 1.0f : 1.0f / render_scale_.scale();
    if ((sw != w || sh != h) && scaled_->ensure(sw, sh)) {
        scaled_->bind();
        scene_->render(sw, sh);
        scaled_->discard_depth();
        scaled_->blit_scaled_to(target, w, h);
        return;
    }
    if (target)
        target->bind();
    else
        FrameTarget::bind_window(w, h);
    scene_->render(w, h);
}

// A frame is drawn only when something on it changed: the 3D scene (its digest) or the UI (its
// draw list, snapped to whole pixels). A menu or a paused screen that stands still costs a digest
// and a list compare; a UI that changes over a still scene redraws only the rectangle its changed
// items cover, from the kept 3D frame and the items that touch that rectangle.
void WindowModule::present() {
    if (down_) return;
    // Read from the input model, so a script's key reaches it as the keyboard's does.
    if (Input::get().key_pressed(Key::F11)) {
        window_->toggle_fullscreen();
        update_screen();
        window_stale_ = true;
    }
    if (size_pending_ && --size_settle_ <= 0) remember_size();
    // Nothing of a hidden or minimised window can be seen: a moving scene (the menu's) costs no
    // drawing until the window is back, and then it is drawn and shown whole.
    if (window_->out_of_sight()) {
        ++out_of_sight_;
        window_stale_ = true;
        return;
    }
    // Automatic scale: judged on the frames that drew the moving world (the last one's logic and
    // present step).
    if (timed_moving_) {
        const Engine::FrameTiming& t = Engine::get().last_frame_timing();
        if (render_scale_.frame(t.logic_ms + t.render_ms))
            Log::debug("画面缩放自动调到 " + shortest(render_scale_.scale()));
        timed_moving_ = false;
    }
    int w = Screen::width(), h = Screen::height();
    if (!frame_->ensure(w, h)) return;
    items_.clear();
    SystemBridge::collect_ui(items_);
    items_.insert(items_.end(), extra_ui_.begin(), extra_ui_.end());
    snap_to_pixels(items_);
    const std::uint64_t print = scene_fingerprint();
    const bool scene_same = shown_any_ && print == scene_print_;
    ++frames_;
    auto show_kept = [&] {
        if (!window_stale_) return;
        window_stale_ = false; // the frame target still holds the frame: show it again
        catch_up_frame();
        frame_->blit_to_window();
        window_->swap();
    };
    if (scene_same && items_ == shown_items_) {
        show_kept();
        return;
    }
    last_redrawn_ = PixelRect{0, 0, w, h};
    bool shown = false; // already in the window
    if (!scene_same) {
        // A moving frame is drawn once, straight into the window: a copy of a whole offscreen
        // frame costs a software rasteriser a seventh to a fifth of the frame's CPU, every frame.
        still_valid_ = composite_valid_ = false;
        frame_behind_ = false;
        draw_scaled_scene(nullptr, w, h);
        ++scene_draws_;
        ui_->render(items_, w, h);
        FrameTarget::discard_window_depth();
        timed_moving_ = true;
        window_->swap();
        frame_missing_ = true;
        shown = true;
    } else if (composite_valid_ && still_valid_) {
        const PixelRect area = damaged_area(
            shown_items_, shown_bounds_, items_, [&](const UiDrawItem& i) { return ui_->item_bounds(i); },
            bounds_, w, h);
        if (area.empty()) { // a change nothing shows (an item that draws nothing)
            shown_items_.swap(items_);
            shown_bounds_.swap(bounds_);
            show_kept();
            return;
        }
        if (!window_stale_ && part_ && part_->available()) {
            // The window shows the last frame, so only the redrawn part has to reach it, and it is
            // drawn there straight away: a software rasteriser then runs one pass (all its threads
            // woken) instead of two, the offscreen frame and the copy. The offscreen frame catches
            // up only when it is wanted whole.
            // Under an opaque panel the 3D frame does not show: it is not copied there first.
            if (covered_opaquely(items_, bounds_, area))
                FrameTarget::bind_window(w, h);
            else
                still_->blit_part_to_window(area.x, area.y, area.width, area.height);
            ui_->render(items_, w, h, &area, &bounds_);
            part_->present(area.x, area.y, area.width, area.height);
            frame_behind_ = true;
            ++partial_presents_;
            shown = true;
        } else {
            catch_up_frame();
            still_->blit_part_to(*frame_, area.x, area.y, area.width, area.height);
            ui_->render(items_, w, h, &area, &bounds_);
        }
        last_redrawn_ = area;
        ++partial_draws_;
    } else {
        if (!still_valid_ && still_->ensure(w, h)) {
            draw_scene_into(*still_, w, h);
            still_->discard_depth();
            still_valid_ = true;
        }
        if (still_valid_)
            still_->blit_to(*frame_);
        else
            draw_scene_into(*frame_, w, h);
        ui_->render(items_, w, h);
        composite_valid_ = still_valid_;
        frame_behind_ = frame_missing_ = false;
    }
    shown_bounds_ = ui_->bounds();
    if (!shown) {
        frame_->blit_to_window();
        window_->swap();
    }
    ++drawn_;
    scene_print_ = print;
    shown_items_.swap(items_); // items_ is refilled at the next present
    shown_any_ = true;
    window_stale_ = false;
}

double WindowModule::pace_frame() {
    using clock = std::chrono::steady_clock;
    constexpr double kStep = 1.0 / 60.0;
    auto now = clock::now();
    if (!paced_once_) {
        paced_once_ = true;
        last_frame_ = now;
        return kStep;
    }
    auto target =
        last_frame_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kStep));
    // In a page the browser paces the frames itself; a sleep there would only spin and block it.
    if (!kWebBuild && now < target) {
        std::this_thread::sleep_until(target);
        now = clock::now();
    }
    double dt = std::chrono::duration<double>(now - last_frame_).count();
    last_frame_ = now;
    return dt;
}

void WindowModule::catch_up_frame() const {
    if (frame_missing_) {
        // Nothing has moved since the frame was shown (a script's screenshot runs after the present
        // step, before the next frame), so drawing it again gives the same picture.
        frame_missing_ = frame_behind_ = false;
        draw_scaled_scene(frame_.get(), frame_->width(), frame_->height());
        ++catch_up_draws_;
        ui_->render(shown_items_, frame_->width(), frame_->height());
        return;
    }
    if (!frame_behind_) return;
    frame_behind_ = false;
    still_->blit_to(*frame_);
    ui_->render(shown_items_, frame_->width(), frame_->height());
}

std::vector<std::uint8_t> WindowModule::read_frame(int& width, int& height) const {
    catch_up_frame();
    width = frame_->width();
    height = frame_->height();
    return frame_->read_rgba();
}

bool WindowModule::screenshot(const std::string& path) {
    if (down_ || !frame_->valid() || frames_ == 0) {
        Log::warn("还没有画出的画面，无法截图：" + path);
        return false;
    }
    int w = 0, h = 0;
    auto px = read_frame(w, h);
    if (!ImageFile::write_png(path, w, h, px)) return false;
    Log::info("截图已保存：" + path);
    return true;
}

void WindowModule::shutdown() {
    if (down_) return;
    if (exit_screenshot_) screenshot(*exit_screenshot_);
    Log::debug("画面：呈现 " + std::to_string(frames_) + " 帧，其中重画 " + std::to_string(drawn_) +
               " 帧（局部重画 " + std::to_string(partial_draws_) + " 帧，其中只呈现改动部分 " +
               std::to_string(partial_presents_) + " 帧），3D 画了 " + std::to_string(scene_draws_) + " 次");
    if (size_pending_ && !window_->fullscreen()) remember_size();
    down_ = true;
    // GL objects go while the context is still current.
    ui_.reset();
    part_.reset();
    scene_.reset();
    scaled_.reset();
    still_.reset();
    frame_.reset();
    window_.reset();
}

} // namespace 平台
