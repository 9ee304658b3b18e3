/*
 * Gives entities their ids and live count, and runs the scene tree: naming, activation,
 * reparenting, placement and component attachment. A parent owns its children through shared
 * pointers, while a child points back with a raw pointer. Only local placement is stored; world
 * values are worked out on request by walking the parent chain. Placement changes end in
 * touch_placement, which draws from one shared counter so that a caller can compare stamps instead
 * of transforms. Changes to name, tag, activity or parent are written to the object first and then
 * reported to the Engine.
 */
#include "平台/Object.h"
#include "平台/ChangeStamp.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "平台/Component.h"
#include "平台/Engine.h"

namespace 平台 {
namespace {
std::atomic<std::uint64_t> g_next_id{1};
std::atomic<std::size_t> g_live{0};
std::uint64_t g_placement_counter = 1;
std::uint64_t g_world_placement_stamp = 1;
} // namespace

Entity::Entity() : id_(g_next_id.fetch_add(1)) {
    ++g_live;
}
// A copy is a new entity: it takes its own id and starts with no shared owner of its own, so
// neither identity nor ownership carries over from the source.
Entity::Entity(const Entity&) : std::enable_shared_from_this<Entity>(), id_(g_next_id.fetch_add(1)) {
    ++g_live;
}
Entity::~Entity() {
    --g_live;
}
std::size_t Entity::live_count() {
    return g_live.load();
}

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() {
    // Only a template (or an object never destroyed) still holds components here: whoever else holds one
    // must not reach this object any more, and its callbacks must not keep other components alive.
    for (auto& c : components_) {
        c->release_references();
        c->object_ = nullptr;
    }
}

void Object::release_components(std::vector<std::shared_ptr<Entity>>& keep) {
    auto self = shared_from_this();
    for (auto& c : components_) {
        c->owner_keep_ = self;
        c->release_references();
        keep.push_back(c);
    }
    // Each component now holds this object through owner_keep_, so keeping them in components_ as
    // well would form an ownership cycle. The local self keeps the object alive through these
    // steps.
    components_.clear();
    components_changed();
    note_structure_change();
    keep.push_back(std::move(self));
}

void Object::check_alive(const char* what) const {
    if (destroyed_) throw Fault(std::string("对象已被销毁，无法") + what + "：" + name_);
}

void Object::set_name(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    // The engine is called once name_ already holds the new value, so the old one has to be passed
    // along. Templates and destroyed objects change without notice.
    if (!template_ && !destroyed_) Engine::get().on_renamed(this, old);
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (!template_ && !destroyed_) Engine::get().on_retagged(this, old);
}

bool Object::active_in_hierarchy() const {
    if (template_ || destroyed_) return false;
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::set_active(bool active) {
    check_alive("显示或隐藏");
    if (active_ == active) return;
    // Read before the flag changes, because the engine needs the earlier effective state. Under an
    // inactive parent it is false both before and after.
    bool was = active_in_hierarchy();
    active_ = active;
    note_structure_change();
    if (!template_) Engine::get().on_active_changed(this, was);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

Object* Object::child(std::size_t index) const {
    if (destroyed_ || index >= children_.size()) return nullptr;
    return children_[index].get();
}

std::size_t Object::sibling_index() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

bool Object::is_descendant_of(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void Object::set_parent(Object* parent, bool keep_world) {
    check_alive("改变父级");
    if (parent == parent_) return;
    // A cycle would make every walk up parent_ endless.
    if (parent == this || (parent && parent->is_descendant_of(this)))
        throw Fault("不能把对象放到自己的子级下：" + name_);
    if (parent && parent->template_ != template_) throw Fault("模板和场景对象不能互为父子：" + name_);
    note_structure_change();
    // World values depend on the parent chain, so they must be read before parent_ changes.
    Vec3 world_pos = position();
    Quat world_rot = rotation();
    Vec3 world_scale = lossy_scale();
    bool was = active_in_hierarchy();

    // Erasing the entry in the old parent's list may drop the last owner; self keeps the object
    // alive until the new owner has it.
    std::shared_ptr<Object> self = std::static_pointer_cast<Object>(shared_from_this());
    Engine& e = Engine::get();
    if (parent_) {
        auto& sib = parent_->children_;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == this) {
                sib.erase(it);
                break;
            }
    } else if (!template_) {
        e.root_changed(this, false);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(self);
    } else if (!template_) {
        e.root_changed(this, true);
    }
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1.0f);
        // An axis where the new parent's scale is zero keeps the world scale as its local scale.
        // Otherwise world 6 under parent 2 gives local 3.
        auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
        local_scale_ = Vec3(safe(world_scale.x, ps.x), safe(world_scale.y, ps.y), safe(world_scale.z, ps.z));
    }
    // Needed even when the local values came out equal and the setters returned early. With an own
    // version of 12, moving from a parent at 9 to one at 5 would leave the maximum at 12 and hide
    // the move.
    touch_placement();
    if (!template_) e.on_active_changed(this, was);
}

// An empty path returns this object, and so "a/" finds the same child as "a". The search doesn't
// backtrack: if the first "a" has no "b", "a/b" gives null even when a later "a" has one.
Object* Object::find_child(std::string_view path) const {
    check_alive("查找子对象");
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == seg) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

void Object::touch_placement() {
    placement_version_ = ++g_placement_counter;
    // A move of a UI object raises only the general counter; the world stamp keeps the version of
    // the last other object that moved.
    if (!screen_placed_) g_world_placement_stamp = placement_version_;
}

std::uint64_t Object::placement_stamp() {
    return g_placement_counter;
}

std::uint64_t Object::world_placement_stamp() {
    return g_world_placement_stamp;
}

bool Object::under_screen_placement() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->screen_placed_) return true;
    return false;
}

