/*
 * Runs the UI step: it places canvases and their children, lists what to draw and sends pointer
 * actions to handlers. layout() works down each root canvas; collect_draw_list and hit_test then
 * walk the same trees layer by layer, so that drawing goes bottom to top and hits top to bottom.
 * Stamps of the placement, structure and UI state let an unchanged screen reuse the last layout
 * and list. For input, press picks the targets, move and flush_drag feed the drag, and release
 * ends it, all through the per-pointer state in pointers_.
 */
#include "平台/ui/UiSystem.h"

#include <algorithm>

#include "平台/ChangeStamp.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/LayoutGroup.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"

namespace 平台 {

UiSystem& UiSystem::get() {
    Input::get(); // the UI step reads Input from its first frame, so Input takes part in that frame too
    Engine& e = Engine::get();
    if (auto* m = e.module<UiSystem>()) return *m;
    auto m = std::make_shared<UiSystem>();
    UiSystem* raw = m.get();
    e.add_module(std::move(m), ModuleOrder::Ui);
    return *raw;
}

// ---------------------------------------------------------------- groups

float UiSystem::group_alpha(const Object& o) {
    // Factors multiply up the tree: a group at 0.5 inside another at 0.5 gives 0.25.
    float a = 1.0f;
    for (const Object* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<CanvasGroup>())
            if (g->enabled()) a *= g->alpha();
    return a;
}

// One enabled group that refuses is enough, on the object or on any ancestor; a group below cannot
// switch it back on.
bool UiSystem::group_interactable(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<CanvasGroup>())
            if (g->enabled() && !g->interactable()) return false;
    return true;
}

bool UiSystem::group_blocks_pointer(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<CanvasGroup>())
            if (g->enabled() && !g->blocks_pointer()) return false;
    return true;
}

// ---------------------------------------------------------------- layout

namespace {
// Any Canvas on an ancestor counts here, even a disabled one.
bool nested(const Canvas& c) {
    for (const Object* p = c.object().parent(); p; p = p->parent())
        if (p->get_component<Canvas>()) return true;
    return false;
}
// A layer of its own: a root canvas, or a nested one that overrides the sorting.
bool is_layer(const Canvas& c) {
    return c.enabled() && (c.override_sorting() || !nested(c));
}
bool starts_layer(const Object& o) {
    for (auto* c : o.get_components<Canvas>())
        if (c->enabled() && c->override_sorting()) return true;
    return false;
}
} // namespace

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto* c : Canvas::live())
        if (is_layer(*c)) out.push_back(c);
    // Stable, so canvases of equal order keep the order of Canvas::live().
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order() < b->sort_order(); });
    return out;
}

