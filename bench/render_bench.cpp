// Frame times of the windowed renderer at 1280x720 on a private Xvfb server (Mesa's software
// rasteriser): the empty world, forests of trees and stones, the game's own terrain with its
// forest seen from the spawn, and a UI of 40 text lines.
// Each benchmark reports p50 and p99 frame times in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/internal/gl/SceneRenderer.h"
#include "平台/internal/gl/UiRenderer.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/ImageFile.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/render/Screen.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"
#include "平台/text/Font.h"
#include "平台/internal/window/Window.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"

using namespace 平台;

namespace {

// The server's screen, the window, the aspect ratio in build_world and the UI rows all use this
// one size, so a change here moves them together.
constexpr int kW = 1280, kH = 720;

// Starts the server on the first call and keeps it for the rest of the process. A failed start is
// kept as well: the static then holds null, the reason is printed once, and later calls return
// null without trying again.
XvfbDisplay* display() {
    static std::unique_ptr<XvfbDisplay> d = [] {
        std::string why;
        auto x = XvfbDisplay::start(kW, kH, why);
        if (!x) std::fprintf(stderr, "render_bench: %s\n", why.c_str());
        return x;
    }();
    return d.get();
}

// `sides` sets the detail of the whole tree: the cones take it as it is and the trunk one fewer,
// so 7 gives a six-sided trunk and 4 a three-sided one. Below 4 the trunk would have too few sides
// to enclose a volume.
MeshData tree_data(int sides) {
    MeshBuilder b;
    b.add(MeshKit::cylinder(0.18f, 1.6f, sides - 1), glm::mat4(1.0f), Vec4(0.42f, 0.27f, 0.13f, 1));
    b.add(MeshKit::cone(1.1f, 1.8f, sides), Vec3(0, 1.2f, 0), Vec3(0), Vec3(1), Vec4(0.16f, 0.45f, 0.18f, 1));
    b.add(MeshKit::cone(0.8f, 1.5f, sides), Vec3(0, 2.2f, 0), Vec3(0), Vec3(1), Vec4(0.20f, 0.52f, 0.22f, 1));
    return b.build("树");
}

// With a cheaper far level, as the game's trees and stones have.
MeshPtr tree_mesh() {
    MeshData m = tree_data(7);
    m.lods = {{std::make_shared<const MeshData>(tree_data(4)), 40.0f}};
    return std::make_shared<const MeshData>(std::move(m));
}

MeshPtr stone_mesh() {
    // Both levels take the same arguments apart from the second, 1 near and 0 far. Keep the others
    // equal when changing one, or the stone changes its look where the levels switch.
    MeshData m = MeshKit::icosphere(0.6f, 1, Vec4(0.55f, 0.55f, 0.58f, 1), 0.25f, 11);
    m.lods = {{std::make_shared<const MeshData>(
                   MeshKit::icosphere(0.6f, 0, Vec4(0.55f, 0.55f, 0.58f, 1), 0.25f, 11)),
               30.0f}};
    return std::make_shared<const MeshData>(std::move(m));
}

// The game's terrain (its size, grid, seed and generator settings) with its 800 trees and 400
// stones spread over it, seen from the spawn: pitch 20° is the follow camera's start, 2° looks at
// the horizon.
void build_game_world(float pitch) {
    Engine& e = Engine::get();
    TerrainGenerator::Settings s;
    // Half the size, negated, puts the middle of the terrain at the origin: x and z run from -250
    // to 250. The scatter below stays within 240, so each sample_height call falls at least 10
    // inside the edge.
    s.position = {-250.0f, 0.0f, -250.0f};
    s.size = {500.0f, 40.0f, 500.0f};
    s.resolution = 257;
    s.frequency = 1.0f / 128.0f;
    s.flat_radius = 15.0f;
    s.flat_blend = 40.0f;
    s.flat_height = 0.0f;
    Object* ground = e.create("地形");
    auto* terrain = ground->add_component<Terrain>();
    // The heights have to exist before the scatter below, which stands each tree and stone on
    // sample_height.
    TerrainGenerator(20240521u, s).apply(*terrain);
    terrain->colours.sand_height = -1.0f;
    terrain->colours.rock_slope = 50.0f;
    terrain->add_chunk_renderers(Material::make("地形"));

    Object* cam = e.create("摄像机");
    cam->set_tag("MainCamera");
    Quat look = MathUtil::euler_to_quat(Vec3(pitch, 0, 0));
    cam->set_rotation(look);
    // The camera orbits a pivot 1 above the origin: the offset of 2 up and 5 back is turned by the
    // same rotation as the view. Pitch 20 puts it at about (0, 4.59, -4.01), pitch 2 at about (0,
    // 3.17, -4.93).
    cam->set_position(Vec3(0, 1.0f, 0) + look * Vec3(0.0f, 2.0f, -5.0f));
    cam->add_component<Camera>();
    Object* sun = e.create("太阳");
    sun->set_rotation(MathUtil::euler_to_quat(Vec3(50, -30, 0)));
    sun->add_component<Light>();

    MeshPtr tree = tree_mesh(), stone = stone_mesh();
    auto wood = Material::make("树"), rock = Material::make("石头");
    // The copies share one mesh and one material through the pointers. Each copy draws x, z and
    // then the turn from the seeded generator, so another count of trees, or one more draw here,
    // also moves the stones placed after them.
    auto place = [&](const char* name, const MeshPtr& mesh, const MaterialPtr& mat, int count) {
        for (int i = 0; i < count; ++i) {
            float x = Random::range_float(-240.0f, 240.0f), z = Random::range_float(-240.0f, 240.0f);
            Object* o = e.create(name);
            o->set_position(Vec3(x, terrain->sample_height(x, z), z));
            o->set_rotation(MathUtil::euler_to_quat(Vec3(0, Random::range_float(0.0f, 360.0f), 0)));
            o->add_component<Renderer>(mesh, mat);
        }
    };
    place("树", tree, wood, 800);
    place("石头", stone, rock, 400);
}

// A camera over a ground plane with the given numbers of trees and stones spread through the view.
void build_world(int trees, int stones) {
    Engine& e = Engine::get();
    Object* cam = e.create("摄像机");
    cam->set_tag("MainCamera");
    cam->set_position(Vec3(0, 6, -8));
    cam->set_rotation(MathUtil::euler_to_quat(Vec3(12, 0, 0)));
    cam->add_component<Camera>()->far_plane = 400.0f;
    Object* sun = e.create("太阳");
    sun->set_rotation(MathUtil::euler_to_quat(Vec3(45, 35, 0)));
    sun->add_component<Light>();
    Object* ground = e.create("地面");
    // Half the box's thickness down, so that its top lies at y = 0, where the trees and stones
    // stand. In depth it reaches from -50 to 250, past the farthest object at 120.
    ground->set_position(Vec3(0, -0.5f, 100));
    // Like the terrain: it receives shadows but, flat as it is, casts none worth drawing.
    ground
        ->add_component<Renderer>(std::make_shared<const MeshData>(MeshKit::box(Vec3(400, 1, 300))),
                                  Material::make("草地", Vec4(0.35f, 0.6f, 0.3f, 1)))
        ->set_casts_shadows(false);
    MeshPtr tree = tree_mesh(), stone = stone_mesh();
    auto wood = Material::make("树"), rock = Material::make("石头");
    // Half the view's width per unit of depth, for a vertical angle of 60°: 0.577 × 1.778 × 0.9 ≈
    // 0.924. The factor 0.9 keeps the objects off the left and right edges.
    const float tan_half =
        std::tan(glm::radians(30.0f)) * static_cast<float>(kW) / static_cast<float>(kH) * 0.9f;
    auto place = [&](const char* name, const MeshPtr& mesh, const MaterialPtr& mat, int count) {
        for (int i = 0; i < count; ++i) {
            float z = Random::range_float(4.0f, 120.0f);
            // The camera stands at z = -8, so the depth is z + 8. The spread widens with it: about
            // 11 to each side at z = 4 and 118 at z = 120.
            float x = Random::range_float(-1.0f, 1.0f) * (z + 8.0f) * tan_half;
            Object* o = e.create(name);
            o->set_position(Vec3(x, 0, z));
            o->set_rotation(MathUtil::euler_to_quat(Vec3(0, Random::range_float(0.0f, 360.0f), 0)));
            float s = Random::range_float(0.8f, 1.3f);
            o->set_local_scale(Vec3(s));
            o->add_component<Renderer>(mesh, mat);
        }
    };
    place("树", tree, wood, trees);
    place("石头", stone, rock, stones);
}

// Gives each benchmark a fresh engine with a window module, or null when the server, window, font
// or module can't be had. The engine's reference keeps the module alive after return, so the
// pointer is good only until the next Engine::reset.
WindowModule* open_window() {
    if (!display()) return nullptr;
    Engine::reset();
    Log::set_stderr(false);
    // The same seed before each scene is built gives the same layout in each run, which keeps the
    // timings comparable.
    Random::seed(99);
    Font* font = Font::game_font();
    std::string error;
    auto window = Window::open("林野求生 基准", kW, kH, error);
    if (!window || !font) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return nullptr;
    }
    auto m = std::make_shared<WindowModule>(std::move(window), font);
    if (!m->init()) return nullptr;
    Engine::get().add_module(m, ModuleOrder::Window);
    return m.get();
}

