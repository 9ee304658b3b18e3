#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Rigidbody.h"
#include "平台/physics/Shapes.h"

using namespace 平台;

namespace {

class PhysicsBodies : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Object* g = engine().create("地面");
        g->set_position({0, -0.5f, 0});
        g->add_component<BoxCollider>()->set_size({40, 1, 40});
    }
    Object* drop(Vec3 pos, const std::string& name = "掉落物") {
        Object* o = engine().create(name);
        o->set_position(pos);
        o->add_component<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        o->add_component<Rigidbody>();
        return o;
    }
};

TEST_F(PhysicsBodies, FallingBodyComesToRestOnTheGround) {
    EXPECT_FLOAT_EQ(Physics::get().gravity().y, -9.81f);
    Object* o = drop({1, 7, 2});
    auto* rb = o->get_component<Rigidbody>();
    step(1, 0.1);
    EXPECT_LT(o->position().y, 7.0f); // the pose is written back to the object
    EXPECT_LT(rb->velocity().y, -0.5f);
    step_seconds(4);
    EXPECT_NEAR(o->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(o->position().x, 1.0f, 0.05f);
    EXPECT_NEAR(o->position().z, 2.0f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // A ray finds it where it lies.
    auto hit = Physics::get().raycast({1, 5, 2}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), o);
}

// One drop point for a whole death: the overlapping drops part gently in the air (no burst of
// speed), land around the point and come to rest.
TEST_F(PhysicsBodies, DropsSpawnedAtOnePointDoNotFlyApart) {
    std::vector<Object*> drops;
    for (int i = 0; i < 8; ++i)
        drops.push_back(drop({0, 7, 0}));
    float parting = 0.0f, fastest = 0.0f;
    for (int f = 0; f < 300; ++f) {
        step();
        for (auto* d : drops) {
            Vec3 v = d->get_component<Rigidbody>()->velocity();
            fastest = std::max(fastest, glm::length(v));
            if (f < 40) parting = std::max(parting, glm::length(Vec3(v.x, 0, v.z)));
        }
    }
    EXPECT_LT(parting, 0.5f);
    EXPECT_LT(fastest, 14.0f); // never much faster than the fall itself (about 11.7 m/s from 7 m)
    for (auto* d : drops) {
        Vec3 p = d->position();
        EXPECT_LT(glm::length(Vec3(p.x, 0, p.z)), 5.0f);
        EXPECT_GT(p.y, 0.1f);
        EXPECT_LT(p.y, 1.5f);
        EXPECT_LT(glm::length(d->get_component<Rigidbody>()->velocity()), 0.1f);
    }
}

// The pool places an inactive object and activates it: it appears there, at rest.
TEST_F(PhysicsBodies, ActivationStartsAtThePlacedPoseWithZeroVelocity) {
    Object* o = drop({0, 5, 0});
    auto* rb = o->get_component<Rigidbody>();
    step(10);
    rb->set_velocity({3, 4, 0});
    o->set_active(false);
    EXPECT_TRUE(rb->sleeping());
    o->set_position({5, 3, 5});
    o->set_rotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
    o->set_active(true);
    step(1, 0.02);
    EXPECT_NEAR(o->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(o->position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(o->position().y, 3.0f - 9.81f * 0.02f * 0.02f, 2e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 0.01f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
    // Disabling the body leaves a static collider behind.
    rb->set_enabled(false);
    Vec3 was = o->position();
    step(10);
    EXPECT_EQ(o->position(), was);
    EXPECT_EQ(o->get_component<BoxCollider>()->motion(), Motion::Static);
}

// A pickup on the ground is held still every frame by giving it zero velocity: that alone must not
// keep it awake, while a real push still wakes it and moves it.
TEST_F(PhysicsBodies, HoldingARestingBodyStillLetsItSleepAndAPushWakesIt) {
    Object* o = drop({0, 0.25f, 0});
    auto* rb = o->get_component<Rigidbody>();
    rb->set_use_gravity(false);
    step(1, 0.02);
    ASSERT_FALSE(rb->sleeping());
    for (int i = 0; i < 5 * 60 && !rb->sleeping(); ++i) {
        rb->set_velocity({0, 0, 0});
        step(1);
    }
    EXPECT_TRUE(rb->sleeping());
    const Vec3 was = o->position();
    rb->set_velocity({0, 0, 0});
    step(3);
    EXPECT_TRUE(rb->sleeping());
    EXPECT_EQ(o->position(), was);
    rb->set_velocity({2, 0, 0});
    EXPECT_FALSE(rb->sleeping());
    step(10);
    EXPECT_GT(o->position().x, was.x + 0.1f);
}

} // namespace