namespace {
// A nested layer covers the screen at the scale its parents give it.
void place_nested_layer(Object& o, float w, float h) {
    auto& r = RectTransform::of(o);
    // On an 800 × 600 screen at parent scale 2 the size becomes 400 × 300 units, which covers the
    // screen again once scaled.
    float s = o.parent() ? o.parent()->lossy_scale().y : 1.0f;
    // A zero, negative or NaN scale would spoil the divisions below, so 1 stands in.
    if (!(s > 1e-6f)) s = 1.0f;
    if (r.anchor_min() != glm::vec2(0.5f) || r.anchor_max() != glm::vec2(0.5f))
        r.set_anchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (r.pivot() != glm::vec2(0.5f)) r.set_pivot(glm::vec2(0.5f));
    if (r.size_delta() != glm::vec2(w / s, h / s)) r.set_size_delta({w / s, h / s});
    if (r.world_position() != glm::vec2(w * 0.5f, h * 0.5f)) r.set_world_position({w * 0.5f, h * 0.5f});
}

// The order matters: the node's own rectangle first, then its layout groups, then the children,
// who thus see the places the groups gave them, and last the scroll views.
void layout_node(Object& o, float w, float h) {
    if (starts_layer(o) && o.parent()) place_nested_layer(o, w, h);
    if (auto* r = o.get_component<RectTransform>()) r->sync();
    for (auto* g : o.get_components<LayoutGroup>())
        if (g->enabled()) g->arrange();
    for (auto& ch : o.children())
        if (ch->active_self() && !ch->marked_for_destruction()) layout_node(*ch, w, h);
    // A scroll view places its content once the content has its size.
    for (auto* s : o.get_components<ScrollRect>())
        if (s->enabled()) s->apply();
}

// Visits the visible subtree depth first with the clip rectangle in force at each object (none
// outside every mask); a mask narrows it for its object's descendants.
struct Clip {
    bool on = false;
    UiRect rect;
};
// A nested layer is left to its own walk.
template <class F> void walk(Object& o, const Clip& clip, F&& f, bool layer_root = true) {
    // layer_root is true only for the object the walk starts at, so a layer does not stop at
    // itself.
    if (!layer_root && starts_layer(o)) return;
    // The masked object itself is visited with the outer clip; its own mask applies only from its
    // children down.
    f(o, clip);
    Clip inner = clip;
    if (auto* m = o.get_component<RectMask>(); m && m->enabled())
        if (auto* r = o.get_component<RectTransform>()) {
            UiRect own = r->world_rect();
            inner.rect = clip.on ? intersect(clip.rect, own) : own;
            inner.on = true;
        }
    for (auto& ch : o.children())
        if (ch->active_self() && !ch->marked_for_destruction()) walk(*ch, inner, f, false);
}
// Rectangles that merely touch the clip's edge are not outside; an empty clip hides everything.
bool outside(const UiRect& r, const Clip& clip) {
    if (!clip.on) return false;
    return is_empty(clip.rect) || r.max.x < clip.rect.min.x || r.min.x > clip.rect.max.x ||
           r.max.y < clip.rect.min.y || r.min.y > clip.rect.max.y;
}
} // namespace

// The key of both caches. Whatever changes the layout or the list has to change one of these
// values, or the old result is used again.
UiSystem::Inputs UiSystem::inputs() {
    Input& in = Input::get();
    return {Object::placement_stamp(), ChangeStamp::structure, ChangeStamp::ui, in.screen_width(),
            in.screen_height()};
}

void UiSystem::layout() {
    // Nothing the layout reads has changed since a pass: it would place everything where it is.
    // The stamps are taken before the pass, so a pass that moved something runs once more, until
    // one changes nothing (a group sized by its children settles over two).
    const Inputs before = inputs();
    if (layout_inputs_ == before) return;
    layout_inputs_ = before;
    Input& in = Input::get();
    float w = static_cast<float>(in.screen_width()), h = static_cast<float>(in.screen_height());
    for (Canvas* c : canvases()) {
        Object& o = c->object();
        if (nested(*c)) continue; // laid out with its parents
        float s = c->scale_factor_for(w, h);
        auto& r = RectTransform::of(o);
        if (o.local_scale() != Vec3(s, s, 1.0f)) o.set_local_scale({s, s, 1.0f});
        if (o.local_rotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f))
            o.set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (r.pivot() != glm::vec2(0.5f)) r.set_pivot(glm::vec2(0.5f));
        r.set_size_delta({w / s, h / s});
        r.set_anchored_position({w * 0.5f, h * 0.5f});
        layout_node(o, w, h);
    }
}

void UiSystem::present() {
    layout();
    // Lets collect_draw_list skip its layout while this frame is being presented.
    laid_out_frame_ = Time::frame();
}

void UiSystem::scene_unloaded() {
    // Held presses end here without further calls: a later move or release finds no state and
    // returns.
    pointers_.clear();
    layout_inputs_.reset();
    list_inputs_.reset();
    // The stored items hold raw Object pointers, which must not outlive the scene's objects.
    list_.clear();
}

// ---------------------------------------------------------------- drawing and hits

