// What the 3D pass leaves out and thins: renderers past the fog's end, cheaper levels by distance,
// shadow casters from the sun's box only, and a chunked terrain drawn without holes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/Harness.h"
#include "support/WindowTest.h"
#include "平台/MathUtil.h"
#include "平台/internal/gl/SceneRenderer.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Environment.h"
#include "平台/render/ImageFile.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"
#include "平台/window/WindowModule.h"

using namespace 平台;

namespace {

class SceneCullingTest : public 测试::WindowTest<480, 320> {};

MeshPtr ball_with_far_level(float far_from) {
    MeshData m = MeshKit::icosphere(0.5f, 2, Vec4(0.6f, 0.6f, 0.6f, 1));
    m.lods = {
        {std::make_shared<const MeshData>(MeshKit::icosphere(0.5f, 0, Vec4(0.6f, 0.6f, 0.6f, 1))), far_from}};
    return std::make_shared<const MeshData>(std::move(m));
}

TEST_F(SceneCullingTest, FarLevelsStandInAndTheFogsEndCullsAndTheTerrainCastsNoShadow) {
    MeshPtr ball = ball_with_far_level(30.0f);
    const long full = static_cast<long>(ball->indices.size() / 3);
    const long cheap = static_cast<long>(ball->lods[0].mesh->indices.size() / 3);
    ASSERT_LT(cheap, full);
    const float fog_end = Environment{}.fog_end();
    load("远近场景", [&] {
        Object* cam = engine().create("摄像机");
        cam->set_tag("MainCamera");
        cam->set_position(Vec3(0, 1, 0));
        cam->add_component<Camera>(); // far plane 1000: only the fog stops the far ball
        Object* sun = engine().create("太阳");
        sun->set_rotation(MathUtil::euler_to_quat(Vec3(60, 0, 0)));
        sun->add_component<Light>();
        for (float z : {10.0f, 100.0f, fog_end + 60.0f}) {
            Object* o = engine().create("球");
            o->set_position(Vec3(0, 1, z));
            o->add_component<Renderer>(ball, Material::make("灰"));
        }
        TerrainGenerator::Settings s;
        s.position = {-60.0f, -3.0f, -20.0f};
        s.size = {120.0f, 4.0f, 120.0f};
        s.resolution = 65;
        TerrainGenerator(5u, s).apply(*engine().create("地形")->add_component<Terrain>());
        engine().find_by_name("地形")->get_component<Terrain>()->add_chunk_renderers(Material::make("地"));
    });
    step(1);
    const auto& st = module_->scene().stats();
    EXPECT_EQ(st.renderers, 3 + 4);
    EXPECT_EQ(st.fogged, 1);
    // The near ball at full detail, the far one at its cheap level, and the four terrain chunks,
    // all near enough for their full level.
    EXPECT_EQ(st.drawn, 2 + 4);
    EXPECT_EQ(st.far_levels, 1);
    long terrain = 0;
    for (Renderer* r : Renderer::visible_set())
        if (r->object().name().rfind("地形块", 0) == 0)
            terrain += static_cast<long>(r->mesh()->indices.size() / 3);
    EXPECT_EQ(st.triangles, full + cheap + terrain);
    // The near ball alone casts: the far one lies outside the sun's box, the terrain never casts.
    EXPECT_EQ(st.shadow_casters, 1);
    EXPECT_EQ(st.shadow_triangles, full);
}

TEST_F(SceneCullingTest, ChunkedTerrainAtMixedLevelsShowsNoSkyThroughTheGround) {
    load("地形场景", [&] {
        Object* cam = engine().create("摄像机");
        cam->set_tag("MainCamera");
        // High above, looking down: behind a crack there is nothing but the sky's colour.
        cam->set_position(Vec3(0, 55, -10));
        cam->set_rotation(MathUtil::euler_to_quat(Vec3(60, 0, 0)));
        cam->add_component<Camera>();
        Object* sun = engine().create("太阳");
        sun->set_rotation(MathUtil::euler_to_quat(Vec3(50, -30, 0)));
        sun->add_component<Light>();
        // Steep, busy hills in small chunks whose levels change within the view.
        TerrainGenerator::Settings s;
        s.position = {-100.0f, 0.0f, -40.0f};
        s.size = {200.0f, 30.0f, 200.0f};
        s.resolution = 129;
        s.frequency = 1.0f / 20.0f;
        s.flat_radius = 0.0f;
        s.flat_blend = 0.0f;
        auto* t = engine().create("地形")->add_component<Terrain>();
        TerrainGenerator(9u, s).apply(*t);
        Terrain::ChunkSettings cs;
        cs.cells = 8;
        cs.lod_distance = 45.0f;
        t->add_chunk_renderers(Material::make("地"), cs);
    });
    step(2);
    const auto& st = module_->scene().stats();
    ASSERT_GT(st.far_levels, 10);
    ASSERT_LT(st.far_levels, st.drawn); // near chunks at full detail next to coarse ones
    int w = 0, h = 0;
    auto px = module_->read_frame(w, h);
    if (const char* keep = std::getenv("LINYE_KEEP_SCREENSHOT")) ImageFile::write_png(keep, w, h, px);
    glm::vec3 sky = module_->scene().environment().sky_color * 255.0f;
    // The view is ground all over: a sky-coloured pixel is a crack.
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - sky.r) < 3 && std::abs(p[1] - sky.g) < 3 && std::abs(p[2] - sky.b) < 3)
                ++holes;
        }
    EXPECT_EQ(holes, 0);
}

