#include "平台/MathUtil.h"

#include <climits>
#include <cmath>
#include <limits>

namespace 平台 {
namespace {

constexpr Vec3 kAxisX(1.0f, 0.0f, 0.0f);
constexpr Vec3 kAxisY(0.0f, 1.0f, 0.0f);
constexpr Vec3 kAxisZ(0.0f, 0.0f, 1.0f);

int to_int_clamped(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

} // namespace

Quat MathUtil::euler_to_quat(Vec3 degrees) {
    Quat qy = glm::angleAxis(glm::radians(degrees.y), kAxisY);
    Quat qx = glm::angleAxis(glm::radians(degrees.x), kAxisX);
    Quat qz = glm::angleAxis(glm::radians(degrees.z), kAxisZ);
    return qy * qx * qz;
}

float MathUtil::wrap_degrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // A tiny negative angle wraps to 360 after rounding; it belongs at 0.
    if (w >= 360.0f) w = 0.0f;
    return w;
}

Vec3 MathUtil::quat_to_euler(const Quat& q) {
    // glm matrices are column-major: m[c][r]. r(row, col) reads the usual row-major element.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };
    const float sx = clamp(-r(1, 2), -1.0f, 1.0f);
    const float x = glm::degrees(std::asin(sx));
    float y, z;
    if (std::fabs(sx) >= 0.99999f) {
        // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
        z = 0.0f;
        y = glm::degrees(std::atan2(-r(2, 0), r(0, 0)));
    } else {
        y = glm::degrees(std::atan2(r(0, 2), r(2, 2)));
        z = glm::degrees(std::atan2(r(1, 0), r(1, 1)));
    }
    return {wrap_degrees(x), wrap_degrees(y), wrap_degrees(z)};
}

Vec3 MathUtil::normalized(Vec3 v) {
    float len = glm::length(v);
    if (!(len > kNormaliseEpsilon)) return Vec3(0.0f);
    return v / len;
}

bool MathUtil::approx_equal(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

Quat MathUtil::look_along(Vec3 dir, Vec3 up) {
    Vec3 f = normalized(dir);
    if (f == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Left-handed: right = up × forward, and the true up = forward × right.
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along up itself: any right works; pick one that stays continuous with pitching.
        r = glm::cross(f, std::fabs(f.z) < 0.9f ? kAxisZ : kAxisX);
        if (f.y < 0.0f && std::fabs(f.z) < 0.9f) r = -r;
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float MathUtil::lerp_clamped(float a, float b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

Vec3 MathUtil::lerp_clamped(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

Quat MathUtil::slerp_clamped(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat to = b;
    if (glm::dot(a, b) < 0.0f) to = -b;
    float cos_theta = glm::dot(a, to);
    Quat out;
    if (cos_theta > 0.9995f) {
        // Nearly the same rotation: a normalised linear blend avoids dividing by sin(θ) ≈ 0.
        out = Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                   a.z + (to.z - a.z) * t);
    } else {
        float theta = std::acos(clamp(cos_theta, -1.0f, 1.0f));
        float s = std::sin(theta);
        float wa = std::sin((1.0f - t) * theta) / s;
        float wb = std::sin(t * theta) / s;
        out = Quat(a.w * wa + to.w * wb, a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb);
    }
    return glm::normalize(out);
}

Vec3 MathUtil::project_on_plane(Vec3 dir, Vec3 normal) {
    float nn = glm::dot(normal, normal);
    if (nn < std::numeric_limits<float>::denorm_min()) return dir;
    return dir - normal * (glm::dot(dir, normal) / nn);
}

double MathUtil::round_half_even(double v) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless someone changed it.
    return std::nearbyint(v);
}

int MathUtil::round_half_even_to_int(double v) {
    return to_int_clamped(round_half_even(v));
}

int MathUtil::trunc_to_int(double v) {
    return to_int_clamped(std::trunc(v));
}

} // namespace 平台