void UiSystem::collect_draw_list(std::vector<UiDrawItem>& out) {
    out.clear();
    // The window draws in the same present step right after this module laid out: nothing can
    // have moved since, so the layout is not run twice a frame.
    if (!(Engine::get().presenting() && laid_out_frame_ == Time::frame())) layout();
    // A screen that stands still (a paused game, a menu) gives the same list every frame.
    const Inputs now = inputs();
    if (list_inputs_ == now) {
        out = list_;
        return;
    }
    collect_fresh(out);
    list_ = out;
    list_inputs_ = now;
}

void UiSystem::collect_fresh(std::vector<UiDrawItem>& out) const {
    auto cs = canvases();
    Input& in = Input::get();
    for (std::size_t ci = 0; ci < cs.size(); ++ci) {
        Canvas* c = cs[ci];
        // A nested layer's scale comes from its parents; a root's from the screen size.
        float scale = nested(*c) ? c->object().lossy_scale().y
                                 : c->scale_factor_for(static_cast<float>(in.screen_width()),
                                                       static_cast<float>(in.screen_height()));
        walk(c->object(), Clip{}, [&](Object& o, const Clip& clip) {
            auto* r = o.get_component<RectTransform>();
            if (!r) return;
            if (!o.get_component<Graphic>()) return; // nothing to draw here (most layout nodes)
            UiRect rect = r->world_rect();
            if (outside(rect, clip)) return;
            // Negative means not yet worked out; the walk up the ancestors happens once per object
            // and only if it has an enabled graphic.
            float ga = -1.0f;
            for (auto& comp : o.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled()) continue;
                if (ga < 0.0f) ga = group_alpha(o);
                UiDrawItem item;
                item.object = &o;
                item.canvas_index = static_cast<int>(ci);
                item.canvas_sort = c->sort_order();
                item.canvas_scale = scale;
                item.rect = rect;
                item.clipped = clip.on;
                item.clip = clip.rect;
                // Clamped before the group alpha applies: an alpha of 2 under a group at 0.5 gives
                // 0.5, not 1.
                glm::vec4 col = glm::clamp(g->color(), glm::vec4(0.0f), glm::vec4(1.0f));
                col.a *= ga;
                item.color = col;
                if (auto* img = dynamic_cast<Image*>(g)) {
                    item.kind = UiDrawItem::Kind::Image;
                    item.sprite = img->sprite();
                    item.image_type = img->type();
                    item.fill_method = img->fill_method();
                    item.fill_origin = img->fill_origin();
                    item.fill_clockwise = img->fill_clockwise();
                    item.fill_amount = img->fill_amount();
                } else if (auto* t = dynamic_cast<Text*>(g)) {
                    item.kind = UiDrawItem::Kind::Text;
                    item.runs = t->runs();
                    for (auto& run : item.runs) {
                        // Tagged runs already carry the text's own alpha from parse_rich, so only
                        // the group's factor is added here.
                        run.color = glm::clamp(run.color, glm::vec4(0.0f), glm::vec4(1.0f));
                        run.color.a *= ga;
                    }
                    item.font_size = t->font_size() * o.lossy_scale().y; // the canvas scale is in the chain
                    item.align = t->align();
                    item.wrap = t->wrap();
                    item.line_spacing = t->line_spacing();
                } else {
                    continue;
                }
                out.push_back(std::move(item));
            }
        });
    }
}

std::vector<UiHit> UiSystem::hit_test(glm::vec2 p) {
    // Brings rectangles up to date, so hits match the current state rather than the last drawn
    // frame.
    layout();
    std::vector<UiHit> hits;
    auto cs = canvases();
    // Both the canvases and the hits inside each are reversed, since what is drawn last lies on
    // top; the front of the result is the topmost object.
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        std::vector<UiHit> in_canvas;
        walk((*it)->object(), Clip{}, [&](Object& o, const Clip& clip) {
            auto* r = o.get_component<RectTransform>();
            if (!r) return;
            if (clip.on && !clip.rect.contains(p)) return; // masked away: not there to be hit
            if (!o.get_component<Graphic>()) return;
            for (auto& comp : o.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled() || !g->pointer_target()) continue;
                if (!r->world_rect().contains(p) || !group_blocks_pointer(o)) continue;
                in_canvas.push_back({g, &o});
                // One hit per object, however many of its graphics contain the point.
                break;
            }
        });
        hits.insert(hits.end(), in_canvas.rbegin(), in_canvas.rend());
    }
    return hits;
}

