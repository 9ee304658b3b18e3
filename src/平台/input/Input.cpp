/*
 * Turns SDL events and injected ones into keyboard, mouse, touch and controller state that callers
 * query. The inject functions only append to a queue; apply() alone turns queued entries into held
 * flags, press and release edges, touch records and pointer actions. poll_input() must open the
 * frame, since it wipes the previous frame's edges before draining the queue. dispatch_ui() drains
 * it again without wiping, so late events join the same frame, and then moves the smoothed axes.
 */
#include "平台/input/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <SDL.h>

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/internal/input/SdlKeys.h"

namespace 平台 {

Input& Input::get() {
    Engine& e = Engine::get();
    if (auto* m = e.module<Input>()) return *m;
    auto m = std::make_shared<Input>();
    // Taken before the move, which leaves m empty; the engine's module list owns the object from
    // here on.
    Input* raw = m.get();
    e.add_module(std::move(m), ModuleOrder::Input);
    return *raw;
}

// ---------------------------------------------------------------- queries

namespace {
// Guards the bitset lookups, whose operator[] does no range check. Number 0 counts as no key,
// matching the test in apply().
bool known(Key k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCount;
}
} // namespace

bool Input::key_held(Key k) const {
    return known(k) && held_[static_cast<std::size_t>(k)];
}
// An edge flag, independent of key_held(): a key that goes down and up within one frame reads
// pressed and released, yet not held.
bool Input::key_pressed(Key k) const {
    return known(k) && pressed_[static_cast<std::size_t>(k)];
}
bool Input::key_released(Key k) const {
    return known(k) && released_[static_cast<std::size_t>(k)];
}
// Buttons outside 0..2 read as up instead of indexing past the three-element array.
bool Input::mouse_held(int b) const {
    return b >= 0 && b < 3 && mouse_held_[b];
}
bool Input::mouse_pressed(int b) const {
    return b >= 0 && b < 3 && mouse_pressed_[b];
}
bool Input::mouse_released(int b) const {
    return b >= 0 && b < 3 && mouse_released_[b];
}
glm::vec2 Input::mouse_position() const {
    return mouse_pos_;
}

// The range test also covers PadButton::Count, which is a valid enum value but has no bit.
bool Input::pad_held(PadButton b) const {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount && pad_held_[i];
}
bool Input::pad_pressed(PadButton b) const {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount && pad_pressed_[i];
}
bool Input::pad_released(PadButton b) const {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount && pad_released_[i];
}

namespace {
// Worn sticks rest a little off centre; inside this radius they read nothing.
constexpr float kStickDeadZone = 0.2f;
// Works on the length of the stick vector, so direction is kept and the zone is a circle. The rest
// of the travel is stretched over 0..1 to avoid a jump at the rim: length 0.6 gives (0.6 - 0.2) /
// 0.8 = 0.5. A corner push of (1, 1) has length 1.41 and is capped to 1, giving about (0.71,
// 0.71). The early return also keeps a centred stick from dividing by zero.
glm::vec2 dead_zone(glm::vec2 v) {
    float len = glm::length(v);
    if (len <= kStickDeadZone) return {0.0f, 0.0f};
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v / len * scaled;
}
} // namespace

glm::vec2 Input::pad_stick(bool right) const {
    auto x = pad_axes_[static_cast<int>(right ? PadAxis::RightX : PadAxis::LeftX)];
    auto y = pad_axes_[static_cast<int>(right ? PadAxis::RightY : PadAxis::LeftY)];
    return dead_zone({x, y});
}

// Stick axes go through pad_stick() so both components share the dead zone: x = 0.1 alone reads 0,
// but with y = 0.9 it still reads about 0.097.
float Input::pad_axis(PadAxis a) const {
    switch (a) {
    case PadAxis::LeftX:
        return pad_stick(false).x;
    case PadAxis::LeftY:
        return pad_stick(false).y;
    case PadAxis::RightX:
        return pad_stick(true).x;
    case PadAxis::RightY:
        return pad_stick(true).y;
    case PadAxis::LeftTrigger:
    case PadAxis::RightTrigger:
        return pad_axes_[static_cast<int>(a)];
    case PadAxis::Count:
        break;
    }
    return 0.0f;
}

// Touches that ended this frame still count and can be read here until the next poll_input(). An
// index is therefore good for one frame only; finger_id is what follows a finger across frames.
Touch Input::touch(int index) const {
    if (index < 0 || index >= touch_count())
        throw Fault("触摸序号超出范围：" + std::to_string(index) + "（共 " + std::to_string(touch_count()) +
                    " 个）");
    return touches_[index].t;
}

float Input::axis(std::string_view name) const {
    auto dead = [](float v) { return std::fabs(v) < 0.001f ? 0.0f : v; };
    if (name == "Horizontal") return dead(horizontal_);
    if (name == "Vertical") return dead(vertical_);
    // Measured from where the mouse stood when the frame began, so several moves in one frame add
    // up: 25 pixels to the right read as 2.5.
    glm::vec2 d = mouse_pos_ - mouse_frame_start_;
    if (name == "Mouse X") return d.x * 0.1f;
    if (name == "Mouse Y") return d.y * 0.1f; // y already grows upward
    // Static, so an unknown name is logged once per run however often it is queried.
    static std::set<std::string, std::less<>> warned;
    if (warned.emplace(name).second) Log::warn("未知的输入轴：" + std::string(name));
    return 0.0f;
}

// Sizes below 1 become 1. The height feeds flip() and both sizes scale touch positions at the
// moment an SDL event arrives, so events already queued keep the positions worked out with the old
// size.
void Input::set_screen_size(int w, int h) {
    screen_w_ = w > 0 ? w : 1;
    screen_h_ = h > 0 ? h : 1;
}

// ---------------------------------------------------------------- feeding

void Input::inject_key(Key k, bool down) {
    queue_.push_back({Event::Type::Key, static_cast<int>(k), down});
}
void Input::inject_mouse_move(glm::vec2 p) {
    queue_.push_back({Event::Type::MouseMove, 0, false, p});
}
void Input::inject_mouse_button(int b, bool down) {
    queue_.push_back({Event::Type::MouseButton, b, down});
}
void Input::inject_mouse_wheel(glm::vec2 d) {
    queue_.push_back({Event::Type::Wheel, 0, false, d});
}
void Input::inject_touch(std::int64_t finger, PointerAction::Kind kind, glm::vec2 p) {
    Event e{Event::Type::Touch, 0, false, p};
    e.finger = finger;
    e.kind = kind;
    queue_.push_back(e);
}
void Input::inject_focus(bool gained) {
    queue_.push_back({Event::Type::Focus, 0, gained});
}

void Input::inject_pad_button(PadButton b, bool down) {
    queue_.push_back({Event::Type::PadButton, static_cast<int>(b), down});
}
// The value travels in pos.x, with no range check here; apply() clamps it.
void Input::inject_pad_axis(PadAxis a, float value) {
    queue_.push_back({Event::Type::PadAxis, static_cast<int>(a), false, {value, 0.0f}});
}
void Input::inject_pad_connection(bool connected) {
    queue_.push_back({Event::Type::PadConnection, 0, connected});
}

namespace {
// Buttons without a counterpart in PadButton give nullopt, and the caller drops the event.
std::optional<PadButton> from_sdl_button(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}
std::optional<PadAxis> from_sdl_axis(int a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}
} // namespace

Input::~Input() {
    // Once SDL has shut the controller subsystem down, the stored handles are no longer valid to
    // close.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (void* h : pad_handles_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(h));
    if (pads_opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Once a window's video is up, pads join it; SDL then reports every pad already plugged in as added.
void Input::open_pads_once() {
    if (pads_opened_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Stays true only if the subsystem starts. On failure it returns to false, so the next poll
    // tries again and the destructor does not quit a subsystem this object never started.
    pads_opened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        pads_opened_ = false;
        Log::warn(std::string("手柄支持不可用：") + SDL_GetError());
        return;
    }
}

void Input::pad_added(int device_index) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
        Log::warn(std::string("手柄无法打开：") + SDL_GetError());
        return;
    }
    // SDL returns the same pointer for a device that is already open, so comparing pointers finds
    // the repeat. Returning here keeps the connection from being counted twice.
    for (void* h : pad_handles_)
        if (h == pad) return; // already open: SDL reports pads present at start-up once more
    pad_handles_.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("手柄已连接：") + (name ? name : "未命名手柄"));
    inject_pad_connection(true);
}