// The largest version on the chain is enough because the counter is global and rising: with own
// version 3 and parent 9 the result is 9, and the parent's next move exceeds both.
std::uint64_t Object::placement_version() const {
    std::uint64_t v = 0;
    for (const Object* o = this; o; o = o->parent_)
        v = v > o->placement_version_ ? v : o->placement_version_;
    return v;
}

void Object::set_local_position(Vec3 p) {
    check_alive("设置位置");
    if (p == local_position_) return;
    local_position_ = p;
    touch_placement();
}
void Object::set_local_rotation(Quat q) {
    check_alive("设置旋转");
    // Normalised before comparing, so a scaled form of the stored rotation isn't taken for a
    // change.
    q = glm::normalize(q);
    if (q == local_rotation_) return;
    local_rotation_ = q;
    touch_placement();
}
void Object::set_local_scale(Vec3 s) {
    check_alive("设置缩放");
    if (s == local_scale_) return;
    local_scale_ = s;
    touch_placement();
}

// Scale applies first, then rotation, then translation: unrotated, x = 1 with scale 2 and position
// 3 lands at 5.
Mat4 Object::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    m = glm::scale(m, local_scale_);
    return m;
}

Mat4 Object::world_matrix() const {
    check_alive("读取位置");
    Mat4 m = local_matrix();
    for (const Object* o = parent_; o; o = o->parent_)
        m = o->local_matrix() * m;
    return m;
}

Vec3 Object::position() const {
    check_alive("读取位置");
    if (!parent_) return local_position_;
    // The object's own rotation and scale don't move its origin, so only the parent's matrix
    // applies; w = 1 lets its translation count.
    return Vec3(parent_->world_matrix() * Vec4(local_position_, 1.0f));
}

void Object::set_position(Vec3 p) {
    check_alive("设置位置");
    // Takes the world point into the parent's space: with an unrotated parent at x = 10 and scale
    // 2, world 14 becomes local 2.
    if (parent_) p = Vec3(glm::inverse(parent_->world_matrix()) * Vec4(p, 1.0f));
    if (p == local_position_) return;
    local_position_ = p;
    touch_placement();
}

Quat Object::rotation() const {
    check_alive("读取旋转");
    Quat q = local_rotation_;
    for (const Object* o = parent_; o; o = o->parent_)
        q = o->local_rotation_ * q;
    return q;
}

void Object::set_rotation(Quat q) {
    check_alive("设置旋转");
    q = glm::normalize(q);
    if (parent_) q = glm::normalize(glm::inverse(parent_->rotation()) * q);
    if (q == local_rotation_) return;
    local_rotation_ = q;
    touch_placement();
}

Vec3 Object::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const Object* o = parent_; o; o = o->parent_)
        s *= o->local_scale_;
    return s;
}

Vec3 Object::forward() const {
    return rotation() * Vec3(0.0f, 0.0f, 1.0f);
}
Vec3 Object::right() const {
    return rotation() * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 Object::up() const {
    return rotation() * Vec3(0.0f, 1.0f, 0.0f);
}

void Object::attach(std::shared_ptr<Component> component) {
    check_alive("添加组件");
    Component* c = component.get();
    c->object_ = this;
    if (c->is_screen_placement()) screen_placed_ = true;
    components_.push_back(std::move(component));
    // Must come before on_attached: a cached "none" for this type would otherwise hide the new
    // component from lookups made during that call.
    components_changed();
    note_structure_change();
    Engine::get().on_attached(c);
}

} // namespace 平台
