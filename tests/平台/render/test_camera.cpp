/*
 * Checks how a Camera maps world points to viewport and screen coordinates and back into rays, and
 * how the main camera is picked. The fixture pins the screen to 1280 × 720 before a test, because
 * the expected values depend on that aspect, and restores the default size afterwards. Cameras are
 * built on tagged objects, so the same helper serves the projection tests and the search for the
 * main camera. Expected positions are worked out from the field of view rather than copied from
 * the camera's own matrices.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "support/Harness.h"
#include "平台/MathUtil.h"
#include "平台/render/Camera.h"
#include "平台/render/Screen.h"

using namespace 平台;

namespace {

class CameraTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::set(1280, 720);
    }
    void TearDown() override {
        // The size is set through static calls on Screen, so a test's own size would otherwise
        // carry over into later tests.
        Screen::set(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    Camera* make_camera(Vec3 pos, Vec3 euler = Vec3(0.0f), const char* tag = "MainCamera") {
        Object* o = engine().create("摄像机");
        o->set_tag(tag);
        o->set_position(pos);
        o->set_rotation(MathUtil::euler_to_quat(euler));
        return o->add_component<Camera>();
    }
};

void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ViewportCornersAndCentre) {
    Camera* cam = make_camera(Vec3(0.0f));
    const float d = 10.0f;
    // Half the view's height at depth 1; tx widens it by the aspect. With a field of view of 60
    // degrees ty is about 0.577 and tx about 1.026, so at depth 10 the right edge lies at x =
    // 10.26. A point half that far out lands midway between the centre and the edge, at 0.75.
    const float ty = std::tan(glm::radians(cam->field_of_view) * 0.5f);
    const float tx = ty * 1280.0f / 720.0f;
    struct Case {
        Vec3 world;
        Vec2 expect;
    } cases[] = {
        {{0, 0, d}, {0.5f, 0.5f}},
        {{-d * tx, -d * ty, d}, {0.0f, 0.0f}},
        {{d * tx, -d * ty, d}, {1.0f, 0.0f}},
        {{-d * tx, d * ty, d}, {0.0f, 1.0f}},
        {{d * tx, d * ty, d}, {1.0f, 1.0f}},
        {{d * tx * 0.5f, 0, d}, {0.75f, 0.5f}},
    };
    for (auto& c : cases) {
        Vec3 v = cam->world_to_viewport(c.world);
        EXPECT_NEAR(v.x, c.expect.x, 1e-4f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(v.y, c.expect.y, 1e-4f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(v.z, d, 1e-3f); // depth along the view
        Vec3 s = cam->world_to_screen(c.world);
        // Screen coordinates are the viewport ones scaled to pixels, with y growing upwards: 0.75
        // across gives 960, and the lower corners give y = 0.
        EXPECT_NEAR(s.x, c.expect.x * 1280.0f, 0.05f);
        EXPECT_NEAR(s.y, c.expect.y * 720.0f, 0.05f);
    }
}

TEST_F(CameraTest, BehindTheCameraProjectsMirroredAndThePlaneIsOutOfView) {
    Camera* cam = make_camera(Vec3(0.0f));
    // Straight behind: lands on the centre, counts as in view (no depth test), negative depth.
    Vec3 back = cam->world_to_viewport(Vec3(0, 0, -5));
    expect_near(back, Vec3(0.5f, 0.5f, -5.0f), 1e-3f);
    // Behind and to the right: mirrored to the left half.
    Vec3 back_right = cam->world_to_viewport(Vec3(1, 0, -5));
    EXPECT_LT(back_right.x, 0.5f);
    EXPECT_LT(back_right.z, 0.0f);
    // In the camera's own plane the projection is undefined: out of view.
    Vec3 side = cam->world_to_viewport(Vec3(3, 1, 0));
    EXPECT_TRUE(side.x < 0.0f || side.x > 1.0f || side.y < 0.0f || side.y > 1.0f);
}

TEST_F(CameraTest, RayThroughCornersHitsWhatProjectsThere) {
    Camera* cam = make_camera(Vec3(2, 3, -4), Vec3(20, 35, 0));
    Vec2 pixels[] = {{0, 0}, {1280, 0}, {0, 720}, {1280, 720}, {640, 360}, {100, 600}};
    for (Vec2 p : pixels) {
        Camera::Ray ray = cam->screen_point_to_ray(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The origin is on the near plane.
        float along = glm::dot(ray.origin - cam->object().position(), cam->object().forward());
        EXPECT_NEAR(along, cam->near_plane, 1e-4f);
        // Whatever the distance along the ray, the point must project back to the pixel it came
        // from; 25 is merely far beyond the near plane.
        Vec3 v = cam->world_to_viewport(ray.origin + ray.direction * 25.0f);
        EXPECT_NEAR(v.x, p.x / 1280.0f, 1e-4f);
        EXPECT_NEAR(v.y, p.y / 720.0f, 1e-4f);
    }
    // The centre ray runs along forward.
    expect_near(cam->screen_point_to_ray({640, 360}).direction, cam->object().forward());
}

TEST_F(CameraTest, AspectFollowsTheScreenAndYawTurnsTheView) {
    Camera* cam = make_camera(Vec3(0.0f), Vec3(0, 90, 0)); // looking along +x
    Vec3 ahead = cam->world_to_viewport(Vec3(8, 0, 0));
    expect_near(ahead, Vec3(0.5f, 0.5f, 8.0f), 1e-3f);
    // +z is now on the left (left-handed: right = rotation · +x = -z).
    EXPECT_LT(cam->world_to_viewport(Vec3(8, 0, 2)).x, 0.5f);
    // The camera is not touched after the resize, so its aspect has to be read from the screen
    // when asked.
    Screen::set(600, 600);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    float t = std::tan(glm::radians(30.0f));
    // With aspect 1 the half width at depth 8 equals the half height, 8 · tan 30° ≈ 4.62. Right is
    // -z here, so z = -4.62 falls exactly on the right edge.
    EXPECT_NEAR(cam->world_to_viewport(Vec3(8, 0, -8 * t)).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    make_camera(Vec3(0.0f), Vec3(0.0f), "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* off = make_camera(Vec3(0.0f));
    off->set_enabled(false);
    Camera* hidden = make_camera(Vec3(0.0f));
    hidden->object().set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* good = make_camera(Vec3(1.0f));
    Camera* later = make_camera(Vec3(2.0f));
    EXPECT_EQ(Camera::main(), good);
    good->set_enabled(false);
    EXPECT_EQ(Camera::main(), later);
    // This one was created before both good and later, so it comes first again once active: the
    // order is that of creation, not of activation.
    hidden->object().set_active(true);
    EXPECT_EQ(Camera::main(), hidden);
}

} // namespace