// Only a pad found in the handle list queues a disconnect, which pairs it with the connect queued
// by pad_added(). The loop must end after erase(), which invalidates the iterator.
void Input::pad_removed(int instance_id) {
    for (auto it = pad_handles_.begin(); it != pad_handles_.end(); ++it) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance_id) continue;
        SDL_GameControllerClose(pad);
        pad_handles_.erase(it);
        Log::info("手柄已断开");
        inject_pad_connection(false);
        return;
    }
}

// Translates only: positions are converted to bottom-left pixels here, while state changes wait in
// the queue for apply().
void Input::handle_sdl_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // The same field means two things: a device index when a pad is added, an instance id when
        // one is removed.
        pad_added(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        pad_removed(e.cdevice.which);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = from_sdl_button(e.cbutton.button))
            inject_pad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (auto a = from_sdl_axis(e.caxis.axis)) {
            // SDL's range is -32768..32767, so the far negative end comes out just below -1;
            // apply() clamps it.
            float v = e.caxis.value / 32767.0f;
            // SDL's stick y grows downward; ours grows up like the screen's.
            if (*a == PadAxis::LeftY || *a == PadAxis::RightY) v = -v;
            inject_pad_axis(*a, v);
        }
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is not a new press.
        if (e.key.repeat) return;
        inject_key(from_sdl(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return; // SDL's copy of a touch
        inject_mouse_move(flip(e.motion.x * pixel_scale_.x, e.motion.y * pixel_scale_.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b < 0) return;
        // The move is queued ahead of the button because apply() stamps a click with the current
        // mouse position; otherwise the click would land where the pointer was last seen.
        inject_mouse_move(flip(e.button.x * pixel_scale_.x, e.button.y * pixel_scale_.y));
        inject_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // SDL marks a reversed scroll direction with this flag; negating brings the values back to
        // the normal sense.
        float s = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        inject_mouse_wheel({e.wheel.x * s, e.wheel.y * s});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto kind = e.type == SDL_FINGERDOWN ? PointerAction::Kind::Down
                    : e.type == SDL_FINGERUP ? PointerAction::Kind::Up
                                             : PointerAction::Kind::Move;
        // Mixes the touch device with its finger id, so equal finger ids on two devices can be
        // told apart.
        std::int64_t key = (static_cast<std::int64_t>(e.tfinger.touchId) << 32) ^ e.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window, so they scale by the drawable
        // size and need no pixel_scale_. At 1280x720, (0.5, 0.25) becomes (640, 540).
        inject_touch(key, kind, flip(e.tfinger.x * screen_w_, e.tfinger.y * screen_h_));
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) inject_focus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) inject_focus(true);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        inject_focus(false);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- frame

int Input::free_finger_id() const {
    // With ids 0 and 2 taken, this gives 1. A touch that has ended but is still listed keeps its
    // id occupied, so a new finger in the same frame does not inherit it.
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& t : touches_)
            used |= t.t.finger_id == id;
        if (!used) return id;
    }
}

