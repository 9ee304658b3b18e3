#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace 平台 {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Vector and rotation helpers in the world convention: left-handed, y up, z forward, so
// forward = q · (0, 0, 1) and right = q · (1, 0, 0). Angles are in degrees.
class MathUtil {
  public:
    // Below this length a vector counts as zero when normalised.
    static constexpr float kNormaliseEpsilon = 0.00001f;

    static Vec3 forward(const Quat& q) { return q * Vec3(0.0f, 0.0f, 1.0f); }
    static Vec3 right(const Quat& q) { return q * Vec3(1.0f, 0.0f, 0.0f); }
    static Vec3 up(const Quat& q) { return q * Vec3(0.0f, 1.0f, 0.0f); }

    // Ry(y) · Rx(x) · Rz(z): roll first, then pitch (positive looks down), then yaw.
    static Quat euler_to_quat(Vec3 degrees);
    // The inverse decomposition, each angle wrapped into [0, 360).
    static Vec3 quat_to_euler(const Quat& q);
    // Into [0, 360).
    static float wrap_degrees(float degrees);

    // Unit vector, or zero when the length is at most kNormaliseEpsilon.
    static Vec3 normalized(Vec3 v);
    // Squared distance below 1e-10.
    static bool approx_equal(Vec3 a, Vec3 b);
    static float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

    // The rotation whose forward is dir and whose up leans toward up; identity for a zero dir.
    static Quat look_along(Vec3 dir, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

    static float lerp_clamped(float a, float b, float t);
    static Vec3 lerp_clamped(Vec3 a, Vec3 b, float t);
    // Spherical blend along the shorter arc, t clamped to [0, 1].
    static Quat slerp_clamped(const Quat& a, const Quat& b, float t);

    // dir − n · (dir · n) / (n · n); dir itself for a (near) zero normal.
    static Vec3 project_on_plane(Vec3 dir, Vec3 normal);

    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

    // Ties go to the even neighbour: 2.5 → 2, 3.5 → 4, −2.5 → −2.
    static double round_half_even(double v);
    // The same, as an int (clamped to the int range; NaN gives 0).
    static int round_half_even_to_int(double v);
    // Toward zero, clamped to the int range; NaN gives 0.
    static int trunc_to_int(double v);
};

} // namespace 平台
