// The world drawn below full scale and stretched over the window, the UI over it at full
// resolution: an opaque panel with text looks the same at any scale, the 3D part only softer.
#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/Preferences.h"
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

class RenderScaleWindowTest : public 测试::WindowTest<320, 240> {
  protected:
    // A lit red box, and a 120 × 60 opaque panel with a line of text in the top-left corner.
    Object* build() {
        MeshPtr box = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
        Object* cube = nullptr;
        load("测试场景", [&] {
            Object* cam = engine().create("摄像机");
            cam->set_tag("MainCamera");
            cam->set_position(Vec3(0, 0, -4));
            cam->add_component<Camera>();
            engine().create("太阳")->add_component<Light>()->object().set_rotation(
                MathUtil::euler_to_quat(Vec3(50, 30, 0)));
            cube = engine().create("盒子");
            cube->add_component<Renderer>(box, Material::make("红色", Vec4(1, 0, 0, 1)));
            Object* canvas = engine().create("画布");
            canvas->add_component<Canvas>();
            RectTransform::of(*canvas);
            Object* panel = engine().create("面板", canvas);
            RectTransform::of(*panel).set_size_delta({120, 60});
            RectTransform::of(*panel).set_anchored_position({-100, 90});
            panel->add_component<Image>()->set_color(Vec4(0.1f, 0.2f, 0.3f, 1.0f));
            Object* line = engine().create("字", panel);
            RectTransform::of(*line).set_size_delta({110, 30});
            Text* text = line->add_component<Text>();
            text->set_text("清楚的字");
            text->set_font_size(22);
        });
        return cube;
    }
    // The frame after the box moved to x and back, so the world is drawn afresh.
    std::vector<std::uint8_t> fresh_frame(Object* cube) {
        cube->set_position(Vec3(0.3f, 0, 0));
        step();
        cube->set_position(Vec3(0, 0, 0));
        step();
        int w = 0, h = 0;
        return module_->read_frame(w, h);
    }
    // Pixels of rows [y0, y1) and columns [x0, x1) (rows top first) whose colour differs.
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0,
                         int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
                n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            }
        return n;
    }
};

TEST_F(RenderScaleWindowTest, TheUiStaysSharpWhileTheWorldIsDrawnSmaller) {
    Object* cube = build();
    step();
    const auto full = fresh_frame(cube);
    RenderScale half;
    half.set_fixed(0.5f);
    module_->set_render_scale(half, false);
    const auto scaled = fresh_frame(cube);
    ASSERT_EQ(full.size(), scaled.size());
    // The panel spans x 0–120, y 0–60 (320 × 240 window, centred at (-100, 90) from the middle).
    EXPECT_EQ(differing(full, scaled, 2, 118, 2, 58), 0) << "the UI is drawn at full resolution";
    const int world = differing(full, scaled, 0, kW, 70, kH);
    EXPECT_GT(world, 0) << "the world went through the smaller frame";
    EXPECT_LT(world, kW * (kH - 70) / 5) << "the same picture, only softer at the edges";
    // Back to full scale: the same frame as before, to the pixel.
    module_->set_render_scale(RenderScale{}, false);
    EXPECT_EQ(differing(full, fresh_frame(cube), 0, kW, 0, kH), 0);
}

TEST_F(RenderScaleWindowTest, TheSettingIsKeptWithThePreferences) {
    RenderScale automatic;
    automatic.set_automatic();
    module_->set_render_scale(automatic);
    EXPECT_EQ(Preferences::get_string(WindowModule::kRenderScaleKey), "自动");
    RenderScale three_quarters;
    three_quarters.set_fixed(0.75f);
    module_->set_render_scale(three_quarters);
    EXPECT_EQ(Preferences::get_string(WindowModule::kRenderScaleKey), "0.75");
}

} // namespace
