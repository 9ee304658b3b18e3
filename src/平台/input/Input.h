#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "平台/Engine.h"
#include "平台/input/Gamepad.h"
#include "平台/input/Key.h"

union SDL_Event;

namespace 平台 {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int finger_id = 0;        // small integer, the lowest free one at first contact
    glm::vec2 position{0.0f}; // pixels, origin bottom-left
    glm::vec2 delta{0.0f};    // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer happening this frame, in order, as the UI dispatcher consumes them.
struct PointerAction {
    enum class Kind { Down, Move, Up, Cancel };
    int pointer_id = -1; // kMousePointer or a finger id
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};
    int button = 0; // mouse: 0 primary, 1 secondary, 2 middle
};

// The input state of one frame: keys by physical position, mouse, touches and
// axes. Events arrive at any time (from SDL through handle_sdl_event, or injected by the script
// player) and are applied at the start of the frame (poll step) and again before the UI step,
// so a window that polls in its own poll step loses no frame. Pixel positions are drawable
// pixels with the origin at the bottom left.
class Input : public Module {
  public:
    static constexpr int kMousePointer = -1;
    static Input& get();

    // --- keys ---
    bool key_held(Key k) const;
    bool key_pressed(Key k) const;  // went down this frame
    bool key_released(Key k) const; // went up this frame
    // --- mouse (on a mobile platform: the first touch) ---
    bool mouse_held(int button = 0) const;
    bool mouse_pressed(int button = 0) const;
    bool mouse_released(int button = 0) const;
    glm::vec2 mouse_position() const;
    glm::vec2 mouse_scroll() const { return scroll_; }
    // --- touches, in order of first contact ---
    int touch_count() const { return static_cast<int>(touches_.size()); }
    // Raises a Fault when out of range.
    Touch touch(int index) const;
    // --- axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y"; others log once and read 0 ---
    float axis(std::string_view name) const;
    // --- game controllers: every connected pad feeds one shared state; hot-plugged at any time ---
    bool pad_connected() const { return pads_connected_ > 0; }
    bool pad_held(PadButton b) const;
    bool pad_pressed(PadButton b) const;
    bool pad_released(PadButton b) const;
    // Sticks with a radial dead zone (rescaled so the edge of the zone reads 0), triggers as they are.
    float pad_axis(PadAxis a) const;
    glm::vec2 pad_stick(bool right) const;
    // --- screen and platform ---
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    void set_screen_size(int w, int h);
    // Window coordinates (SDL mouse events) to drawable pixels, for high-DPI windows.
    void set_window_pixel_scale(float sx, float sy) { pixel_scale_ = {sx, sy}; }
    bool mobile_platform() const { return mobile_; }
    void set_mobile_platform(bool m) { mobile_ = m; }
    bool has_focus() const { return focus_; }

    // --- feeding events ---
    void handle_sdl_event(const SDL_Event& e);
    void inject_key(Key k, bool down);
    // Position in pixels, origin bottom-left.
    void inject_mouse_move(glm::vec2 p);
    void inject_mouse_button(int button, bool down);
    void inject_mouse_wheel(glm::vec2 d);
    // `device_finger` is any id unique among the fingers currently down.
    void inject_touch(std::int64_t device_finger, PointerAction::Kind kind, glm::vec2 p);
    void inject_focus(bool gained);
    void inject_pad_button(PadButton b, bool down);
    // Stick axes -1..1 (y up), triggers 0..1; out-of-range values are clamped.
    void inject_pad_axis(PadAxis a, float value);
    void inject_pad_connection(bool connected);

    // The pointer actions applied this frame, in order (UI dispatch).
    const std::vector<PointerAction>& pointer_actions() const { return actions_; }
    // Applies queued events now (idempotent); queries do not need it.
    void apply_pending();

    void poll_input() override;
    void dispatch_ui() override;

    // One input event as it is applied to the frame's state (what a recording writes down).
    struct Event {
        enum class Type {
            Key,
            MouseMove,
            MouseButton,
            Wheel,
            Touch,
            Focus,
            PadButton,
            PadAxis,
            PadConnection
        } type;
        int code = 0; // the key's number (Key), the mouse button, the pad button or axis
        // pad axis: pos.x holds the value
        bool down = false;   // key/button down, focus gained
        glm::vec2 pos{0.0f}; // pixels from the bottom left; wheel: the scroll
        std::int64_t finger = 0;
        PointerAction::Kind kind = PointerAction::Kind::Move;
    };
    // Sees every event as it is applied, in order (none to stop).
    void set_observer(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }

    ~Input() override;

  private:
    void open_pads_once();
    void pad_added(int device_index);
    void pad_removed(int instance_id);

    struct TouchState {
        Touch t;
        std::int64_t device = 0;
        bool emulated = false; // drives the mouse on a mobile platform
    };
    void apply(const Event& e);
    void begin_frame();
    void update_axes();
    void clear_held();
    int free_finger_id() const;
    glm::vec2 flip(float x, float y) const { return {x, screen_h_ - y}; }

    std::vector<Event> queue_;
    std::function<void(const Event&)> observer_;
    std::bitset<kKeyCount> held_, pressed_, released_;
    std::array<bool, 3> mouse_held_{}, mouse_pressed_{}, mouse_released_{};
    glm::vec2 mouse_pos_{0.0f}, mouse_frame_start_{0.0f}, scroll_{0.0f};
    std::vector<TouchState> touches_;
    std::vector<PointerAction> actions_;
    float horizontal_ = 0.0f, vertical_ = 0.0f;
    std::uint64_t axes_frame_ = ~0ull;
    int screen_w_ = 1280, screen_h_ = 720;
    glm::vec2 pixel_scale_{1.0f};
    bool mobile_ = false;
    bool focus_ = true;
    std::bitset<kPadButtonCount> pad_held_, pad_pressed_, pad_released_;
    std::array<float, kPadAxisCount> pad_axes_{};
    int pads_connected_ = 0;
    bool pads_opened_ = false;
    std::vector<void*> pad_handles_; // SDL_GameController*, kept opaque so no SDL header leaks out
};

} // namespace 平台