// Measures the loaded scene and then resets the engine, so a caller must not touch `m` afterwards.
void run_frames(benchmark::State& state, WindowModule* m, const char* shot) {
    for (int i = 0; i < 5; ++i)
        Engine::get().run_frame(1.0 / 60.0); // uploads, atlas fill
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::get().run_frame(1.0 / 60.0);
        // GL may only queue the draw calls; waiting for them to finish puts the rasterising into
        // this frame's sample.
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Takes a sample from the sorted times without interpolating. With 120 samples, 0.50 picks
    // index 60 and 0.99 index 118, the second slowest; the clamp covers q = 1.
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["fps_p50"] = 1000.0 / at(0.50);
    state.counters["drawn"] = m->scene().stats().drawn;
    state.counters["draws"] = m->scene().stats().draw_calls;
    state.counters["triangles"] = static_cast<double>(m->scene().stats().triangles);
    state.counters["shadow_tris"] = static_cast<double>(m->scene().stats().shadow_triangles);
    // The picture is read after the timed loop, so it costs the samples nothing, and before the
    // reset, while the module still exists.
    if (const char* dir = std::getenv("LINYE_BENCH_SHOTS")) {
        int w = 0, h = 0;
        auto px = m->read_frame(w, h);
        ImageFile::write_png(std::string(dir) + "/" + shot + ".png", w, h, px);
    }
    Engine::reset();
}

