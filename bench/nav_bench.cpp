// Navigation: baking a 512 × 512 m noise terrain, and 30 agents walking it.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/nav/NavAgent.h"
#include "平台/nav/Navigation.h"

using namespace 平台;

namespace {

// Lattice value noise (own copy: the terrain module owns the perlin implementation).
float lattice(int x, int z, std::uint32_t seed) {
    // The coordinates become unsigned first, so negative ones wrap and the overflowing
    // multiplications stay defined. The result depends on x, z and seed alone, which is why
    // adjoining cells agree on the corners they share.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly; 0 maps to -1 and 0xffffff to 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

float value_noise(float x, float z, std::uint32_t seed) {
    // floor, not a plain cast, keeps the fraction positive west and south of the origin: x = -0.25
    // gives x0 = -1 and fx = 0.75, where truncation would give 0 and -0.25.
    const int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
    float fx = x - x0, fz = z - z0;
    // Smoothstep weights have zero slope at 0 and 1, so the surface crosses from cell to cell
    // without a crease.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fz = fz * fz * (3.0f - 2.0f * fz);
    const float a = lattice(x0, z0, seed), b = lattice(x0 + 1, z0, seed);
    const float c = lattice(x0, z0 + 1, seed), d = lattice(x0 + 1, z0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

float terrain_height(float x, float z) {
    // Four octaves with amplitudes 12, 5.4, 2.43 and about 1.09 m over lattice spacings of 64, 32,
    // 16 and 8 m, so heights stay within about 21 m of zero. Each octave has its own seed.
    float h = 0.0f, amp = 12.0f, freq = 1.0f / 64.0f;
    for (int o = 0; o < 4; ++o) {
        h += value_noise(x * freq, z * freq, 1234u + o * 7919u) * amp;
        amp *= 0.45f;
        freq *= 2.0f;
    }
    // A flat clearing around the origin, as the game's terrain has.
    const float r = std::sqrt(x * x + z * z);
    // The weight is 0 up to 20 m from the origin and 1 from 40 m; at 30 m, t = 0.5 and half the
    // height remains.
    const float t = std::fmin(std::fmax((r - 20.0f) / 20.0f, 0.0f), 1.0f);
    return h * t * t * (3.0f - 2.0f * t);
}

// A heightfield-like grid: size metres square, centred on the origin, one vertex per step metres.
NavGeometry terrain_geometry(float size, float step) {
    NavGeometry g;
    // n counts cells, so a side has n + 1 vertices: 512 m at 1 m gives 513 × 513 vertices and
    // 524288 triangles. The cast truncates, so step should divide size or the grid stops short of
    // its far edge.
    const int n = static_cast<int>(size / step);
    const float half = size * 0.5f;
    g.vertices.reserve(static_cast<std::size_t>(n + 1) * (n + 1) * 3);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -half + i * step, z = -half + j * step;
            g.vertices.insert(g.vertices.end(), {x, terrain_height(x, z), z});
        }
    g.triangles.reserve(static_cast<std::size_t>(n) * n * 6);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a and b lie on row j, c and d on the next row; with n = 512 the first cell is 0, 1,
            // 513, 514. The order a, c, b and b, c, d makes both normals point up; reversing it
            // would turn the ground face down.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            g.triangles.insert(g.triangles.end(), {a, c, b, b, c, d});
        }
    return g;
}

const NavGeometry& game_terrain() {
    // Built on the first call and shared afterwards, so repeated bakes reuse one grid.
    static const NavGeometry g = terrain_geometry(512.0f, 1.0f);
    return g;
}

class BenchTerrain : public Behaviour<BenchTerrain>, public NavGeometrySource {
  public:
    void append_nav_geometry(NavGeometry& out) const override { out = game_terrain(); }
};

void BM_NavBake512Terrain(benchmark::State& state) {
    Log::set_stderr(false);
    // Fetched before the loop to keep the noise and grid building out of the bake time.
    const NavGeometry& g = game_terrain();
    Navigation nav;
    nav.settings().threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!nav.bake(g)) state.SkipWithError("bake failed");
    }
    state.counters["tiles"] = nav.last_bake().tiles;
    state.counters["polygons"] = nav.last_bake().polygons;
    state.counters["triangles"] = nav.last_bake().triangles_in;
}
// Real time is measured because work on other threads would not show in the main thread's CPU
// time.
BENCHMARK(BM_NavBake512Terrain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Nav30AgentsStep(benchmark::State& state) {
    Log::set_stderr(false);
    Engine::reset();
    auto& e = engine();
    e.register_scene("野外", [] { engine().create("地形")->add_component<BenchTerrain>(); });
    e.load_scene_now("野外");
    // The bake has to follow the scene load, which creates the geometry source, and precede the
    // agents, which need a mesh to path on.
    if (!Navigation::get().bake()) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<NavAgent*> agents;
    std::uint32_t seed = 99;
    auto rnd = [&seed](float lo, float hi) {
        // The generator wraps modulo 2^32. Its low bits repeat quickly, so the value is taken from
        // the top 24.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto goal = [&](Vec3 from) {
        const float x = from.x + rnd(-40.0f, 40.0f), z = from.z + rnd(-40.0f, 40.0f);
        return Vec3(x, terrain_height(x, z), z);
    };
    for (int i = 0; i < 30; ++i) {
        const float x = rnd(-60.0f, 60.0f), z = rnd(-60.0f, 60.0f);
        auto* o = e.create("生物" + std::to_string(i));
        o->set_position({x, terrain_height(x, z), z});
        auto* a = o->add_component<NavAgent>();
        a->set_speed(3.0f);
        a->set_destination(goal(o->position()));
        agents.push_back(a);
    }
    e.run_frame(1.0 / 60.0);
    int retargets = 0;
    for (auto _ : state) {
        e.run_frame(1.0 / 60.0);
        // An agent whose path is still pending is passed over, so it gets no new goal before the
        // last one has taken effect. The new requests fall inside the timed loop and are part of
        // the step's cost.
        for (auto* a : agents)
            if (!a->path_pending() && a->remaining_distance() < 0.5f) {
                a->set_destination(goal(a->object().position()));
                ++retargets;
            }
    }
    state.counters["retargets"] = retargets;
    Engine::reset();
}
BENCHMARK(BM_Nav30AgentsStep)->Unit(benchmark::kMicrosecond);

} // namespace
