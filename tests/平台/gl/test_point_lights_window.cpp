// Point lights and the night sky in a real window: eight lamps at once, each lighting its patch
// of a dark ground, the ninth and farthest left out; stars and the moon by night, none by day.
#include <algorithm>
#include <cmath>
#include <vector>

#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/internal/gl/SceneRenderer.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/render/PointLight.h"
#include "平台/render/Renderer.h"
#include "平台/window/WindowModule.h"

using namespace 平台;

namespace {

// A flat grey ground of half-metre cells round the origin (the lighting is per vertex).
MeshPtr ground(float half) {
    MeshData m;
    const int n = static_cast<int>(half * 4.0f);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            m.positions.push_back({-half + 0.5f * x, 0.0f, -half + 0.5f * z});
            m.normals.push_back({0, 1, 0});
            m.colors.push_back({0.5f, 0.5f, 0.5f, 1});
        }
    auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z),
                                               at(x, z + 1), at(x + 1, z + 1)});
    m.compute_bounds();
    return std::make_shared<const MeshData>(std::move(m));
}

class PointLightWindowTest : public 测试::WindowTest<480, 480> {
  protected:
    // Midnight's sun (dim and blue) over the ground, the camera at eye looking at target.
    void scene(Vec3 eye, Vec3 target, float sun_intensity, Vec4 sun_color) {
        load("灯光", [&] {
            cam_ = engine().create("摄像机");
            cam_->set_tag("MainCamera");
            cam_->set_position(eye);
            cam_->set_rotation(MathUtil::look_along(target - eye));
            cam_->add_component<Camera>();
            Object* sun = engine().create("太阳");
            sun->set_rotation(MathUtil::euler_to_quat(Vec3(50, -30, 0)));
            Light* l = sun->add_component<Light>();
            l->intensity = sun_intensity;
            l->color = sun_color;
            l->casts_shadows = false;
            engine().create("地")->add_component<Renderer>(ground(20.0f), Material::make("地"));
        });
    }
    void shoot() {
        step(2);
        frame_ = module_->read_frame(w_, h_);
    }
    float brightness_at(Vec3 world) const {
        Vec3 s = cam_->get_component<Camera>()->world_to_screen(world);
        int x = static_cast<int>(std::lround(s.x)), y = h_ - 1 - static_cast<int>(std::lround(s.y));
        if (s.z <= 0 || x < 1 || y < 1 || x >= w_ - 1 || y >= h_ - 1) return -1.0f;
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::uint8_t* q = &frame_[(static_cast<std::size_t>(y + dy) * w_ + x + dx) * 4];
                sum += 0.3f * q[0] + 0.59f * q[1] + 0.11f * q[2];
            }
        return sum / 9.0f;
    }
    // Pixels brighter than the sky's own colour by more than the margin.
    int brighter_than_sky(float margin) const {
        const glm::vec3 sky = module_->scene().environment().sky_color * 255.0f;
        const float base = 0.3f * sky.r + 0.59f * sky.g + 0.11f * sky.b;
        int n = 0;
        for (std::size_t i = 0; i + 3 < frame_.size(); i += 4)
            n += 0.3f * frame_[i] + 0.59f * frame_[i + 1] + 0.11f * frame_[i + 2] > base + margin;
        return n;
    }

    Object* cam_ = nullptr;
    std::vector<std::uint8_t> frame_;
    int w_ = 0, h_ = 0;
};

TEST_F(PointLightWindowTest, EightLampsLightTheirPatchesAtOnceTheFarthestNinthIsLeftOut) {
    const Vec3 eye(2, 30, -3);
    scene(eye, Vec3(0), 0.05f, Vec4(0.2f, 0.2f, 0.4f, 1));
    std::vector<Vec3> spots;
    for (float z : {-8.0f, 0.0f, 8.0f})
        for (float x : {-8.0f, 0.0f, 8.0f})
            spots.push_back({x, 0, z});
    for (const Vec3& p : spots) {
        Object* o = engine().create("灯");
        o->set_position(p + Vec3(0, 1, 0));
        auto* l = o->add_component<PointLight>();
        l->range = 3.0f;
        l->intensity = 2.0f;
    }
    // The one whose reach lies farthest from the eye has no place among the eight.
    const Vec3 farthest = *std::max_element(spots.begin(), spots.end(), [&](Vec3 a, Vec3 b) {
        return glm::length(a + Vec3(0, 1, 0) - eye) < glm::length(b + Vec3(0, 1, 0) - eye);
    });
    shoot();
    EXPECT_EQ(module_->scene().stats().point_lights, 8);
    const float dark = brightness_at(Vec3(4, 0, 4));
    ASSERT_GE(dark, 0.0f);
    for (const Vec3& p : spots) {
        const float b = brightness_at(p);
        ASSERT_GE(b, 0.0f) << "in view";
        if (p == farthest)
            EXPECT_NEAR(b, dark, 3.0f) << "left out";
        else
            EXPECT_GT(b, dark * 3.0f + 20.0f) << p.x << "," << p.z;
        // The patch fades outwards and ends within the range.
        const float half = brightness_at(p + Vec3(1.5f, 0, 0)), out = brightness_at(p + Vec3(3.5f, 0, 0));
        if (p != farthest) {
            EXPECT_LT(half, b);
            EXPECT_GT(half, dark + 5.0f);
        }
        EXPECT_NEAR(out, dark, 3.0f);
    }

    // Switched off, a lamp lights nothing, and the ninth takes its place.
    const Vec3 first = spots[4];
    for (PointLight* l : PointLight::live_lights())
        if (l->object().position() == first + Vec3(0, 1, 0)) l->set_enabled(false);
    shoot();
    EXPECT_NEAR(brightness_at(first), dark, 3.0f);
    EXPECT_GT(brightness_at(farthest), dark * 3.0f + 20.0f);
}

TEST_F(PointLightWindowTest, StarsAndTheMoonComeOutAtNightOnly) {
    // Looking up towards the moon, which stands across the sky from the sun.
    scene(Vec3(0, 2, 0), Vec3(0, 2, 0) + Vec3(1, 0, 0), 0.0f, Vec4(0.2f, 0.2f, 0.4f, 1));
    step();
    const Vec3 to_moon = -module_->scene().environment().moon_direction;
    cam_->set_rotation(MathUtil::look_along(to_moon));
    shoot();
    EXPECT_TRUE(module_->scene().stats().sky_drawn);
    const int night = brighter_than_sky(25.0f);
    // The moon's disc at the centre of the view, and stars round it.
    EXPECT_GT(brightness_at(cam_->position() + to_moon * 100.0f), 150.0f);
    EXPECT_GT(night, 300) << "the moon's disc and the stars";

    Light* sun = Light::first();
    sun->intensity = 1.0f;
    sun->color = Vec4(1);
    shoot();
    EXPECT_FALSE(module_->scene().stats().sky_drawn);
    EXPECT_EQ(brighter_than_sky(25.0f), 0) << "a clear day sky";
}

} // namespace