void world(benchmark::State& state, int trees, int stones, const char* shot) {
    WindowModule* m = open_window();
    if (!m) {
        state.SkipWithError("no window (Xvfb or GL missing)");
        return;
    }
    // Registered after open_window, whose reset and seeding must come before the scene is built.
    // The counts are captured by value.
    Engine::get().register_scene("基准", [=] { build_world(trees, stones); });
    Engine::get().load_scene_now("基准");
    run_frames(state, m, shot);
}

void game_world(benchmark::State& state, float pitch, const char* shot) {
    WindowModule* m = open_window();
    if (!m) {
        state.SkipWithError("no window (Xvfb or GL missing)");
        return;
    }
    Engine::get().register_scene("基准", [=] { build_game_world(pitch); });
    Engine::get().load_scene_now("基准");
    run_frames(state, m, shot);
}

void BM_GameTerrainFollow(benchmark::State& state) {
    game_world(state, 20.0f, "terrain_follow");
}
void BM_GameTerrainHorizon(benchmark::State& state) {
    game_world(state, 2.0f, "terrain_horizon");
}

// The camera, sun and ground plane are still there, so this is the base cost beneath the two
// forest benchmarks.
void BM_EmptyWorld(benchmark::State& state) {
    world(state, 0, 0, "empty");
}
void BM_Trees800Stones400(benchmark::State& state) {
    world(state, 800, 400, "trees800");
}
void BM_Trees2000Stones2000(benchmark::State& state) {
    world(state, 2000, 2000, "trees2000");
}

void BM_Ui40TextLines(benchmark::State& state) {
    WindowModule* m = open_window();
    if (!m) {
        state.SkipWithError("no window (Xvfb or GL missing)");
        return;
    }
    Engine::get().register_scene("基准", [] { build_world(0, 0); });
    Engine::get().load_scene_now("基准");
    std::vector<UiDrawItem> items;
    const char* lines[] = {"获得 木头 x3",       "<生命> 87/100  饥饿 45/100",
                           "春季 第 3 天 14:20", "背包已满，无法拾取",
                           "合成成功：石斧",     "宝箱里有 12 枚钱币和一瓶药水"};
    for (int i = 0; i < 40; ++i) {
        UiDrawItem t;
        t.kind = UiDrawItem::Kind::Text;
        // Each item has its own row, 17 lower than the last: y goes from 700 down to 37, so all 40
        // fit in the window.
        float y = static_cast<float>(kH - 20 - i * 17);
        // Even items start at x = 20 and odd ones at 640.
        t.rect = {{20.0f + static_cast<float>(i % 2) * 620.0f, y - 17},
                  {620.0f + static_cast<float>(i % 2) * 620.0f, y}};
        // Two runs in different colours make each item a line of mixed text.
        t.runs = {{lines[i % 6], Vec4(1, 1, 1, 1)}, {" ✓", Vec4(1, 0.8f, 0.2f, 1)}};
        t.font_size = 15;
        items.push_back(t);
        UiDrawItem bar;
        bar.rect = {{1150, y - 14}, {1150 + 100, y - 4}};
        bar.image_type = ImageType::Filled;
        // Runs from 0 in the first row to 0.975 in the last, so the bars cover nearly the whole
        // range of fills.
        bar.fill_amount = static_cast<float>(i) / 40.0f;
        bar.color = Vec4(0.8f, 0.2f, 0.2f, 0.8f);
        items.push_back(bar);
    }
    // Holds 80 items, a text and a bar for each row, drawn over the world without trees or stones.
    m->extra_ui() = items;
    run_frames(state, m, "ui40");
}

// The fixed count gives the percentiles a known 120 samples and stops the library from calling the
// function again with growing counts, each of which would open another window.
BENCHMARK(BM_EmptyWorld)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Trees800Stones400)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Trees2000Stones2000)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_GameTerrainFollow)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_GameTerrainHorizon)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Ui40TextLines)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