// The shadow map is drawn again only when a caster or the sun's box moved, and what lies wholly
// outside the box is drawn by the variant without the shadow-map lookup.
TEST_F(SceneCullingTest, TheShadowMapIsKeptWhileItsCastersStandStillAndFarGroupsSkipTheLookup) {
    Object* near_ball = nullptr;
    Object* far_ball = nullptr;
    Object* cam = nullptr;
    load("阴影场景", [&] {
        cam = engine().create("摄像机");
        cam->set_tag("MainCamera");
        cam->set_position(Vec3(0, 4, -6));
        cam->set_rotation(MathUtil::euler_to_quat(Vec3(25, 0, 0)));
        cam->add_component<Camera>();
        Object* sun = engine().create("太阳");
        sun->set_rotation(MathUtil::euler_to_quat(Vec3(60, 20, 0)));
        sun->add_component<Light>();
        Object* ground = engine().create("地面");
        ground->set_position(Vec3(0, -0.05f, 40));
        auto* g = ground->add_component<Renderer>(
            std::make_shared<const MeshData>(MeshKit::box(Vec3(30, 0.1f, 100), Vec4(0.5f, 0.6f, 0.4f, 1))),
            Material::make("地"));
        g->set_casts_shadows(false); // receives only
        near_ball = engine().create("近球");
        near_ball->set_position(Vec3(0, 1.5f, 2));
        near_ball->add_component<Renderer>(
            std::make_shared<const MeshData>(MeshKit::icosphere(1.0f, 2, Vec4(0.8f, 0.3f, 0.3f, 1))),
            Material::make("近"));
        far_ball = engine().create("远球");
        far_ball->set_position(Vec3(0, 1.5f, 80));
        far_ball->add_component<Renderer>(
            std::make_shared<const MeshData>(MeshKit::icosphere(1.0f, 2, Vec4(0.3f, 0.3f, 0.8f, 1))),
            Material::make("远"));
    });
    step(1);
    const auto& st = module_->scene().stats();
    ASSERT_EQ(st.draw_calls, 3);
    EXPECT_TRUE(st.shadow_redrawn);
    EXPECT_EQ(st.shadow_casters, 1);
    // The ground and the near ball reach into the sun's box; the far ball lies past it.
    EXPECT_EQ(st.shadowed_draws, 2);
    int w = 0, h = 0;
    const auto first = module_->read_frame(w, h);
    // The near ball's shadow darkens some of the ground: the kept map must still show it.
    // The green of the ground's pixels (green above red and blue: not the red ball, not the sky),
    // darkest and brightest.
    auto ground_green = [&](const std::vector<std::uint8_t>& px) {
        std::pair<int, int> range{255, 0};
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            int r = px[i], g = px[i + 1], b = px[i + 2];
            if (g > r && g > b) range = {std::min(range.first, g), std::max(range.second, g)};
        }
        return range;
    };

    struct Case {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    const Case cases[] = {
        {"the far ball moves outside the box", [&] { far_ball->set_position(Vec3(3, 1.5f, 80)); }, false},
        {"the near ball moves", [&] { near_ball->set_position(Vec3(0.5f, 1.5f, 2)); }, true},
        {"the camera steps forward, the box follows", [&] { cam->set_position(Vec3(0, 4, -3)); }, true},
        {"the camera turns back again", [&] { cam->set_position(Vec3(0, 4, -6)); }, true},
        {"the far ball moves again", [&] { far_ball->set_position(Vec3(-3, 1.5f, 80)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        step(1);
        EXPECT_EQ(st.shadow_redrawn, c.redrawn);
        EXPECT_EQ(st.draw_calls, 3);
        EXPECT_EQ(st.shadowed_draws, 2);
    }
    // Back where the first frame was taken, with the far ball elsewhere in the distance: the near
    // part of the picture, shadow included, is the same as when the map was drawn for it.
    near_ball->set_position(Vec3(0, 1.5f, 2));
    step(1);
    EXPECT_TRUE(st.shadow_redrawn);
    far_ball->set_position(Vec3(0, 1.5f, 80));
    step(1);
    EXPECT_FALSE(st.shadow_redrawn);
    const auto kept = module_->read_frame(w, h);
    EXPECT_EQ(kept, first);
    if (const char* keep = std::getenv("LINYE_KEEP_SCREENSHOT")) ImageFile::write_png(keep, w, h, kept);
    auto [shade, sunlit] = ground_green(kept);
    EXPECT_LT(shade * 4, sunlit * 3) << "no shadow on the ground";
}

TEST(SceneCullingMath, ShadowBoxMovesInWholeTexelsAndTheFogAndLevelsFollowDistance) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    const glm::vec3 still(3.7f, 1.2f, -8.4f); // a shadow-casting point that does not move
    const int size = 1024;
    float first_fraction[2] = {0, 0};
    for (int i = 0; i < 40; ++i) {
        glm::vec3 focus(0.037f * static_cast<float>(i), 0.0f, 0.051f * static_cast<float>(i));
        glm::mat4 m = SceneRenderer::fit_shadow(sun, focus, 30.0f, size);
        glm::vec4 f = m * glm::vec4(focus, 1.0f);
        EXPECT_LT(std::fabs(f.x), 1.0f);
        EXPECT_LT(std::fabs(f.y), 1.0f);
        glm::vec4 p = m * glm::vec4(still, 1.0f);
        for (int k = 0; k < 2; ++k) {
            float texel = (p[k] * 0.5f + 0.5f) * static_cast<float>(size);
            float fraction = texel - std::floor(texel);
            if (i == 0) first_fraction[k] = fraction;
            // The same place inside its texel whatever the focus: the edges do not crawl.
            float d = std::fabs(fraction - first_fraction[k]);
            EXPECT_LT(std::min(d, 1.0f - d), 2e-3f) << i;
        }
    }

    Environment env;
    for (float share : {0.1f, 0.5f, 0.99f}) {
        float d = env.fog_distance(share) * env.fog_density;
        EXPECT_NEAR(1.0f - std::exp(-d * d), share, 1e-5f);
    }
    EXPECT_TRUE(std::isinf(env.fog_distance(1.0f)));
    env.fog_density = 0.0f;
    EXPECT_TRUE(std::isinf(env.fog_end()));

    MeshData m;
    m.lods = {{std::make_shared<const MeshData>(), 20.0f}, {std::make_shared<const MeshData>(), 50.0f}};
    const std::pair<float, int> picks[] = {{0.0f, -1}, {19.9f, -1}, {20.0f, 0}, {49.0f, 0}, {80.0f, 1}};
    for (auto [distance, level] : picks)
        EXPECT_EQ(m.lod_for(distance), level) << distance;
}

} // namespace
