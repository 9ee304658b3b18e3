#pragma once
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
    virtual ~Entity() = default;

    std::uint64_t id() const { return id_; }
    bool alive() const { return !destroyed_; }
    std::shared_ptr<Entity> shared_entity() { return shared_from_this(); }
    std::shared_ptr<const Entity> shared_entity() const { return shared_from_this(); }

protected:
    friend class Engine;
    std::uint64_t id_;
    bool destroyed_ = false;
};

// A weak-by-liveness handle: reads as none once its target is destroyed, but keeps the memory alive
// so closures that captured it stay safe. Equality compares ids.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* raw) : ptr_(raw ? std::dynamic_pointer_cast<T>(raw->shared_entity()) : nullptr) {}
    Handle(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : ptr_(other.shared()) {}

    explicit operator bool() const { return ptr_ && ptr_->alive(); }
    bool valid() const { return static_cast<bool>(*this); }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    // Null when empty or destroyed.
    T* get() const { return *this ? ptr_.get() : nullptr; }
    // The object even when destroyed: plain data stays readable.
    T* raw() const { return ptr_.get(); }
    const std::shared_ptr<T>& shared() const { return ptr_; }
    std::uint64_t id() const { return ptr_ ? ptr_->id() : 0; }
    void reset() { ptr_.reset(); }

    template <class U> bool operator==(const Handle<U>& o) const { return id() == o.id(); }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return get() == p && (p != nullptr || !*this); }

private:
    T& deref() const {
        if (!ptr_) throw Fault("引用为空");
        if (!ptr_->alive()) throw Fault("引用的对象已被销毁");
        return *ptr_;
    }
    std::shared_ptr<T> ptr_;
};

} // namespace 平台