// Clears what lasts one frame and leaves held state alone. It must run before apply_pending(), or
// the edges just recorded would be lost.
void Input::begin_frame() {
    pressed_.reset();
    released_.reset();
    mouse_pressed_ = {};
    mouse_released_ = {};
    scroll_ = {0.0f, 0.0f};
    mouse_frame_start_ = mouse_pos_;
    pad_pressed_.reset();
    pad_released_.reset();
    actions_.clear();
    // Finished touches stay listed for the frame in which they ended, so that callers can see the
    // final phase; they go at the start of the next one.
    std::erase_if(touches_, [](const TouchState& t) {
        return t.t.phase == TouchPhase::Ended || t.t.phase == TouchPhase::Cancelled;
    });
    for (auto& t : touches_) {
        t.t.phase = TouchPhase::Stationary;
        t.t.delta = {0.0f, 0.0f};
    }
}

// Drops held state without release edges, sending Cancel actions instead so that pointer consumers
// can abandon a drag. The cancels are built from touches_, so they must be pushed before it is
// cleared. A finger still on the glass afterwards is ignored until it sends a new Down.
void Input::clear_held() {
    held_.reset();
    mouse_held_ = {};
    for (auto& t : touches_)
        if (t.t.phase != TouchPhase::Ended && t.t.phase != TouchPhase::Cancelled)
            actions_.push_back({t.t.finger_id, PointerAction::Kind::Cancel, t.t.position});
    actions_.push_back({kMousePointer, PointerAction::Kind::Cancel, mouse_pos_});
    touches_.clear();
    horizontal_ = vertical_ = 0.0f;
    pad_held_.reset();
    pad_axes_ = {};
}