bool UiSystem::pointer_over_ui() {
    Input& in = Input::get();
    if (in.mobile_platform()) return in.touch_count() > 0 && !hit_test(in.touch(0).position).empty();
    return !hit_test(in.mouse_position()).empty();
}

// ---------------------------------------------------------------- pointer dispatch

namespace {
// Climbs from the object to the nearest enabled component that implements I, so a press on a
// button's label reaches the button. A disabled handler is passed over and the search goes on
// upwards.
template <class I> Component* find_handler(Object* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->enabled()) return c.get();
    return nullptr;
}
// Asked again before each call, because an earlier handler may have disabled or destroyed the
// target.
bool usable(const Handle<Component>& h) {
    return h && h->is_active_and_enabled();
}
} // namespace

PointerEvent UiSystem::make_event(const PointerState& s, int id, glm::vec2 delta) const {
    PointerEvent e;
    e.pointer_id = id;
    e.button = s.button;
    e.position = s.pos;
    e.delta = delta;
    e.press_position = s.press_pos;
    e.pressed = s.pressed.get();
    return e;
}

// Targets are fixed at the press and may be three different objects: in a scroll view, a button
// can take the click while the view takes the drag. A press on empty space is stored too, with no
// targets, so its moves and release call nothing.
void UiSystem::press(int id, glm::vec2 p, int button) {
    PointerState s;
    s.down = true;
    s.button = button;
    s.press_pos = s.pos = s.last_drag_pos = p;
    auto hits = hit_test(p);
    if (!hits.empty()) {
        Object* top = hits.front().object;
        s.pressed = Handle<Object>(top);
        s.down_target = Handle<Component>(find_handler<PointerDownHandler>(top));
        s.click_target = Handle<Component>(find_handler<ClickHandler>(top));
        s.drag_target = Handle<Component>(find_handler<DragHandler>(top));
    }
    pointers_[id] = s;
    auto& st = pointers_[id];
    if (usable(st.down_target)) {
        auto* c = st.down_target.get();
        Engine::guarded(c, "按下", [&] {
            dynamic_cast<PointerDownHandler*>(c)->on_pointer_down(make_event(st, id, {}));
        });
    }
}

// Joins the moves of a step into one call: from 100 through 104 to 110 gives one on_drag with a
// delta of 10.
void UiSystem::flush_drag(PointerState& s, int id) {
    if (!s.dragging || !s.drag_pending) return;
    s.drag_pending = false;
    glm::vec2 d = s.pos - s.last_drag_pos;
    // Advanced even when the target is unusable, so movement during that time is not delivered
    // later as a jump.
    s.last_drag_pos = s.pos;
    if (!usable(s.drag_target)) return;
    auto* c = s.drag_target.get();
    Engine::guarded(c, "拖动", [&] { dynamic_cast<DragHandler*>(c)->on_drag(make_event(s, id, d)); });
}

void UiSystem::move(int id, glm::vec2 p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    PointerState& s = it->second;
    s.pos = p;
    if (!s.dragging && s.drag_target && glm::distance(p, s.press_pos) >= kDragThreshold) {
        s.dragging = true;
        // The first on_drag delta is measured from the press, so the distance spent reaching the
        // threshold is not lost.
        s.last_drag_pos = s.press_pos;
        // A drag is not a click, unless one object handles both.
        if (!s.click_target || s.drag_target->object_ptr() != s.click_target->object_ptr())
            s.click_target.reset();
        if (usable(s.drag_target)) {
            auto* c = s.drag_target.get();
            Engine::guarded(c, "开始拖动", [&] {
                dynamic_cast<DragHandler*>(c)->on_begin_drag(make_event(s, id, p - s.press_pos));
            });
        }
    }
    if (s.dragging) s.drag_pending = true;
}

