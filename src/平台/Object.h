#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "平台/Handle.h"

namespace 平台 {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

class Component;

// A scene object: name, tag, layer, active flag, a place in the hierarchy and a placement
// (local position, rotation and scale relative to its parent). Created only through the Engine.
class Object final : public Entity {
  public:
    Object(std::string name);
    ~Object() override;

    // --- identity ---
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    bool is_template() const { return template_; }
    bool marked_for_destruction() const { return marked_; }
    bool persistent() const { return persistent_; }
    int scene_serial() const { return scene_serial_; }

    // --- active state ---
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    Object* root();
    std::size_t child_count() const { return children_.size(); }
    // None when out of range.
    Object* child(std::size_t index) const;
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    std::size_t sibling_index() const;
    // Keeps the world placement by default; nullptr makes it a top-level object.
    void set_parent(Object* parent, bool keep_world = true);
    // "a/b/c": each segment a direct child by exact name, first in sibling order, inactive ones included.
    Object* find_child(std::string_view path) const;
    bool is_descendant_of(const Object* ancestor) const;

    // --- placement ---
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s);

    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    // Product of the scales up the chain (exact for unrotated parents).
    Vec3 lossy_scale() const;
    Mat4 local_matrix() const;
    Mat4 world_matrix() const;
    Vec3 forward() const; // rotation · (0, 0, 1)
    Vec3 right() const;   // rotation · (1, 0, 0)
    Vec3 up() const;      // rotation · (0, 1, 0)
    // Bumped whenever this object's or an ancestor's placement changed; writing the placement it
    // already has changes nothing, so a still scene keeps its versions (and the stamp below).
    std::uint64_t placement_version() const;
    // The newest placement version of any object: while it stays the same, nothing has moved.
    static std::uint64_t placement_stamp();
    // The same, left out the moves of objects that carry a UI rectangle (a sliding line of text):
    // while it stays the same, nothing outside the UI has moved, so no 3D placement changed except
    // below such an object (see under_screen_placement).
    static std::uint64_t world_placement_stamp();
    // This object or an ancestor carries a UI rectangle.
    bool under_screen_placement() const;

    // --- components ---
    template <class T> T* get_component() const {
        if (destroyed_) throw Fault("对象已被销毁，无法查找组件：" + name_);
        return first_of<T>();
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        if (!first_of<T>()) return out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // On this object and its active descendants (this object included whatever its state),
    // depth-first, sibling order, component order.
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect<T>(out, include_inactive, true);
        return out;
    }
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        auto all = get_components_in_children<T>(include_inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T> T* get_component_in_parent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    // Creation hook runs at once if the object is active in the hierarchy (outside scene building).
    template <class T, class... Args> T* add_component(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    void attach(std::shared_ptr<Component> component);

  private:
    friend class Engine;
    template <class T> void collect(std::vector<T*>& out, bool include_inactive, bool is_root) const {
        if (!is_root && !include_inactive && !active_) return;
        if (first_of<T>())
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            ch->collect<T>(out, include_inactive, false);
    }
    // The UI passes ask every object for a handful of types every frame, and a dynamic_cast over
    // each component (string compares of type names) was about a third of an idle frame. The
    // first match per type, or none, is kept until the components change.
    struct TypeLookup {
        const std::type_info* type;
        void* first; // the T* itself, so a class with several bases comes back unadjusted
    };
    static constexpr std::size_t kMaxLookups = 24;
    template <class T> T* first_of() const {
        const std::type_info* key = &typeid(T);
        for (const TypeLookup& l : lookups_)
            if (l.type == key) return static_cast<T*>(l.first);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        if (lookups_.size() >= kMaxLookups) lookups_.clear();
        lookups_.push_back({key, found});
        return found;
    }
    void components_changed() { lookups_.clear(); }
    void touch_placement();
    void check_alive(const char* what) const;
    // On destruction: each component keeps this object readable, drops its own references and is
    // handed to keep (with this object last); the object lets go of its components.
    void release_components(std::vector<std::shared_ptr<Entity>>& keep);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool template_ = false;
    bool marked_ = false;
    bool persistent_ = false;
    bool building_ = false; // created by a scene builder whose creation hooks have not run yet
    int scene_serial_ = 0;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<TypeLookup> lookups_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    std::uint64_t placement_version_ = 1;
    bool screen_placed_ = false; // carries a UI rectangle (see world_placement_stamp)
};

} // namespace 平台
