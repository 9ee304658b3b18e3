#pragma once
#include "平台/Component.h"
#include "平台/Object.h"
#include "平台/Registry.h"

namespace 平台 {

// A light that shines from its object's position in every direction and reaches `range` metres,
// fading smoothly to nothing there. A flickering light wavers around its intensity in game time,
// so it stands still while the game is paused.
class PointLight : public Behaviour<PointLight>, public Registered<PointLight> {
  public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA floats
    float intensity = 1.0f;
    float range = 10.0f;  // metres; at or below zero the light reaches nothing
    float flicker = 0.0f; // the share of the intensity that wavers (0 steady, 1 down to dark)

    // Colour × intensity at the game time t, RGB (the flicker applied).
    Vec3 radiance_at(double t) const;

    // The enabled lights on active objects, in creation order.
    static std::vector<PointLight*> live_lights() { return live(); }

    // How much of the light reaches distance d of a light of the given range: 1 at the light,
    // falling smoothly to 0 at the range, with no hard edge.
    static float falloff(float distance, float range);
};

} // namespace 平台
