#include "平台/render/Environment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "平台/render/Light.h"
#include "平台/render/PointLight.h"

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
    const glm::vec3 day_sky(0.62f, 0.76f, 0.90f), night_sky(0.04f, 0.06f, 0.13f);
    e.sky_color = glm::clamp(glm::mix(night_sky, day_sky * tint, day), glm::vec3(0.0f), glm::vec3(1.0f));

    // The night: full from a sun at a tenth of the day's strength down, gone by a third (dusk,
    // the second hour of dawn). The moon is the same all night long, so the darkest hour stays
    // the one where the sun itself is weakest.
    e.night = std::clamp((0.3f - intensity) / 0.2f, 0.0f, 1.0f);
    // Across the sky from the sun, some 35 degrees up: low enough that slopes turned to it and
    // away from it differ, so the land keeps its shape.
    glm::vec3 across(-e.sun_direction.x, 0.0f, -e.sun_direction.z);
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : glm::vec3(1.0f, 0.0f, 0.0f);
    e.moon_direction = glm::normalize(across * 1.4f + glm::vec3(0.0f, -1.0f, 0.0f));
    // A faint light from the eye at night, so what faces the camera (the hero's back, a creature
    // on the far side of the moon) never sinks into the ground behind it.
    e.eye_fill = glm::vec3(0.10f, 0.12f, 0.16f) * e.night;
    // Daylight drowns a fire: with nothing but a sum of lights and no exposure, a lamp at full
    // strength under the noon sun would bleach what it stands by. By day it keeps a quarter.
    e.point_scale = 1.0f - 0.75f * day;
    e.moon_radiance = glm::vec3(0.12f, 0.14f, 0.21f) * e.night;

    // The ambient floor: dark, but together with the moon the ground, paths and creatures stay
    // readable; a firelit patch stands well above it.
    const glm::vec3 day_amb(0.45f, 0.50f, 0.58f), night_amb(0.08f, 0.10f, 0.16f);
    e.ambient_sky = glm::mix(night_amb, day_amb * tint, day);
    e.ambient_ground = e.ambient_sky * glm::vec3(0.62f, 0.56f, 0.48f);
    return e;
}

void Environment::gather_points(const glm::mat4& m, glm::vec3 eye, double t) {
    point_count = 0;
    // The clip volume's six planes, pointing inwards.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    const float fog = fog_end();
    struct Candidate {
        float distance;
        Point point;
    };
    std::vector<Candidate> found;
    for (PointLight* l : PointLight::live_lights()) {
        if (!(l->range > 0.0f)) continue;
        const glm::vec3 radiance = l->radiance_at(t) * point_scale;
        if (!(glm::dot(radiance, radiance) > 1e-8f)) continue;
        const glm::vec3 pos = l->object().position();
        const float distance = glm::length(pos - eye) - l->range;
        if (distance > fog) continue;
        bool inside = true;
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), pos) + p.w < -l->range) {
                inside = false;
                break;
            }
        if (inside) found.push_back({distance, {pos, l->range, radiance}});
    }
    const std::size_t n = std::min<std::size_t>(found.size(), kMaxPointLights);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), found.end(),
                      [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < n; ++i)
        points[i] = found[i].point;
    point_count = static_cast<int>(n);
}

glm::vec3 Environment::point_light_at(glm::vec3 position, glm::vec3 normal) const {
    glm::vec3 sum(0.0f);
    for (int i = 0; i < point_count; ++i) {
        const Point& p = points[static_cast<std::size_t>(i)];
        glm::vec3 to = p.position - position;
        float d = glm::length(to);
        float ndl = d > 1e-4f ? glm::dot(normal, to / d) : 1.0f;
        // Firelight wraps round: a face turned a little away still catches some of it.
        float diffuse = std::clamp(ndl * 0.6f + 0.4f, 0.0f, 1.0f);
        sum += p.radiance * (PointLight::falloff(d, p.range) * diffuse);
    }
    return sum;
}

glm::vec3 Environment::light_at(glm::vec3 position, glm::vec3 normal, glm::vec3 eye) const {
    glm::vec3 ambient = glm::mix(ambient_ground, ambient_sky, normal.y * 0.5f + 0.5f);
    glm::vec3 sun =
        has_sun ? sun_radiance * std::max(glm::dot(normal, -sun_direction), 0.0f) : glm::vec3(0.0f);
    glm::vec3 moon = moon_radiance * std::max(glm::dot(normal, -moon_direction), 0.0f);
    glm::vec3 to_eye = eye - position;
    float d = glm::length(to_eye);
    glm::vec3 fill = d > 1e-4f ? eye_fill * std::max(glm::dot(normal, to_eye / d), 0.0f) : eye_fill;
    return ambient + sun + moon + fill + point_light_at(position, normal);
}

float Environment::fog_distance(float share) const {
    if (!(fog_density > 0.0f) || !(share < 1.0f)) return std::numeric_limits<float>::infinity();
    if (!(share > 0.0f)) return 0.0f;
    // fog = 1 − exp(−(d · density)²)
    return std::sqrt(-std::log(1.0f - share)) / fog_density;
}

} // namespace 平台