// Calls come in a set order: last drag, pointer up, click, end of drag. A cancelled pointer still
// gets the others but no click, and its given position is ignored.
void UiSystem::release(int id, glm::vec2 p, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased first, so handlers run with the pointer already gone from pointers_ and
    // cannot invalidate the state in use.
    PointerState s = it->second;
    pointers_.erase(it);
    if (!s.down) return;
    if (!cancelled) {
        s.pos = p;
        if (s.dragging && p != s.last_drag_pos) s.drag_pending = true;
    }
    flush_drag(s, id);
    if (usable(s.down_target)) {
        auto* c = s.down_target.get();
        Engine::guarded(c, "抬起",
                        [&] { dynamic_cast<PointerDownHandler*>(c)->on_pointer_up(make_event(s, id, {})); });
    }
    if (!cancelled && usable(s.click_target)) {
        // Tested afresh, because the handlers above may have changed the screen. The click counts
        // only if the topmost object now leads to the same handler; press and release may fall on
        // different children of one button.
        auto hits = hit_test(p);
        Component* now = hits.empty() ? nullptr : find_handler<ClickHandler>(hits.front().object);
        if (now == s.click_target.get())
            Engine::guarded(now, "点击", [&] {
                dynamic_cast<ClickHandler*>(now)->on_pointer_click(make_event(s, id, {}));
            });
    }
    if (s.dragging && usable(s.drag_target)) {
        auto* c = s.drag_target.get();
        Engine::guarded(c, "结束拖动",
                        [&] { dynamic_cast<DragHandler*>(c)->on_end_drag(make_event(s, id, {})); });
    }
}

void UiSystem::dispatch_ui() {
    Input& in = Input::get();
    in.apply_pending();
    bool mobile = in.mobile_platform();
    for (const PointerAction& a : in.pointer_actions()) {
        if (a.pointer_id == Input::kMousePointer) {
            if (mobile) continue; // touches are the pointers there; the mouse only mirrors the first
            // Of the mouse buttons only 0 drives the UI; moves and cancels pass whatever their
            // button.
            if (a.kind != PointerAction::Kind::Move && a.kind != PointerAction::Kind::Cancel && a.button != 0)
                continue;
        }
        switch (a.kind) {
        case PointerAction::Kind::Down:
            press(a.pointer_id, a.position, a.button);
            break;
        case PointerAction::Kind::Move:
            move(a.pointer_id, a.position);
            break;
        case PointerAction::Kind::Up:
            release(a.pointer_id, a.position, false);
            break;
        case PointerAction::Kind::Cancel:
            release(a.pointer_id, a.position, true);
            break;
        }
    }
    // After all actions, so each held pointer gets at most one on_drag here; a pointer released
    // above has already had its last.
    for (auto& [id, s] : pointers_)
        flush_drag(s, id);
    if (!mobile && in.mouse_scroll() != glm::vec2(0.0f)) wheel(in.mouse_position(), in.mouse_scroll());
}

void UiSystem::wheel(glm::vec2 p, glm::vec2 notches) {
    auto hits = hit_test(p);
    if (hits.empty()) return;
    // The nearest wheel handler at or above the topmost hit takes all the notches, so an inner
    // scroll view does not pass them to an outer one.
    Component* c = find_handler<WheelHandler>(hits.front().object);
    if (!c || !c->is_active_and_enabled()) return;
    Engine::guarded(c, "滚轮", [&] { dynamic_cast<WheelHandler*>(c)->on_wheel(notches); });
}

} // namespace 平台
