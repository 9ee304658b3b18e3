// A still frame costs nothing: the window draws only when the 3D scene or the UI changed, and a UI
// that changes over a still scene is drawn over the kept 3D frame, which looks the same as drawing
// everything again.
#include <cstring>

#include <dlfcn.h>

#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/internal/window/Window.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"

// Last: the X headers define words (None, Bool) the others use.
#include <SDL.h>
#include <SDL_syswm.h>

using namespace 平台;

namespace {

class FrameReuseTest : public 测试::WindowTest<320, 240> {
  protected:
    // A lit red box before the camera; returns the camera, and the box through box_out.
    Object* build_scene(Object** box_out = nullptr) {
        MeshPtr box = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
        Object* cam = nullptr;
        load("测试场景", [&] {
            cam = engine().create("摄像机");
            cam->set_tag("MainCamera");
            cam->set_position(Vec3(0, 0, -4));
            cam->add_component<Camera>();
            engine().create("太阳")->add_component<Light>()->object().set_rotation(
                MathUtil::euler_to_quat(Vec3(50, 30, 0)));
            Object* cube = engine().create("盒子");
            cube->add_component<Renderer>(box, Material::make("红色", Vec4(1, 0, 0, 1)));
            if (box_out) *box_out = cube;
        });
        return cam;
    }
    // What the X server shows in the window, RGBA rows top first; empty where it cannot be read.
    std::vector<std::uint8_t> window_pixels() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(module_->window().sdl(), &info) || info.subsystem != SDL_SYSWM_X11)
            return {};
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        using GetImage = XImage* (*)(Display*, ::Window, int, int, unsigned, unsigned, unsigned long, int);
        auto get_image = x11 ? reinterpret_cast<GetImage>(dlsym(x11, "XGetImage")) : nullptr;
        if (!get_image) return {};
        XImage* img = get_image(info.info.x11.display, info.info.x11.window, 0, 0, kW, kH, ~0ul, ZPixmap);
        if (!img) return {};
        std::vector<std::uint8_t> px;
        if (img->bits_per_pixel == 32) {
            auto shift = [](unsigned long mask) {
                int s = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    ++s;
                }
                return s;
            };
            const int r = shift(img->red_mask), g = shift(img->green_mask), b = shift(img->blue_mask);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    std::uint32_t v = 0;
                    std::memcpy(&v, img->data + y * img->bytes_per_line + x * 4, 4);
                    px.insert(px.end(), {static_cast<std::uint8_t>(v >> r), static_cast<std::uint8_t>(v >> g),
                                         static_cast<std::uint8_t>(v >> b), 255});
                }
        }
        img->f.destroy_image(img);
        return px;
    }
    // A canvas with a 240 × 160 panel of the given colour and a 200 × 30 line of text at height y,
    // on the canvas or on the panel; returns the line.
    Object* panel_and_line(Vec4 panel_colour, bool line_on_panel, float y) {
        Object* canvas = engine().create("画布");
        canvas->add_component<Canvas>();
        RectTransform::of(*canvas);
        Object* panel = engine().create("面板", canvas);
        RectTransform::of(*panel).set_size_delta({240, 160});
        panel->add_component<Image>()->set_color(panel_colour);
        Object* line = engine().create("提示", line_on_panel ? panel : canvas);
        RectTransform::of(*line).set_size_delta({200, 30});
        RectTransform::of(*line).set_anchored_position({0, y});
        Text* text = line->add_component<Text>();
        text->set_text("慢慢往下滑");
        text->set_font_size(20);
        return line;
    }
    static std::size_t differing_colours(const std::vector<std::uint8_t>& a,
                                         const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
};

