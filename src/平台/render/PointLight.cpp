#include "平台/render/PointLight.h"

#include <algorithm>
#include <cmath>

namespace 平台 {

Vec3 PointLight::radiance_at(double t) const {
    float k = 1.0f;
    const float share = std::clamp(flicker, 0.0f, 1.0f);
    if (share > 0.0f) {
        // Three unrelated waves, phased by the object's id so two fires never beat together: a
        // restless flame rather than a pulse.
        const double p = static_cast<double>(object().id() % 97) * 1.37;
        const double w = std::sin(t * 11.0 + p) * 0.5 + std::sin(t * 17.3 + p * 2.1) * 0.3 +
                         std::sin(t * 4.7 + p * 0.7) * 0.2; // −1 … 1
        k = 1.0f - share * static_cast<float>(0.5 + 0.5 * w);
    }
    return Vec3(color) * std::max(intensity, 0.0f) * k;
}

float PointLight::falloff(float distance, float range) {
    if (!(range > 0.0f)) return 0.0f;
    const float x = std::clamp(distance / range, 0.0f, 1.0f);
    const float w = 1.0f - x * x;
    return w * w;
}

} // namespace 平台
