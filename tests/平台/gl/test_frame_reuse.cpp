// A still frame costs nothing: the window draws only when the 3D scene or the UI changed, and a UI
// that changes over a still scene is drawn over the kept 3D frame, which looks the same as drawing
// everything again.
#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"

using namespace 平台;

namespace {

class FrameReuseTest : public 测试::WindowTest<320, 240> {};

TEST_F(FrameReuseTest, DrawsOnlyWhatChangedAndTheKeptFrameLooksTheSame) {
    MeshPtr box = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
    Object* cam = nullptr;
    Object* cube = nullptr;
    load("测试场景", [&] {
        cam = engine().create("摄像机");
        cam->set_tag("MainCamera");
        cam->set_position(Vec3(0, 0, -4));
        cam->add_component<Camera>();
        engine().create("太阳")->add_component<Light>()->object().set_rotation(
            MathUtil::euler_to_quat(Vec3(50, 30, 0)));
        cube = engine().create("盒子");
        cube->add_component<Renderer>(box, Material::make("红色", Vec4(1, 0, 0, 1)));
    });
    Object* canvas = engine().create("画布");
    canvas->add_component<Canvas>();
    RectTransform::of(*canvas);
    Object* label = engine().create("标签", canvas);
    RectTransform::of(*label).set_size_delta({200, 40});
    Text* text = label->add_component<Text>();
    text->set_text("一");
    text->set_font_size(28);
    Object* patch = engine().create("色块", canvas);
    RectTransform::of(*patch).set_size_delta({30, 30});
    RectTransform::of(*patch).set_anchored_position({-120, -80});
    Image* image = patch->add_component<Image>();
    image->set_color(Vec4(0, 0, 1, 1));

    step();
    ASSERT_EQ(module_->frames_drawn(), 1);
    ASSERT_EQ(module_->scene_draws(), 1);
    step(5); // nothing changed: nothing drawn
    EXPECT_EQ(module_->frames_presented(), 6);
    EXPECT_EQ(module_->frames_drawn(), 1);
    EXPECT_EQ(module_->scene_draws(), 1);

    // The UI changes over the still scene: the 3D frame is drawn once more, alone, and kept.
    text->set_text("二");
    step();
    EXPECT_EQ(module_->frames_drawn(), 2);
    EXPECT_EQ(module_->scene_draws(), 2);
    image->set_color(Vec4(0, 1, 0, 1));
    step();
    EXPECT_EQ(module_->frames_drawn(), 3);
    EXPECT_EQ(module_->scene_draws(), 2) << "the kept 3D frame is reused";
    int w = 0, h = 0;
    const auto kept = module_->read_frame(w, h);

    // The same picture drawn from scratch: the camera goes away and comes back.
    cam->set_position(Vec3(0, 0, -6));
    step();
    cam->set_position(Vec3(0, 0, -4));
    step();
    EXPECT_EQ(module_->scene_draws(), 4);
    const auto fresh = module_->read_frame(w, h);
    ASSERT_EQ(kept.size(), fresh.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        differing += kept[i] != fresh[i];
    EXPECT_EQ(differing, 0u);

    // A moving scene is drawn every frame.
    for (int i = 1; i <= 3; ++i) {
        cube->set_position(Vec3(0.1f * static_cast<float>(i), 0, 0));
        step();
    }
    EXPECT_EQ(module_->scene_draws(), 7);
    EXPECT_EQ(module_->frames_drawn(), 8);
}

} // namespace
