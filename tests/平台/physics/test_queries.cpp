#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Shapes.h"
#include "平台/physics/CharacterMover.h"

using namespace 平台;

namespace {

class PhysicsQueries : public 测试::EngineTest {
  protected:
    BoxCollider* box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, bool trigger = false) {
        Object* o = engine().create(name);
        o->set_position(pos);
        o->set_layer(layer);
        auto* c = o->add_component<BoxCollider>();
        c->set_size(size);
        c->set_trigger(trigger);
        return c;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->object().name());
        return out;
    }
};

// The placement test: a preview whose own collider is disabled still has bounds from its geometry,
// and the box built from them finds every overlapping collider, trigger volumes included, but never
// the disabled preview or a collider of an inactive object.
TEST_F(PhysicsQueries, BoxOverlapAroundDisabledPreview) {
    auto* preview = box("预览", {0, 0.5f, 0}, {2, 1, 4});
    preview->object().set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    preview->set_enabled(false);
    auto* wall = box("墙", {2.2f, 0.5f, 0}, {1, 1, 1});
    auto* zone = box("区域", {-1.5f, 0.5f, 0}, {1, 1, 1}, 0, true);
    auto* hidden = box("隐藏", {0, 0.5f, 0}, {1, 1, 1});
    hidden->object().set_active(false);
    box("远处", {10, 0.5f, 0}, {1, 1, 1});

    // Rotated a quarter turn: the 2 × 4 footprint lies 4 along x, 2 along z.
    Bounds b = preview->world_bounds();
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 0.5f, 1e-4f);

    auto& physics = Physics::get();
    auto hits = physics.overlap_box(b.center(), b.size() * 0.5f * 0.9f);
    // Ascending collider id: creation order here.
    EXPECT_EQ(names(hits), (std::vector<std::string>{"墙", "区域"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_LT(hits[0]->id(), hits[1]->id());
    EXPECT_EQ(hits[0], wall);
    EXPECT_EQ(hits[1], zone);
    EXPECT_EQ(names(physics.overlap_box(b.center(), b.size() * 0.45f, Quat(1, 0, 0, 0), kAllLayers, false)),
              (std::vector<std::string>{"墙"}));

    // The box turns with its rotation: a quarter turn swaps its reach along x and z.
    EXPECT_TRUE(physics.overlap_box(b.center(), b.size() * 0.45f, preview->object().rotation()).empty());

    // Enabled again, the preview is found; the inactive one still not.
    preview->set_enabled(true);
    EXPECT_EQ(names(physics.overlap_box(b.center(), b.size() * 0.45f)),
              (std::vector<std::string>{"预览", "墙", "区域"}));
}

TEST_F(PhysicsQueries, OverlapSphereSeesMovesAtOnceAndEveryColliderOfAnObject) {
    auto* a = box("甲", {0, 0, 0}, {1, 1, 1});
    Object* two = engine().create("双");
    two->set_position({3, 0, 0});
    two->add_component<SphereCollider>()->set_radius(0.5f);
    auto* cap = two->add_component<CapsuleCollider>();
    cap->set_center({0, 1, 0});
    auto& physics = Physics::get();
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"甲"}));
    // Moved without a step: the query syncs first.
    a->object().set_position({20, 0, 0});
    EXPECT_TRUE(physics.overlap_sphere({0, 0, 0}, 1.0f).empty());
    EXPECT_EQ(physics.overlap_sphere({20, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(names(physics.overlap_sphere({3, 0.5f, 0}, 1.0f)), (std::vector<std::string>{"双", "双"}));
    // Scaled objects scale their shapes.
    a->object().set_local_scale({4, 1, 1});
    EXPECT_EQ(physics.overlap_sphere({21.8f, 0, 0}, 0.1f).size(), 1u);
    EXPECT_NEAR(a->world_bounds().size().x, 4.0f, 1e-4f);
    // Destroyed: gone after the frame.
    engine().destroy(&a->object());
    step();
    EXPECT_TRUE(physics.overlap_sphere({21.8f, 0, 0}, 0.1f).empty());
}

// Queries one after another with no step between: a move of a collider's parent, and a move back,
// are seen by the very next query; queries with nothing moved in between keep answering alike.
TEST_F(PhysicsQueries, QueriesBetweenStepsSeeEveryParentMove) {
    Object* parent = engine().create("父");
    Object* child = engine().create("子", parent);
    child->set_local_position({1, 0, 0});
    child->add_component<SphereCollider>()->set_radius(0.5f);
    auto& physics = Physics::get();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(physics.overlap_sphere({1, 0, 0}, 0.1f).size(), 1u);
        EXPECT_EQ(physics.overlap_sphere({1, 0, 0}, 0.1f).size(), 1u);
        parent->set_position({0, 0, 10});
        EXPECT_TRUE(physics.overlap_sphere({1, 0, 0}, 0.1f).empty());
        EXPECT_TRUE(physics.raycast({1, 5, 10}, {0, -1, 0}).has_value());
        parent->set_position({0, 0, 0});
    }
}

TEST_F(PhysicsQueries, RayHonoursMaskTriggersAndDistance) {
    box("近", {3, 0, 0}, {1, 1, 1}, 3);
    box("远", {8, 0, 0}, {1, 1, 1}, 5);
    box("触发", {1.5f, 0, 0}, {0.5f, 3, 3}, 3, true);
    auto& physics = Physics::get();
    struct Case {
        LayerMask mask;
        bool triggers;
        float max;
        const char* expect; // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, true, Physics::kUnlimited, "触发", 1.25f},
        {kAllLayers, false, Physics::kUnlimited, "近", 2.5f},
        {1u << 5, true, Physics::kUnlimited, "远", 7.5f},
        {1u << 5, true, 7.0f, nullptr, 0},
        {(1u << 3) | (1u << 5), false, 100.0f, "近", 2.5f},
        {1u << 4, true, Physics::kUnlimited, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + (c.triggers ? " 含触发" : ""));
        auto hit = physics.raycast({0, 0, 0}, {2, 0, 0}, c.max, c.mask, c.triggers);
        if (!c.expect) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), c.expect);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    }
}

// The camera sweep starts inside the player's capsule; the ground ray may start inside a box.
TEST_F(PhysicsQueries, RaysAndSweepsIgnoreCollidersAroundTheirStart) {
    Object* player = engine().create("玩家");
    player->add_component<CharacterMover>();
    box("墙", {5.5f, 1, 0}, {1, 4, 4});
    box("石", {0, 1, 0}, {0.6f, 0.6f, 0.6f});
    auto& physics = Physics::get();

    auto sweep = physics.sphere_cast({0, 1, 0}, 0.5f, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->collider->object().name(), "墙");
    EXPECT_NEAR(sweep->distance, 4.5f, 0.02f);
    EXPECT_NEAR(sweep->normal.x, -1.0f, 1e-3f);

    auto ray = physics.raycast({0, 1, 0}, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider->object().name(), "墙");
    EXPECT_NEAR(ray->distance, 5.0f, 1e-3f);

    // From outside, the same colliders block.
    auto outside = physics.raycast({-3, 1, 0}, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->collider->object().name(), "玩家");
    auto short_sweep = physics.sphere_cast({-3, 1, 0}, 0.5f, {1, 0, 0}, 1.0f);
    EXPECT_FALSE(short_sweep);
}

} // namespace