void Input::apply(const Event& e) {
    // Runs before the checks below, so the observer also receives events that end up changing
    // nothing.
    if (observer_) observer_(e);
    switch (e.type) {
    case Event::Type::Key:
        if (e.code <= 0 || e.code >= kKeyCount) return;
        // Edges compare with the old held state, so held_ must be updated last. A repeated down,
        // or an up for a key cleared by focus loss, sets no edge.
        if (e.down && !held_[e.code]) pressed_[e.code] = true;
        if (!e.down && held_[e.code]) released_[e.code] = true;
        held_[e.code] = e.down;
        return;
    case Event::Type::MouseMove:
        // SDL clicks queue a move first, often to the same spot; this keeps such moves out of the
        // action list.
        if (e.pos == mouse_pos_) return;
        mouse_pos_ = e.pos;
        actions_.push_back({kMousePointer, PointerAction::Kind::Move, e.pos});
        return;
    case Event::Type::MouseButton: {
        int b = e.code;
        if (b < 0 || b > 2 || mouse_held_[b] == e.down) return;
        (e.down ? mouse_pressed_ : mouse_released_)[b] = true;
        mouse_held_[b] = e.down;
        actions_.push_back(
            {kMousePointer, e.down ? PointerAction::Kind::Down : PointerAction::Kind::Up, mouse_pos_, b});
        return;
    }
    case Event::Type::Wheel:
        scroll_ += e.pos;
        return;
    case Event::Type::PadButton:
        if (e.code < 0 || e.code >= kPadButtonCount) return;
        if (e.down && !pad_held_[e.code]) pad_pressed_[e.code] = true;
        if (!e.down && pad_held_[e.code]) pad_released_[e.code] = true;
        pad_held_[e.code] = e.down;
        return;
    case Event::Type::PadAxis: {
        if (e.code < 0 || e.code >= kPadAxisCount) return;
        const bool trigger = e.code == static_cast<int>(PadAxis::LeftTrigger) ||
                             e.code == static_cast<int>(PadAxis::RightTrigger);
        // std::clamp would let NaN through, and it would then spread into the stick length;
        // non-finite values read as centred.
        float v = std::isfinite(e.pos.x) ? e.pos.x : 0.0f;
        pad_axes_[e.code] = std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
        return;
    }
    case Event::Type::PadConnection:
        // Floored at 0, so an unmatched disconnect cannot cancel out a later connect.
        pads_connected_ = std::max(0, pads_connected_ + (e.down ? 1 : -1));
        if (pads_connected_ == 0) {
            // The last pad went away: nothing it held stays held, no stick stays pushed.
            pad_held_.reset();
            pad_axes_ = {};
        }
        return;
    case Event::Type::Focus:
        if (!e.down && focus_) clear_held(); // no release edges: nothing was "let go"
        focus_ = e.down;
        return;
    case Event::Type::Touch: {
        // Finished touches are skipped because a device may reuse a finger id within the frame;
        // the new contact then gets its own record.
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const TouchState& t) {
            return t.device == e.finger && t.t.phase != TouchPhase::Ended &&
                   t.t.phase != TouchPhase::Cancelled;
        });
        if (e.kind == PointerAction::Kind::Down) {
            if (it != touches_.end()) return;
            bool any_down = std::any_of(touches_.begin(), touches_.end(), [](const TouchState& t) {
                return t.t.phase != TouchPhase::Ended && t.t.phase != TouchPhase::Cancelled;
            });
            TouchState s;
            s.device = e.finger;
            s.t.finger_id = free_finger_id();
            s.t.position = e.pos;
            s.t.phase = TouchPhase::Began;
            // Only a finger landing while no other is down drives the mouse. With two fingers
            // down, lifting the first does not hand the mouse to the second.
            s.emulated = mobile_ && !any_down;
            touches_.push_back(s);
            actions_.push_back({s.t.finger_id, PointerAction::Kind::Down, e.pos});
            if (s.emulated) {
                mouse_pos_ = e.pos;
                if (!mouse_held_[0]) mouse_pressed_[0] = true;
                mouse_held_[0] = true;
            }
            return;
        }
        if (it == touches_.end()) return;
        Touch& t = it->t;
        // Sums every move of the frame: x going 10, 14, 11 leaves a delta of +1.
        t.delta += e.pos - t.position;
        t.position = e.pos;
        if (e.kind == PointerAction::Kind::Move) {
            // Began survives moves in the same frame, so the first contact is not hidden. An up in
            // that frame does replace it, and a quick tap shows only Ended, though actions_ holds
            // both Down and Up.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            actions_.push_back({t.finger_id, PointerAction::Kind::Move, e.pos});
        } else {
            t.phase = e.kind == PointerAction::Kind::Cancel ? TouchPhase::Cancelled : TouchPhase::Ended;
            actions_.push_back({t.finger_id, e.kind, e.pos});
        }
        if (it->emulated) {
            mouse_pos_ = e.pos; // kept after release: the build ray still reads it
            if (e.kind != PointerAction::Kind::Move) {
                if (mouse_held_[0]) mouse_released_[0] = true;
                mouse_held_[0] = false;
            }
        }
        return;
    }
    }
}

