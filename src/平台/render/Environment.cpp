#include "平台/render/Environment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "平台/render/Light.h"

namespace 平台 {

Environment Environment::from(const Light* sun) {
    Environment e;
    if (!sun) return e;
    e.has_sun = true;
    e.sun_direction = sun->direction();
    glm::vec3 color = glm::clamp(glm::vec3(sun->color), glm::vec3(0.0f), glm::vec3(4.0f));
    float intensity = std::max(sun->intensity, 0.0f);
    e.sun_radiance = color * intensity;

    // Daylight amount: 1 at the full day intensity, 0 at night.
    float day = std::clamp(intensity, 0.0f, 1.0f);
    glm::vec3 tint = glm::mix(glm::vec3(1.0f), color, 0.6f);
    // A hazy day sky (it is the fog's colour too); the night's is deep blue rather than black, so
    // trees stand out against it as silhouettes.
    const glm::vec3 day_sky(0.62f, 0.76f, 0.90f), night_sky(0.05f, 0.07f, 0.15f);
    e.sky_color = glm::clamp(glm::mix(night_sky, day_sky * tint, day), glm::vec3(0.0f), glm::vec3(1.0f));

    // Moonlight floor: dark, but the ground, paths and creatures stay readable.
    const glm::vec3 day_amb(0.45f, 0.50f, 0.58f), night_amb(0.22f, 0.25f, 0.38f);
    e.ambient_sky = glm::mix(night_amb, day_amb * tint, day);
    e.ambient_ground = e.ambient_sky * glm::vec3(0.62f, 0.56f, 0.48f);
    return e;
}

float Environment::fog_distance(float share) const {
    if (!(fog_density > 0.0f) || !(share < 1.0f)) return std::numeric_limits<float>::infinity();
    if (!(share > 0.0f)) return 0.0f;
    // fog = 1 − exp(−(d · density)²)
    return std::sqrt(-std::log(1.0f - share)) / fog_density;
}

} // namespace 平台
