// Point lights and the night in the lighting sum the renderer and headless code share: reach and
// falloff, which eight lights a view takes, the flicker, and the moon of the darkest hour.
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "support/Harness.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/render/Camera.h"
#include "平台/render/Environment.h"
#include "平台/render/Light.h"
#include "平台/render/PointLight.h"

using namespace 平台;

namespace {

class PointLightTest : public 测试::EngineTest {
  protected:
    PointLight* lamp(Vec3 at, float range, float intensity = 1.0f) {
        Object* o = engine().create("灯");
        o->set_position(at);
        auto* l = o->add_component<PointLight>();
        l->range = range;
        l->intensity = intensity;
        return l;
    }
    // Looking north (+z) from the origin, 1.7 m up.
    static glm::mat4 view_north() {
        glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
        glm::mat4 view = glm::lookAtLH(Vec3(0, 1.7f, 0), Vec3(0, 1.7f, 1), Vec3(0, 1, 0));
        return proj * view;
    }
};

TEST(PointLightFalloff, FullAtTheLightSmoothlyToNothingAtTheRange) {
    EXPECT_FLOAT_EQ(PointLight::falloff(0.0f, 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(PointLight::falloff(8.0f, 8.0f), 0.0f);
    EXPECT_FLOAT_EQ(PointLight::falloff(20.0f, 8.0f), 0.0f);
    EXPECT_FLOAT_EQ(PointLight::falloff(1.0f, 0.0f), 0.0f) << "no range reaches nothing";
    EXPECT_FLOAT_EQ(PointLight::falloff(1.0f, -3.0f), 0.0f);
    float last = 1.0f;
    for (float d = 0.5f; d <= 8.0f; d += 0.5f) {
        const float f = PointLight::falloff(d, 8.0f);
        EXPECT_LT(f, last) << d;
        last = f;
    }
    EXPECT_GT(PointLight::falloff(3.0f, 8.0f), 0.7f) << "a fire's circle stays bright";
    EXPECT_LT(PointLight::falloff(7.5f, 8.0f), 0.02f) << "no hard edge at the range";
}

TEST_F(PointLightTest, AViewTakesTheEightNearestLightsThatReachIntoIt) {
    std::vector<PointLight*> ahead;
    for (int i = 0; i < 10; ++i)
        ahead.push_back(lamp(Vec3(0, 1, 5.0f + 3.0f * static_cast<float>(i)), 4.0f));
    lamp(Vec3(0, 1, -30), 8.0f); // behind the eye, its reach short of it
    lamp(Vec3(0, 1, -3), 8.0f);  // behind, but its light reaches round into the view
    PointLight* off = lamp(Vec3(0, 1, 2), 4.0f);
    off->set_enabled(false);
    lamp(Vec3(1, 1, 3), 4.0f, 0.0f); // no light at all
    step();

    Environment e = Environment::from(nullptr);
    e.gather_points(view_north(), Vec3(0, 1.7f, 0), 0.0);
    ASSERT_EQ(e.point_count, Environment::kMaxPointLights);
    EXPECT_EQ(e.points[0].position, Vec3(0, 1, -3)) << "nearest reach first";
    for (int i = 1; i < e.point_count; ++i)
        EXPECT_EQ(e.points[static_cast<std::size_t>(i)].position,
                  ahead[static_cast<std::size_t>(i - 1)]->object().position());
    for (int i = 0; i < e.point_count; ++i) {
        EXPECT_NE(e.points[static_cast<std::size_t>(i)].position.z, -30.0f);
        EXPECT_NE(e.points[static_cast<std::size_t>(i)].position, Vec3(0, 1, 2)) << "disabled";
        EXPECT_NE(e.points[static_cast<std::size_t>(i)].position, Vec3(1, 1, 3)) << "no light at all";
    }
    // With fewer lights than places, every one that reaches in is taken.
    for (std::size_t i = 3; i < ahead.size(); ++i)
        engine().destroy(&ahead[i]->object());
    step();
    e.gather_points(view_north(), Vec3(0, 1.7f, 0), 0.0);
    EXPECT_EQ(e.point_count, 4);
}

TEST_F(PointLightTest, GroundIsLitWithinTheRangeFadingOutwardsAndNotBeyond) {
    PointLight* fire = lamp(Vec3(0, 0.75f, 6), 8.0f, 1.6f);
    fire->color = Vec4(1.0f, 0.6f, 0.2f, 1.0f);
    step();
    Environment e = Environment::from(nullptr);
    e.gather_points(view_north(), Vec3(0, 1.7f, 0), 0.0);
    ASSERT_EQ(e.point_count, 1);
    const Vec3 up(0, 1, 0);
    float last = 1e9f;
    for (float d : {0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 7.0f}) {
        const Vec3 lit = e.point_light_at(Vec3(d, 0, 6), up);
        EXPECT_LT(lit.r, last) << d;
        EXPECT_GT(lit.r, lit.g) << "the fire's own colour";
        last = lit.r;
    }
    EXPECT_EQ(e.point_light_at(Vec3(8.1f, 0, 6), up), Vec3(0.0f));
    // A face turned away catches less than one facing the light, but some (it wraps round).
    const Vec3 towards = e.point_light_at(Vec3(0, 0.75f, 8), Vec3(0, 0, -1));
    const Vec3 away = e.point_light_at(Vec3(0, 0.75f, 8), Vec3(0, 0, 1));
    EXPECT_GT(towards.r, 3.0f * away.r);
    EXPECT_GE(away.r, 0.0f);
    // light_at is the sky's share plus the lamps'.
    const Environment none = Environment::from(nullptr);
    EXPECT_NEAR(e.light_at(Vec3(1, 0, 6), up, Vec3(0, 1.7f, 0)).r -
                    none.light_at(Vec3(1, 0, 6), up, Vec3(0, 1.7f, 0)).r,
                e.point_light_at(Vec3(1, 0, 6), up).r, 1e-5f);
}

TEST_F(PointLightTest, AFlickerWaversBelowTheIntensityInGameTimeOnly) {
    PointLight* fire = lamp(Vec3(0, 1, 5), 8.0f, 1.5f);
    fire->flicker = 0.3f;
    PointLight* lamp_steady = lamp(Vec3(0, 1, 6), 8.0f, 1.5f);
    float lo = 1e9f, hi = -1e9f;
    for (double t = 0.0; t < 10.0; t += 0.05) {
        const float r = fire->radiance_at(t).r;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        EXPECT_FLOAT_EQ(lamp_steady->radiance_at(t).r, 1.5f);
    }
    EXPECT_GE(lo, 1.5f * 0.7f - 1e-4f);
    EXPECT_LE(hi, 1.5f + 1e-4f);
    EXPECT_GT(hi - lo, 1.5f * 0.3f * 0.6f) << "it really wavers";
    EXPECT_EQ(fire->radiance_at(3.25), fire->radiance_at(3.25)) << "the same moment, the same light";
}

TEST_F(PointLightTest, TheMoonLightsTheNightAndTheDarkestHourStaysTheDarkest) {
    Object* o = engine().create("太阳");
    o->set_rotation(MathUtil::euler_to_quat(Vec3(50, -30, 0)));
    Light* sun = o->add_component<Light>();
    struct Hour {
        float intensity;
        Vec4 color;
    };
    const Hour day{1.0f, Vec4(1)}, evening{0.1f, Vec4(0, 0, 1, 1)},
        midnight{0.05f, Vec4(0.2f, 0.2f, 0.4f, 1)}, darkest{0.0f, Vec4(0.2f, 0.2f, 0.4f, 1)};
    auto at = [&](const Hour& h) {
        sun->intensity = h.intensity;
        sun->color = h.color;
        return Environment::from(sun);
    };
    EXPECT_EQ(at(day).night, 0.0f);
    EXPECT_EQ(at(day).moon_radiance, Vec3(0.0f));
    for (const Hour& h : {evening, midnight, darkest}) {
        const Environment e = at(h);
        EXPECT_EQ(e.night, 1.0f);
        EXPECT_GT(glm::dot(e.moon_direction, e.sun_direction), -0.9f) << "not simply the sun reversed";
        EXPECT_LT(e.moon_direction.y, -0.5f) << "high in the sky";
    }
    const Vec3 up(0, 1, 0), eye(0, 2, -5);
    const Vec3 at_darkest = at(darkest).light_at(Vec3(0), up, eye),
               at_midnight = at(midnight).light_at(Vec3(0), up, eye);
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(at_darkest[c], at_midnight[c]);
    const float lum = 0.3f * at_darkest.r + 0.59f * at_darkest.g + 0.11f * at_darkest.b;
    EXPECT_GT(lum, 0.15f) << "open ground stays readable";
    // The shape of the land: a slope turned to the moon stands apart from one turned away.
    const Environment e = at(darkest);
    const Vec3 to_moon = glm::normalize(Vec3(-e.moon_direction.x, 0.0f, -e.moon_direction.z));
    const Vec3 facing = glm::normalize(up + to_moon), turned = glm::normalize(up - to_moon);
    const Vec3 overhead(0, 50, 0); // the eye's fill the same on both
    const Vec3 a = e.light_at(Vec3(0), facing, overhead), b = e.light_at(Vec3(0), turned, overhead);
    EXPECT_GT(a.b, b.b * 1.3f);
    // A face turned to the eye catches a little more than with the eye behind it, by night only.
    const Vec3 towards_eye(0, 0, -1), eye_behind(0, 2, 5);
    EXPECT_GT(e.light_at(Vec3(0, 1, 0), towards_eye, eye).g,
              e.light_at(Vec3(0, 1, 0), towards_eye, eye_behind).g + 0.03f);
    EXPECT_EQ(at(day).eye_fill, Vec3(0.0f));
    // A lamp counts fully at night and a quarter under the full sun.
    EXPECT_FLOAT_EQ(at(darkest).point_scale, 1.0f);
    EXPECT_FLOAT_EQ(at(day).point_scale, 0.25f);
    Object* lamp_object = engine().create("灯");
    lamp_object->set_position(Vec3(0, 1, 5));
    lamp_object->add_component<PointLight>()->range = 5.0f;
    step();
    const glm::mat4 view = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f) *
                           glm::lookAtLH(Vec3(0, 1.7f, 0), Vec3(0, 1.7f, 1), Vec3(0, 1, 0));
    Environment noon = at(day), night = at(darkest);
    noon.gather_points(view, Vec3(0, 1.7f, 0), 0.0);
    night.gather_points(view, Vec3(0, 1.7f, 0), 0.0);
    ASSERT_EQ(noon.point_count, 1);
    ASSERT_EQ(night.point_count, 1);
    EXPECT_FLOAT_EQ(noon.points[0].radiance.r, night.points[0].radiance.r * 0.25f);
}

} // namespace
