#include "平台/render/Light.h"

#include "平台/Engine.h"

namespace 平台 {

Vec3 Light::direction() const {
    return glm::normalize(object().forward());
}

Light* Light::first() {
    for (Light* l : Engine::get().find_components<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

} // namespace 平台