void Input::apply_pending() {
    if (queue_.empty()) return;
    // Takes the whole batch first, so an event injected by the observer lands in the emptied queue
    // and waits for the next call, rather than growing the vector being walked.
    auto q = std::move(queue_);
    queue_.clear();
    for (auto& e : q)
        apply(e);
}

void Input::update_axes() {
    // Keeps a second call in the same frame from advancing the axes twice. The initial all-ones
    // value lets frame 0 through.
    if (axes_frame_ == Time::frame()) return;
    axes_frame_ = Time::frame();
    float dt = Time::real_delta();
    // Moves v towards -1, 0 or 1 at 3 units per second, so full deflection takes a third of a
    // second. With dt = 0.1, 0 goes to 0.3; from 0.8 with the opposite key held, it drops to 0 and
    // ends at -0.3. Holding both directions gives target 0 and lets v decay; min and max stop it
    // from overshooting.
    auto step = [&](float& v, bool pos, bool neg) {
        float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        if (target != 0.0f) {
            if (v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f; // snap through 0 on reversal
            v = target > v ? std::min(target, v + 3.0f * dt) : std::max(target, v - 3.0f * dt);
        } else if (v > 0.0f) {
            v = std::max(0.0f, v - 3.0f * dt);
        } else if (v < 0.0f) {
            v = std::min(0.0f, v + 3.0f * dt);
        }
    };
    step(horizontal_, key_held(Key::Right) || key_held(Key::D), key_held(Key::Left) || key_held(Key::A));
    step(vertical_, key_held(Key::Up) || key_held(Key::W), key_held(Key::Down) || key_held(Key::S));
}

void Input::poll_input() {
    open_pads_once();
    begin_frame();
    apply_pending();
}

// Events are applied first so that the axes step with the newest key state. begin_frame() is not
// called here, so edges and actions from poll_input() remain.
void Input::dispatch_ui() {
    apply_pending();
    update_axes();
}

} // namespace 平台
