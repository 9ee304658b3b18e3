#pragma once
#include <glm/glm.hpp>

namespace 平台 {

class Light;

// The lighting of one frame derived from the sun: the sky (clear and fog colour) follows the
// sun's colour and intensity; the hemisphere ambient never drops below a floor so night stays
// readable.
struct Environment {
    glm::vec3 sun_direction{0.0f, -1.0f, 0.0f}; // where the light travels
    glm::vec3 sun_radiance{1.0f};               // colour × intensity
    glm::vec3 sky_color{0.62f, 0.76f, 0.90f};
    glm::vec3 ambient_sky{0.45f, 0.50f, 0.58f};
    glm::vec3 ambient_ground{0.30f, 0.27f, 0.22f};
    // exp² fog per metre: a fifth of a colour gone at 50 m, two thirds at 100 m, all of it past
    // about 215 m, so far hills melt into the sky instead of ending on a hard line.
    float fog_density = 0.010f;
    bool has_sun = false;

    // The distance at which the fog hides the given share of a colour (0 to 1); no fog, or a
    // share of 1 or more, reaches infinity.
    float fog_distance(float share) const;
    // Beyond this the fog leaves less than 1 % of an object's colour, under one step of an 8-bit
    // channel against the sky: the renderer culls there.
    float fog_end() const { return fog_distance(0.99f); }

    // From the light (none: a plain day with no direct sun).
    static Environment from(const Light* sun);
};

} // namespace 平台
