/*
 * Takes the light's direction from its object's forward axis, normalized.
 */
#include "平台/render/Light.h"

namespace 平台 {

Vec3 Light::direction() const {
    return glm::normalize(object().forward());
}

Light* Light::first() {
    return first_live();
}

} // namespace 平台
