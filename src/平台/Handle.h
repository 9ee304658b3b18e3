#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "平台/Fault.h"

namespace 平台 {

// Shared base of scene objects and components: a never-reused run-time id and liveness.
class Entity : public std::enable_shared_from_this<Entity> {
  public:
    Entity();
    Entity(const Entity&);
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    // Objects and components not yet freed, templates and recently destroyed ones included (leak checks).
    static std::size_t live_count();

    std::uint64_t id() const { return id_; }
    bool alive() const { return !destroyed_; }
    std::shared_ptr<Entity> shared_entity() { return shared_from_this(); }
    std::shared_ptr<const Entity> shared_entity() const { return shared_from_this(); }

  protected:
    friend class Engine;
    std::uint64_t id_;
    bool destroyed_ = false;
};

// A handle that does not own its target: it reads as none once the target is destroyed, and the
// memory of a destroyed target stays readable through raw() only while the engine still keeps it
// (Engine::kReadableFrames frames after the destruction). Because no handle owns anything, handles
// that destroyed components hold to each other, directly or captured in closures, can never keep
// them alive in a cycle. Equality compares ids.
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* raw) {
        if (!raw) return;
        raw_ = raw;
        life_ = std::shared_ptr<T>(raw->shared_entity(), raw);
        id_ = raw->id();
    }
    Handle(const std::shared_ptr<T>& p) : raw_(p.get()), life_(p), id_(p ? p->id() : 0) {}
    // clang-format off
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : raw_(other.raw_), life_(other.life_), id_(other.id_) {}
    // clang-format on

    explicit operator bool() const { return raw_ && !life_.expired() && raw_->alive(); }
    bool valid() const { return static_cast<bool>(*this); }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    // Null when empty or destroyed.
    T* get() const { return *this ? raw_ : nullptr; }
    // The target even when destroyed, while its memory is still kept (plain data stays readable);
    // null once it was freed.
    T* raw() const { return life_.expired() ? nullptr : raw_; }
    std::shared_ptr<T> shared() const { return life_.lock(); }
    // The target's id, kept after the target is freed.
    std::uint64_t id() const { return id_; }
    void reset() {
        raw_ = nullptr;
        life_.reset();
        id_ = 0;
    }

    template <class U> bool operator==(const Handle<U>& o) const { return id() == o.id(); }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return get() == p && (p != nullptr || !*this); }

  private:
    template <class U> friend class Handle;
    T& deref() const {
        if (!raw_) throw Fault("引用为空");
        if (life_.expired() || !raw_->alive()) throw Fault("引用的对象已被销毁");
        return *raw_;
    }
    T* raw_ = nullptr;
    std::weak_ptr<T> life_;
    std::uint64_t id_ = 0;
};

} // namespace 平台
