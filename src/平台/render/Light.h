#pragma once
#include "平台/Component.h"
#include "平台/Object.h"
#include "平台/Registry.h"

namespace 平台 {

// A directional light (the sun). It shines along its object's forward; the renderer lights with
// colour × intensity.
class Light : public Behaviour<Light>, public Registered<Light> {
  public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA floats
    float intensity = 1.0f;
    bool casts_shadows = true;

    // The direction the light travels (unit length).
    Vec3 direction() const;
    // Colour × intensity, RGB.
    Vec3 radiance() const { return Vec3(color) * intensity; }

    // The first enabled light on an active object, or none.
    static Light* first();
};

} // namespace 平台
