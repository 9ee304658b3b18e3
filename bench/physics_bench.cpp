/*
 * Measures the physics module directly, without running engine frames: sphere overlap queries
 * among static colliders, and fixed steps of falling bodies with and without those colliders. Both
 * benchmarks first build the same seeded world, which resets the engine, and reset it again at the
 * end. Since no frame runs, transforms set on objects must be handed to physics by an explicit
 * sync before a query or a step.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Rigidbody.h"
#include "平台/physics/Shapes.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"

using namespace 平台;

namespace {

// A game-sized world: the generated terrain and (by default) 4000 static trees (capsules) and
// stones (boxes).
void build_forest(int statics = 4000) {
    Engine::reset();
    Log::set_stderr(false);
    Object* ground = engine().create("地形");
    auto* terrain = ground->add_component<Terrain>();
    TerrainGenerator::Settings s;
    s.resolution = 257;
    TerrainGenerator(1234, s).apply(*terrain);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-120.0f, 120.0f);
    // Every third object is a stone, so 4000 statics make 1334 stones and 2666 trees.
    for (int i = 0; i < statics; ++i) {
        float x = u(rng), z = u(rng);
        Object* o = engine().create(i % 3 ? "树" : "石");
        o->set_position({x, terrain->sample_height(x, z), z});
        if (i % 3) {
            auto* c = o->add_component<CapsuleCollider>();
            c->set_radius(0.4f);
            c->set_height(5.0f);
            // Half the height up, so the capsule stands on the object's position instead of being
            // sunk halfway into the ground.
            c->set_center({0, 2.5f, 0});
        } else {
            o->add_component<BoxCollider>()->set_size({1.2f, 0.8f, 1.0f});
        }
    }
    Physics::get().sync_transforms();
}

void BM_OverlapSphereAmong4000Static(benchmark::State& state) {
    build_forest();
    auto& physics = Physics::get();
    std::mt19937 rng(9);
    // Narrower than the forest's ±120, so a query sphere of radius 3 never reaches past the
    // scattered area.
    std::uniform_real_distribution<float> u(-110.0f, 110.0f);
    std::size_t found = 0;
    for (auto _ : state) {
        auto hits = physics.overlap_sphere({u(rng), 6.0f, u(rng)}, 3.0f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders"] = static_cast<double>(physics.collider_count());
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::reset();
}
BENCHMARK(BM_OverlapSphereAmong4000Static)->Unit(benchmark::kMicrosecond);

// 50 pickups dropped 6 to 9 units above the ground, stepped while they fall and settle
// (respawned every 100 steps so the measure stays on moving bodies). The argument is the number
// of static colliders around them.
void BM_StepWith50FallingPickups(benchmark::State& state) {
    build_forest(static_cast<int>(state.range(0)));
    auto& physics = Physics::get();
    std::vector<Object*> drops;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    for (int i = 0; i < 50; ++i) {
        Object* o = engine().create("掉落物");
        o->add_component<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        auto* trigger = o->add_component<SphereCollider>();
        trigger->set_radius(1.0f);
        trigger->set_trigger(true);
        o->add_component<Rigidbody>();
        drops.push_back(o);
    }
    auto respawn = [&] {
        for (std::size_t i = 0; i < drops.size(); ++i) {
            Object* o = drops[i];
            o->set_active(false);
            // Five columns by ten rows, 10 m apart, then centred: i = 7 is column 2, row 1, so
            // about x = 0, z = -35, at height 15. The jitter of up to 3 m each way still leaves
            // about 4 m between neighbours, so their 1 m triggers start apart.
            float x = 10.0f * static_cast<float>(i % 5) + u(rng),
                  z = 10.0f * static_cast<float>(i / 5) + u(rng);
            o->set_position({x - 20.0f, 12.0f + static_cast<float>(i % 4), z - 45.0f});
            o->set_active(true);
        }
    };
    int n = 0;
    for (auto _ : state) {
        // n starts at 0, so the first pass places the drops before any step; the pause keeps
        // placing and syncing out of the measure.
        if (n++ % 100 == 0) {
            state.PauseTiming();
            respawn();
            physics.sync_transforms();
            state.ResumeTiming();
        }
        physics.physics_step(Time::kFixedStep);
    }
    state.counters["bodies"] = 50;
    Engine::reset();
}
// With 0 only the terrain is left, which shows what the 4000 statics add to a step.
BENCHMARK(BM_StepWith50FallingPickups)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
