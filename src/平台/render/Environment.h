#pragma once
#include <array>

#include <glm/glm.hpp>

namespace 平台 {

class Light;

// The lighting of one frame derived from the sun: the sky (clear and fog colour) follows the
// sun's colour and intensity; the hemisphere ambient never drops below a floor so night stays
// readable, and while the sun is down a moon gives the land a dim light from one side (so its
// shape shows) and stars come out. Up to kMaxPointLights point lights join in, the ones nearest
// the eye that reach into the view.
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

    // The moon: where its light travels (it stands across the sky from the sun), its light, and
    // how far night has come (0 by day, 1 with the sun at its weakest): the stars' strength.
    glm::vec3 moon_direction{0.0f, -1.0f, 0.0f};
    glm::vec3 moon_radiance{0.0f};
    float night = 0.0f;
    glm::vec3 eye_fill{0.0f}; // a faint light from the eye while it is night
    float point_scale = 1.0f; // the share of the point lights' strength (a quarter in full daylight)

    struct Point {
        glm::vec3 position{0.0f};
        float range = 0.0f;
        glm::vec3 radiance{0.0f}; // colour × intensity, the flicker applied
    };
    static constexpr int kMaxPointLights = 8;
    std::array<Point, kMaxPointLights> points{};
    int point_count = 0;

    // The distance at which the fog hides the given share of a colour (0 to 1); no fog, or a
    // share of 1 or more, reaches infinity.
    float fog_distance(float share) const;
    // Beyond this the fog leaves less than 1 % of an object's colour, under one step of an 8-bit
    // channel against the sky: the renderer culls there.
    float fog_end() const { return fog_distance(0.99f); }

    // From the light (none: a plain day with no direct sun).
    static Environment from(const Light* sun);
    // Takes the enabled point lights whose reach touches the view (the GL clip volume of
    // view_proj) and is not lost in the fog, nearest the eye first, at most kMaxPointLights; the
    // flicker at game time t.
    void gather_points(const glm::mat4& view_proj, glm::vec3 eye, double t);

    // What falls on a surface at the point with the given unit normal, RGB, before the surface's
    // own colour multiplies it and without the sun's shadow: the same sum the scene shader makes
    // at each vertex for an eye at `eye` (hemisphere ambient, sun, moon, the fill from the eye, point
    // lights). Headless tests and game code
    // read the lighting here.
    glm::vec3 light_at(glm::vec3 position, glm::vec3 normal, glm::vec3 eye) const;
    // The point lights' share of light_at.
    glm::vec3 point_light_at(glm::vec3 position, glm::vec3 normal) const;
};

} // namespace 平台
