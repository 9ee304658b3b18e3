#pragma once
#include <algorithm>
#include <vector>

#include "平台/Component.h"

namespace 平台 {

// Keeps every live instance of a component type in a list, so the question "which of them are
// enabled on active scene objects" walks a handful of components instead of every object.
// Derive as `class Canvas : public Behaviour<Canvas>, public Registered<Canvas>`; copies (clones)
// register too. Instances on templates, on inactive objects or disabled are in the list and
// filtered out when asked, so the answer is the same whether or not a scene is being built.
template <class T> class Registered {
  public:
    // The enabled instances on active scene objects in the order Engine::find_components<T> gives
    // them: by their object's creation, then by their place on the object.
    static std::vector<T*> live() {
        std::vector<T*> out;
        for (Registered* r : list()) {
            T* t = static_cast<T*>(r);
            if (t->is_active_and_enabled()) out.push_back(t);
        }
        std::sort(out.begin(), out.end(), before);
        return out;
    }
    // The first of live(), or none.
    static T* first_live() {
        T* best = nullptr;
        for (Registered* r : list()) {
            T* t = static_cast<T*>(r);
            if (t->is_active_and_enabled() && (!best || before(t, best))) best = t;
        }
        return best;
    }

  protected:
    Registered() { list().push_back(this); }
    Registered(const Registered&) : Registered() {}
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() {
        auto& l = list();
        l.erase(std::find(l.begin(), l.end(), this));
    }

  private:
    // A component's place on its object follows its id: both grow as components are added.
    static bool before(const T* a, const T* b) {
        const auto ao = a->object().id(), bo = b->object().id();
        return ao != bo ? ao < bo : a->id() < b->id();
    }
    // Never destroyed: templates live in the engine, which a static owns, and their components
    // leave this list while the statics are torn down at exit, in whatever order.
    static std::vector<Registered*>& list() {
        static auto* l = new std::vector<Registered*>;
        return *l;
    }
};

} // namespace 平台
