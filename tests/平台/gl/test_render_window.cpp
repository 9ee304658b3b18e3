// Draws a small fixed scene in a real window on a private Xvfb server (Mesa's software
// rasteriser) and checks pixels of the presented frame.
#include <cstdlib>

#include "support/Harness.h"
#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/internal/gl/SceneRenderer.h"
#include "平台/internal/gl/UiRenderer.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/ImageFile.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/render/Screen.h"
#include "平台/text/Font.h"
#include "平台/internal/window/Window.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"

using namespace 平台;

namespace {

class RenderWindowTest : public 测试::WindowTest<480, 320> {
  protected:
    glm::u8vec4 pixel(const std::vector<std::uint8_t>& px, int w, int x, int y_from_bottom, int h) const {
        std::size_t i = (static_cast<std::size_t>(h - 1 - y_from_bottom) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)) *
                        4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // Every scene here has a main camera looking along +z and a white sun of intensity 1.
    void camera_and_sun(Vec3 camera_at, Vec3 sun_euler) {
        Object* cam = engine().create("摄像机");
        cam->set_tag("MainCamera");
        cam->set_position(camera_at);
        cam->add_component<Camera>();
        Object* sun = engine().create("太阳");
        sun->set_rotation(MathUtil::euler_to_quat(sun_euler));
        sun->add_component<Light>();
    }
};

TEST_F(RenderWindowTest, RedBoxUnderWhiteSunWithTextAndHalfBar) {
    MeshPtr box = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
    load("测试场景", [&] {
        camera_and_sun(Vec3(0, 0, -4), Vec3(50, 30, 0));
        Object* cube = engine().create("红盒子");
        cube->set_rotation(MathUtil::euler_to_quat(Vec3(0, 20, 0)));
        cube->add_component<Renderer>(box, Material::make("红色", Vec4(1, 0, 0, 1)));
    });

    // The UI, through the real widgets: a line of Chinese text with a coloured run, a bar filled
    // halfway, and a white patch under a half-transparent canvas group.
    Object* canvas = engine().create("画布");
    canvas->add_component<Canvas>();
    RectTransform::of(*canvas);
    auto element = [&](const char* name, Object* parent, Vec2 centre, Vec2 size) {
        Object* o = engine().create(name, parent);
        auto& r = RectTransform::of(*o);
        r.set_size_delta(size);
        r.set_anchored_position(centre - Vec2(kW, kH) * 0.5f); // anchored at the canvas centre
        return o;
    };
    Text* text = element("标题", canvas, {240, 270}, {440, 60})->add_component<Text>();
    text->set_text("林野求生：<color=#FFFF00>木头</color>");
    text->set_font_size(32);
    text->set_color(Vec4(1, 1, 1, 1));
    element("血条背景", canvas, {140, 32}, {200, 24})->add_component<Image>()->set_color(Vec4(0, 0, 0, 1));
    Image* fill = element("血条", canvas, {140, 32}, {200, 24})->add_component<Image>();
    fill->set_color(Vec4(0, 1, 0, 1));
    fill->set_type(ImageType::Filled);
    fill->set_fill_method(FillMethod::Horizontal);
    fill->set_fill_amount(0.5f);
    Object* faded = element("半透明", canvas, {420, 60}, {40, 40});
    faded->add_component<CanvasGroup>()->set_alpha(0.5f);
    faded->add_component<Image>()->set_color(Vec4(1, 1, 1, 1));

    step(3);
    ASSERT_EQ(module_->frames_presented(), 3);
    int w = 0, h = 0;
    auto px = module_->read_frame(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    if (const char* keep = std::getenv("LINYE_KEEP_SCREENSHOT")) ImageFile::write_png(keep, w, h, px);

    // Red at the centre.
    auto c = pixel(px, w, w / 2, h / 2, h);
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    EXPECT_EQ(module_->scene().stats().drawn, 1);

    // The sky colour at the top, between the text and the edges.
    glm::vec3 sky = module_->scene().environment().sky_color * 255.0f;
    for (int x : {5, w / 2, w - 5}) {
        auto s = pixel(px, w, x, h - 3, h);
        EXPECT_NEAR(s.r, sky.r, 2.0) << x;
        EXPECT_NEAR(s.g, sky.g, 2.0) << x;
        EXPECT_NEAR(s.b, sky.b, 2.0) << x;
    }

    // Text pixels inside the text rectangle: bright white and yellow strokes over the sky.
    int white = 0, yellow = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto p = pixel(px, w, x, y, h);
            bool inside = x >= 20 && x < 460 && y >= 240 && y < 300;
            bool is_white = p.r > 235 && p.g > 235 && p.b > 235;
            bool is_yellow = p.r > 235 && p.g > 235 && p.b < 60;
            if (inside) {
                white += is_white;
                yellow += is_yellow;
            } else if (is_white || is_yellow) {
                ++outside;
            }
        }
    EXPECT_GT(white, 150);
    EXPECT_GT(yellow, 40); // the second run keeps its own colour
    EXPECT_EQ(outside, 0);

    // The bar is green over its left half and black over its right half.
    int green_cols = 0;
    for (int x = 40; x < 240; ++x) {
        auto p = pixel(px, w, x, 32, h);
        if (p.g > 200 && p.r < 30)
            ++green_cols;
        else
            EXPECT_LT(p.r + p.g + p.b, 30) << x;
    }
    EXPECT_NEAR(green_cols, 100, 1);

    // Group alpha 0.5: half white over the sky.
    auto f = pixel(px, w, 420, 60, h);
    EXPECT_NEAR(f.r, (sky.r + 255.0f) / 2.0f, 3.0);
    EXPECT_NEAR(f.b, (sky.b + 255.0f) / 2.0f, 3.0);
}

TEST_F(RenderWindowTest, InstancesShareOneDrawAndCullingDropsWhatIsBehind) {
    MeshPtr stone =
        std::make_shared<const MeshData>(MeshKit::icosphere(0.5f, 1, Vec4(0.5f, 0.5f, 0.5f, 1), 0.2f, 3));
    auto grey = Material::make("石头");
    load("实例场景", [&] {
        camera_and_sun(Vec3(0, 5, -20), Vec3(60, 0, 0));
        for (int i = 0; i < 100; ++i) {
            Object* s = engine().create("石头");
            s->set_position(Vec3(static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(i / 10) * 2));
            s->add_component<Renderer>(stone, grey);
        }
        for (int i = 0; i < 30; ++i) { // far behind the camera: culled
            Object* s = engine().create("后面的石头");
            s->set_position(Vec3(static_cast<float>(i), 0, -200));
            s->add_component<Renderer>(stone, grey);
        }
    });
    step(1);
    const auto& st = module_->scene().stats();
    EXPECT_EQ(st.renderers, 130);
    EXPECT_EQ(st.drawn, 100);
    EXPECT_EQ(st.draw_calls, 1);
    EXPECT_EQ(st.meshes, 1);
    // Tinting one stone gives it its own material and its own draw.
    engine().find_by_name("石头")->get_component<Renderer>()->set_color(Vec4(0, 1, 0, 1));
    step(1);
    EXPECT_EQ(module_->scene().stats().draw_calls, 2);
    EXPECT_GT(module_->scene().stats().shadow_casters, 0);
}

TEST_F(RenderWindowTest, FadedRendererShowsWhatIsBehindAndLeavesItsTwinOpaque) {
    MeshPtr box = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
    auto red = Material::make("红色", Vec4(1, 0, 0, 1));
    Renderer* front = nullptr;
    load("淡化场景", [&] {
        camera_and_sun(Vec3(0, 0, -4), Vec3(50, 30, 0));
        Object* back = engine().create("绿盒子");
        back->set_position(Vec3(0, 0, 3));
        back->set_local_scale(Vec3(3.0f));
        back->add_component<Renderer>(box, Material::make("绿色", Vec4(0, 1, 0, 1)));
        Object* a = engine().create("前面的红盒子");
        front = a->add_component<Renderer>(box, red);
        Object* b = engine().create("旁边的红盒子");
        b->set_position(Vec3(1.6f, 0, 0));
        b->add_component<Renderer>(box, red);
    });
    // Two frames: the one read back is the one presented last.
    auto frame = [&] {
        step(2);
        int w = 0, h = 0;
        auto px = module_->read_frame(w, h);
        return std::make_pair(px, std::make_pair(w, h));
    };
    const int side_x = kW / 2 + 125; // the second red box, right of the centre
    {
        auto [px, size] = frame();
        auto c = pixel(px, size.first, size.first / 2, size.second / 2, size.second);
        EXPECT_GT(c.r, 120);
        EXPECT_LT(c.g, 40);
    }
    front->set_opacity(0.3f);
    EXPECT_FLOAT_EQ(front->opacity(), 0.3f);
    EXPECT_FALSE(front->owns_material()) << "fading copies no material";
    {
        auto [px, size] = frame();
        auto c = pixel(px, size.first, size.first / 2, size.second / 2, size.second);
        EXPECT_GT(c.g, 60) << "the green box shows through";
        EXPECT_GT(c.r, 20) << "the faded box still tints it";
        auto s = pixel(px, size.first, side_x, size.second / 2, size.second);
        EXPECT_GT(s.r, 120);
        EXPECT_LT(s.g, 40) << "its twin with the same material stays opaque";
        EXPECT_EQ(module_->scene().stats().draw_calls, 3);
    }
    front->set_opacity(1.0f);
    {
        auto [px, size] = frame();
        auto c = pixel(px, size.first, size.first / 2, size.second / 2, size.second);
        EXPECT_GT(c.r, 120);
        EXPECT_LT(c.g, 40);
        EXPECT_EQ(module_->scene().stats().draw_calls, 2);
    }
}

} // namespace
