#include "平台/ui/Button.h"

#include <algorithm>

#include "平台/Engine.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/ui/Image.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

namespace {

// Which button the pointer is over and which one it went down on, worked out once per frame for
// every button. The hit test runs when the pointer moves, presses or lets go (a click that opens a
// panel is seen the same frame), and every few frames besides, for a panel that a key opens under
// a still mouse: most frames cost no walk of the UI at all.
struct PointerOver {
    std::uint64_t frame = ~std::uint64_t{0};
    std::uint64_t tested_frame = 0;
    glm::vec2 tested_at{-1e9f};
    bool tested_there = false;
    std::uint64_t over = 0;       // id of the button the topmost hit belongs to
    std::uint64_t pressed_on = 0; // id of the button under the pointer when it went down
    bool held = false;
};
constexpr std::uint64_t kRetestFrames = 15;

PointerOver& pointer_over() {
    static PointerOver p;
    return p;
}

// The button a click on this element would reach: the first enabled click handler upward, as the
// UI dispatches it.
Button* button_of(Object* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<ClickHandler*>(c.get()) && c->enabled()) return dynamic_cast<Button*>(c.get());
    return nullptr;
}

const PointerOver& refresh_pointer_over() {
    PointerOver& p = pointer_over();
    const std::uint64_t frame = Time::frame();
    if (p.frame == frame) return p;
    // A frame number that went back is a new engine (tests reset it): nothing known holds.
    const bool restarted = frame < p.frame && p.frame != ~std::uint64_t{0};
    p.frame = frame;
    Input& in = Input::get();
    // On touch there is no hover: only a finger on the screen is over anything.
    const bool there = !in.mobile_platform() || in.touch_count() > 0;
    const glm::vec2 at = in.mouse_position();
    const bool due = restarted || frame < p.tested_frame || frame - p.tested_frame >= kRetestFrames;
    if (due || at != p.tested_at || there != p.tested_there || in.mouse_pressed(0) || in.mouse_released(0)) {
        p.tested_frame = frame;
        p.tested_at = at;
        p.tested_there = there;
        p.over = 0;
        if (there) {
            auto hits = UiSystem::get().hit_test(at);
            if (!hits.empty())
                if (auto* b = button_of(hits.front().object)) p.over = b->id();
        }
    }
    if (restarted) p.pressed_on = 0;
    if (in.mouse_pressed(0)) p.pressed_on = p.over;
    p.held = in.mouse_held(0);
    if (!p.held) p.pressed_on = 0;
    return p;
}

Graphic* target_graphic(Object& o) {
    if (auto* img = o.get_component<Image>()) return img;
    return nullptr;
}

} // namespace

bool Button::accepts_pointer() const {
    return interactable_ && UiSystem::group_interactable(object());
}

void Button::click() {
    auto snapshot = handlers_;
    for (auto& h : snapshot)
        if (h.run) Engine::guarded(this, "点击", [&] { h.run(); });
}

void Button::on_pointer_click(const PointerEvent&) {
    if (accepts_pointer()) click();
}

glm::vec4 Button::look_color(glm::vec4 own, Look look) {
    glm::vec3 c(own);
    switch (look) {
    case Look::Normal:
        return own;
    case Look::Hover: {
        const float light = std::max({c.r, c.g, c.b});
        c = light > 0.9f ? c * 0.88f : c + (glm::vec3(1.0f) - c) * 0.22f;
        break;
    }
    case Look::Pressed:
        c *= 0.7f;
        break;
    }
    return {c, own.a};
}

void Button::on_after_frame() {
    if (!looks_) {
        if (look_ != Look::Normal) show(Look::Normal);
        return;
    }
    const PointerOver& p = refresh_pointer_over();
    // Most buttons are not under the pointer and show their own colour already: nothing to do.
    if (p.over != id() && look_ == Look::Normal) return;
    Look look = Look::Normal;
    if (p.over == id() && accepts_pointer())
        look = p.held && p.pressed_on == id() ? Look::Pressed : Look::Hover;
    show(look);
}

void Button::on_disable() {
    // A hidden button comes back in its own colour, not lit by a pointer that has long gone.
    show(Look::Normal);
}

void Button::show(Look look) {
    look_ = look;
    Graphic* g = alive() && object_ptr() ? target_graphic(object()) : nullptr;
    if (!g) return;
    const glm::vec4 now = g->color();
    if (!shown_) {
        own_color_ = now;
    } else if (now != shown_color_) {
        // The game set a colour since: that is the own colour now. A change of alpha alone (a fade)
        // keeps the own colour's hue, so the look is not applied on top of itself.
        if (glm::vec3(now) == glm::vec3(shown_color_))
            own_color_.a = now.a;
        else
            own_color_ = now;
    }
    const glm::vec4 want = look_color(own_color_, look);
    if (want != now) g->set_color(want);
    shown_ = true;
    shown_color_ = want;
}

} // namespace 平台
