// The 3D digest changes with everything the 3D pass draws from, and stays when a placement is
// written again with the same values (a paused follow camera, a pose at time scale 0).
#include <functional>

#include "support/Harness.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/render/SceneFingerprint.h"
#include "平台/render/Screen.h"
#include "平台/ui/RectTransform.h"

using namespace 平台;

namespace {

// Holds one small scene (a camera, a sun and a box with its own mesh and material) in members, so
// that each case can change one thing in it and the next case can build on the result.
class SceneFingerprintTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        cam_ = engine().create("摄像机");
        cam_->set_tag("MainCamera");
        cam_->set_position({0, 1, -5});
        camera_ = cam_->add_component<Camera>();
        sun_ = engine().create("太阳")->add_component<Light>();
        box_ = engine().create("盒子");
        renderer_ = box_->add_component<Renderer>(std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f))),
                                                  Material::make("灰", Vec4(0.5f, 0.5f, 0.5f, 1)));
        // One frame runs over the finished scene before the test body takes its first digest.
        step();
    }
    // The last case sets the screen to 640 by 480, and that size is held statically, outside the
    // fixture, so it is put back here for the tests that follow.
    void TearDown() override {
        Screen::set(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    Object* cam_ = nullptr;
    Camera* camera_ = nullptr;
    Light* sun_ = nullptr;
    Object* box_ = nullptr;
    Renderer* renderer_ = nullptr;
    // Stays null until the reparenting case creates the panel. The case after it dereferences this
    // pointer, so those two must keep their order.
    Object* ui_ = nullptr;
};

TEST_F(SceneFingerprintTest, ChangesWithWhatIsDrawnAndOnlyWithThat) {
    struct Case {
        const char* what;
        // The lambdas capture the fixture rather than copies of its members, so a pointer set by
        // one case is seen by the later ones.
        std::function<void()> change;
        bool changes;
    };
    // Changes pile up, since nothing is undone between cases. An entry with true must therefore
    // differ from the state left by those before it: a second move to x = 0.5 would change nothing
    // and fail.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"the same position again", [&] { box_->set_position(box_->position()); }, false},
        {"the camera follows to where it is", [&] { cam_->set_rotation(cam_->rotation()); }, false},
        {"a box moves",
         [&] {
             box_->set_position({0.5f, 0, 0});
         },
         true},
        {"a box turns", [&] { box_->set_rotation(Quat(glm::vec3(0, 0.3f, 0))); }, true},
        {"the camera moves",
         [&] {
             cam_->set_position({0, 2, -5});
         },
         true},
        {"the field of view", [&] { camera_->field_of_view = 40.0f; }, true},
        {"the sun's colour", [&] { sun_->color = Vec4(1, 0.5f, 0.5f, 1); }, true},
        {"the sun turns", [&] { sun_->object().set_rotation(Quat(glm::vec3(0.5f, 0, 0))); }, true},
        {"the sun's shadows", [&] { sun_->casts_shadows = false; }, true},
        {"the material colour", [&] { renderer_->set_color(Vec4(1, 0, 0, 1)); }, true},
        {"the shared material's colour",
         [&] { renderer_->shared_material()->set_color(Material::kMainColor, Vec4(0, 1, 0, 1)); }, true},
        {"another shared material", [&] { renderer_->set_shared_material(Material::make("石")); }, true},
        {"another mesh",
         [&] { renderer_->set_mesh(std::make_shared<const MeshData>(MeshKit::box(Vec3(2.0f)))); }, true},
        {"the renderer's shadow switch", [&] { renderer_->set_casts_shadows(false); }, true},
        {"a UI rectangle slides",
         [&] {
             RectTransform::of(*engine().create("标签")).set_anchored_position({3.5f, -7.25f});
         },
         false},
        {"the box goes under a UI rectangle where it stands",
         [&] {
             ui_ = engine().create("面板");
             RectTransform::of(*ui_);
             // The true keeps the box where it stands in the world, so a new parent alone must not
             // alter the digest.
             box_->set_parent(ui_, true);
         },
         false},
        {"the rectangle above the box moves",
         [&] {
             // Only the panel is written to, yet the box hangs below it and is carried along. The
             // label that slid earlier had no renderer under it, hence the opposite expectation.
             RectTransform::of(*ui_).set_anchored_position({40, 0});
         },
         true},
        {"a new renderer", [&] { engine().instantiate(box_); }, true},
        {"the renderer is hidden", [&] { box_->set_active(false); }, true},
        {"the screen size", [&] { Screen::set(640, 480); }, true},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, with no frame run between the change and the second digest, so
        // a change must show at once.
        const std::uint64_t before = scene_fingerprint();
        c.change();
        EXPECT_EQ(scene_fingerprint() != before, c.changes) << c.what;
    }
}

} // namespace