TEST_F(FrameReuseTest, DrawsOnlyWhatChangedAndTheKeptFrameLooksTheSame) {
    Object* cube = nullptr;
    Object* cam = build_scene(&cube);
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

namespace {

// A line sliding down over a still scene, a fraction of a pixel a frame, as the backpack's tips do:
// a frame is drawn only when the line crosses a pixel, it redraws only the strip the line covers,
// and the window shows the same picture a full redraw gives.
TEST_F(FrameReuseTest, ASlidingLineRedrawsOnlyItsStripAndLooksLikeAFullRedraw) {
    Object* cam = build_scene();
    Object* line = panel_and_line(Vec4(0.1f, 0.2f, 0.3f, 0.8f), false, 50);
    Object* canvas = line->parent();
    Object* corner = engine().create("角标", canvas);
    RectTransform::of(*corner).set_size_delta({20, 20});
    RectTransform::of(*corner).set_anchored_position({140, -100});
    Image* mark = corner->add_component<Image>();
    mark->set_color(Vec4(1, 1, 0, 1));
    step(2); // the 3D frame, then the UI over the kept 3D frame once
    mark->set_color(Vec4(0, 1, 1, 1));
    step();
    const int drawn = module_->frames_drawn(), scenes = module_->scene_draws();

    // 60 frames, 0.25 pixels each: 15 pixels.
    for (int i = 1; i <= 60; ++i) {
        RectTransform::of(*line).set_anchored_position({0, 50 - 0.25f * static_cast<float>(i)});
        step();
        if (module_->frames_drawn() > drawn && module_->partial_draws() > 0) {
            const PixelRect& r = module_->last_redrawn();
            EXPECT_LE(r.width * r.height, kW * kH / 4) << "frame " << i << ": only the line's strip";
        }
    }
    EXPECT_EQ(module_->frames_drawn() - drawn, 15) << "one frame a pixel, not one a step";
    EXPECT_EQ(module_->partial_draws(), 15);
    EXPECT_EQ(module_->scene_draws(), scenes) << "the kept 3D frame is reused";
    int w = 0, h = 0;
    const auto kept = module_->read_frame(w, h);
    const auto shown = window_pixels();
    if (module_->partial_presents() > 0) { // X11 with GLX: the parts went to the window alone
        ASSERT_EQ(shown.size(), kept.size()) << "the window's pixels could not be read";
        EXPECT_EQ(differing_colours(kept, shown), 0u) << "the window shows the parts it was sent";
    }

    // Everything drawn again from scratch: the camera goes away and comes back.
    cam->set_position(Vec3(0, 0, -6));
    step();
    cam->set_position(Vec3(0, 0, -4));
    step();
    EXPECT_EQ(module_->scene_draws(), scenes + 2);
    const auto fresh = module_->read_frame(w, h);
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_EQ(differing_colours(kept, fresh), 0u);
    EXPECT_EQ(module_->frames_drawn() - drawn, 17);
    EXPECT_EQ(module_->partial_draws(), 15) << "a moving scene is drawn whole";
}

} // namespace

namespace {

// Over an opaque panel the kept 3D frame is not copied under the redrawn strip, and the window
// still shows what the whole frame drawn again shows.
TEST_F(FrameReuseTest, ALineSlidingOnAnOpaquePanelLooksLikeAFullRedraw) {
    build_scene();
    Object* line = panel_and_line(Vec4(0.1f, 0.2f, 0.3f, 1.0f), true, 40);
    step(2);
    line->get_component<Text>()->set_text("往下滑"); // the first change of the UI alone keeps the 3D frame
    step();
    const int partial = module_->partial_draws();
    for (int i = 1; i <= 8; ++i) {
        RectTransform::of(*line).set_anchored_position({0, 40 - static_cast<float>(i)});
        step();
    }
    EXPECT_EQ(module_->partial_draws() - partial, 8);
    if (module_->partial_presents() > 0) {
        const auto shown = window_pixels();
        int w = 0, h = 0;
        const auto whole = module_->read_frame(w, h);
        ASSERT_EQ(shown.size(), whole.size()) << "the window's pixels could not be read";
        EXPECT_EQ(differing_colours(whole, shown), 0u);
    }
}

} // namespace
