#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/physics/CharacterMover.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Shapes.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"

using namespace 平台;

namespace {

int g_enters = 0;
class Counter : public Behaviour<Counter> {
  public:
    void on_trigger_enter(Collider&) override { ++g_enters; }
};

// Flat ground with its top at y = 0 and a standard mover standing at the origin.
class PhysicsMover : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        box("地面", {0, -0.5f, 0}, {60, 1, 60});
        player = engine().create("玩家");
        mover = player->add_component<CharacterMover>();
        g_enters = 0;
    }
    BoxCollider* box(const std::string& name, Vec3 centre, Vec3 size) {
        Object* o = engine().create(name);
        o->set_position(centre);
        auto* c = o->add_component<BoxCollider>();
        c->set_size(size);
        return c;
    }
    // Walks like the game does: a horizontal part and a small downward push each frame.
    void walk(Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i)
            mover->move(Vec3(velocity.x, -1.0f, velocity.z) / 60.0f);
    }
    Vec3 feet() const { return player->position(); }
    Object* player = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(PhysicsMover, DefaultsAndGroundedAfterADownwardMove) {
    EXPECT_FLOAT_EQ(mover->skin(), 0.08f);
    EXPECT_FLOAT_EQ(mover->step_offset(), 0.3f);
    EXPECT_FLOAT_EQ(mover->slope_limit(), 45.0f);
    player->set_position({0, 0.02f, 0});
    mover->move({0, -0.5f, 0});
    EXPECT_TRUE(mover->grounded());
    EXPECT_GE(feet().y, -0.01f);
    EXPECT_LE(feet().y, 0.1f);
    // The tiny push of a frame at rest still finds the ground.
    for (int i = 0; i < 5; ++i) {
        mover->move({0, -1.0f / 60.0f, 0});
        EXPECT_TRUE(mover->grounded());
    }
    // No minimum distance: a millimetre sideways is a millimetre.
    float x = feet().x;
    mover->move({0.001f, 0, 0});
    EXPECT_NEAR(feet().x - x, 0.001f, 1e-5f);
}

TEST_F(PhysicsMover, NotGroundedInTheAirAndLandsOnTheGround) {
    player->set_position({0, 5, 0});
    mover->move({0, -0.1f, 0});
    EXPECT_FALSE(mover->grounded());
    EXPECT_NEAR(feet().y, 4.9f, 1e-4f);
    mover->move({0.5f, 0, 0});
    EXPECT_FALSE(mover->grounded());
    mover->move({0, 0.2f, 0}); // upward, nothing above
    EXPECT_FALSE(mover->grounded());
    mover->move({0, -20.0f, 0});
    EXPECT_TRUE(mover->grounded());
    EXPECT_NEAR(feet().y, 0.08f, 0.02f); // the skin above the ground
}

TEST_F(PhysicsMover, WalksUpAStepButNotOverAWall) {
    box("台阶", {3, 0.125f, 0}, {2, 0.25f, 6});
    player->set_position({0, 0.05f, 0});
    walk({4, 0, 0}, 50);
    EXPECT_GT(feet().x, 3.0f);
    EXPECT_GE(feet().y, 0.245f); // on the step, at most the skin above it
    EXPECT_LE(feet().y, 0.25f + 0.1f);
    EXPECT_TRUE(mover->grounded());

    box("墙", {8, 0.5f, 0}, {1, 1, 6});
    walk({4, 0, 0}, 60);
    EXPECT_LT(feet().x, 7.5f - 0.5f + 0.01f);
    EXPECT_GT(feet().x, 7.5f - 0.5f - 0.15f);
}

TEST_F(PhysicsMover, SlidesAlongAWall) {
    box("墙", {2.5f, 0.5f, 0}, {1, 1, 40});
    walk({3, 0, 3}, 90);
    // Kept out of the wall, but carried along it.
    EXPECT_LT(feet().x, 2.0f - 0.5f + 0.01f);
    EXPECT_GT(feet().z, 3.5f);
    EXPECT_TRUE(mover->touched_sides());
}

TEST_F(PhysicsMover, SlopeLimitDecidesWhichRampsItClimbs) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{25.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        Object* ramp = engine().create("坡");
        // A long slab tilted up toward +x, its low edge buried at x = 2.
        float t = glm::radians(c.degrees);
        ramp->set_rotation(glm::angleAxis(t, Vec3(0, 0, 1)));
        ramp->set_position(Vec3(2 + 5 * std::cos(t), 5 * std::sin(t) - 0.5f * std::cos(t), 0));
        ramp->add_component<BoxCollider>()->set_size({10, 1, 6});
        player->set_position({0, 0.05f, 0});
        walk({4, 0, 0}, 60);
        if (c.climbs) {
            EXPECT_GT(feet().y, 0.6f);
        } else {
            EXPECT_LT(feet().y, 0.35f);
        }
        engine().destroy(ramp);
        step();
    }
}

TEST_F(PhysicsMover, IsSeenByQueriesAndPassesThroughTriggersFiringThem) {
    Object* zone = engine().create("区");
    zone->set_position({2, 1, 0});
    auto* c = zone->add_component<BoxCollider>();
    c->set_size({1, 2, 4});
    c->set_trigger(true);
    zone->add_component<Counter>();
    auto hits = Physics::get().overlap_sphere({0, 1, 0}, 0.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], mover);

    player->set_position({0, 0.05f, 0});
    for (int i = 0; i < 40; ++i) {
        mover->move(Vec3(4, -1, 0) / 50.0f);
        step(1, 0.02);
    }
    EXPECT_GT(feet().x, 3.0f);
    EXPECT_EQ(g_enters, 1);
}

// Across generated hills the mover keeps to the surface the terrain samples: never through it,
// never floating, grounded nearly every frame.
TEST_F(PhysicsMover, WalksOverGeneratedTerrainOnItsSurface) {
    engine().destroy(engine().find_by_name("地面"));
    step();
    TerrainGenerator::Settings s;
    s.size = {120, 8, 120};
    s.position = {-60, -4, -60};
    s.resolution = 61;
    Object* ground = engine().create("地形");
    auto* terrain = ground->add_component<Terrain>();
    TerrainGenerator(3, s).apply(*terrain);
    player->set_position({0, terrain->sample_height(0, 0) - 4 + 0.05f, 0});
    int grounded = 0, frames = 0;
    float travelled = 0.0f;
    for (Vec3 dir : {Vec3(1, 0, 0.3f), Vec3(-0.4f, 0, 1), Vec3(-1, 0, -1)}) {
        for (int i = 0; i < 200; ++i, ++frames) {
            walk(glm::normalize(dir) * 5.0f, 1);
            grounded += mover->grounded() ? 1 : 0;
            travelled += glm::length(Vec3(mover->last_motion().x, 0, mover->last_motion().z));
            Vec3 p = feet();
            float surface = terrain->sample_height(p.x, p.z) - 4;
            // The capsule's lowest point touches ahead of or behind its centre on slopes.
            ASSERT_GT(p.y, surface - 0.6f) << "frame " << frames;
            ASSERT_LT(p.y, surface + 0.6f) << "frame " << frames;
        }
    }
    EXPECT_GT(grounded, frames * 8 / 10);
    EXPECT_GT(travelled, 0.7f * static_cast<float>(frames) * 5.0f / 60.0f); // hills slow it, nothing stops it
}

} // namespace
