#include <algorithm>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/physics/KinematicBody.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Rigidbody.h"
#include "平台/physics/Shapes.h"

using namespace 平台;

namespace {

std::vector<std::string>* g_events = nullptr;

// Writes "label.enter(other object)" for every trigger hook it receives.
class Recorder : public Behaviour<Recorder> {
  public:
    std::string label;
    bool throw_on_enter = false;
    void on_trigger_enter(Collider& other) override {
        note("enter", other);
        if (throw_on_enter) throw Fault("处理出错");
    }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_leave(Collider& other) override { note("leave", other); }

  private:
    void note(const char* what, Collider& other) {
        if (g_events) g_events->push_back(label + "." + what + "(" + other.object().name() + ")");
    }
};

class PhysicsTriggers : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        g_events = nullptr;
        EngineTest::TearDown();
    }
    // One physics step per frame.
    void steps(int n) { step(n, 0.02); }
    std::vector<std::string> take() {
        auto out = events;
        events.clear();
        return out;
    }
    // A static trigger box at the origin.
    Object* zone() {
        Object* o = engine().create("区");
        auto* c = o->add_component<BoxCollider>();
        c->set_size({2, 2, 2});
        c->set_trigger(true);
        o->add_component<Recorder>()->label = "区";
        return o;
    }
    // A moved-by-code sphere (an agent).
    Object* walker(Vec3 pos) {
        Object* o = engine().create("行者");
        o->set_position(pos);
        o->add_component<SphereCollider>()->set_radius(0.5f);
        o->add_component<KinematicBody>();
        o->add_component<Recorder>()->label = "行者";
        return o;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(PhysicsTriggers, EnterStayLeaveReachBothSides) {
    zone();
    Object* w = walker({5, 0, 0});
    steps(2);
    EXPECT_TRUE(take().empty());
    w->set_position({0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));
    steps(2);
    EXPECT_EQ(take(), (Events{"区.stay(行者)", "行者.stay(区)", "区.stay(行者)", "行者.stay(区)"}));
    w->set_position({5, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"区.leave(行者)", "行者.leave(区)"}));
    steps(2);
    EXPECT_TRUE(take().empty());
}

// Deactivation, disabling and destruction end a pair without a leave; coming back while still
// overlapping starts it afresh with an enter at the next step.
TEST_F(PhysicsTriggers, DroppedPairsEndSilentlyAndComeBackWithEnter) {
    Object* z = zone();
    Object* w = walker({0, 0, 0});
    steps(1);
    take();

    w->set_active(false);
    steps(2);
    EXPECT_TRUE(take().empty());
    w->set_active(true);
    EXPECT_TRUE(take().empty()); // nothing until the next step
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));

    z->get_component<BoxCollider>()->set_enabled(false);
    steps(2);
    EXPECT_TRUE(take().empty());
    z->get_component<BoxCollider>()->set_enabled(true);
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));

    // Destruction is deferred to the end of the frame: that frame's step still sees the walker.
    engine().destroy(w);
    steps(1);
    EXPECT_EQ(take(), (Events{"区.stay(行者)", "行者.stay(区)"}));
    steps(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(Physics::get().trigger_pair_count(), 0u);
}

TEST_F(PhysicsTriggers, StaticPairsAndFrozenTimeStaySilent) {
    zone();
    Object* rock = engine().create("石");
    rock->add_component<SphereCollider>();
    rock->add_component<Recorder>()->label = "石";
    steps(3);
    EXPECT_TRUE(take().empty()); // a static trigger and a static collider: never a pair

    walker({0, 0, 0});
    Time::set_scale(0.0f);
    step(10);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(Physics::get().step_count(), 3u);
    Time::set_scale(1.0f);
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));
}

// A trigger on a child of a rigid body reports to its own object and to the body's root; a
// handler that faults is logged and does not stop the others.
TEST_F(PhysicsTriggers, ChildColliderReachesBodyRootInsideFaultBoundary) {
    Object* z = zone();
    z->get_component<Recorder>()->throw_on_enter = true;
    Object* body = engine().create("掉落物");
    body->set_position({0, 0, 0});
    auto* rb = body->add_component<Rigidbody>();
    rb->set_use_gravity(false);
    body->add_component<Recorder>()->label = "掉落物";
    Object* child = engine().create("感应", body);
    child->add_component<SphereCollider>()->set_trigger(true);
    child->add_component<Recorder>()->label = "感应";
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(感应)", "感应.enter(区)", "掉落物.enter(区)", "区.stay(感应)",
                              "感应.stay(区)", "掉落物.stay(区)"}));
    EXPECT_TRUE(logged("处理出错"));
    EXPECT_TRUE(logged("触发进入"));
}

TEST_F(PhysicsTriggers, HandlerDisablingTheOtherSideStopsItsEvents) {
    zone();
    walker({0, 0, 0});
    struct Closer : Behaviour<Closer> {
        void on_trigger_enter(Collider& other) override { other.set_enabled(false); }
    };
    engine().find_by_name("区")->add_component<Closer>();
    steps(1);
    // The zone's recorder came first; the walker's collider went away before its own turn.
    EXPECT_EQ(take(), (Events{"区.enter(行者)"}));
    steps(1);
    EXPECT_TRUE(take().empty());
}

// A trigger volume reports only the layers it listens to; a pair needs one side that listens to
// the other's layer, and then both sides hear of it, as before.
TEST_F(PhysicsTriggers, TriggerLayersChooseWhichCollidersPair) {
    struct Case {
        const char* what;
        LayerMask zone_listens;
        int walker_layer;
        bool walker_trigger;
        LayerMask walker_listens;
        bool pairs;
    };
    const Case cases[] = {
        {"listened layer", 1u << 3, 3, false, kAllLayers, true},
        {"other layer", 1u << 3, 4, false, kAllLayers, false},
        {"no layer at all", 0u, 3, false, kAllLayers, false},
        {"deaf zone, walker trigger listens", 0u, 3, true, kAllLayers, true},
        {"both triggers, neither listens", 1u << 5, 3, true, 1u << 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Object* z = zone();
        z->get_component<BoxCollider>()->set_trigger_layers(k.zone_listens);
        Object* w = walker({0, 0, 0});
        w->set_layer(k.walker_layer);
        auto* wc = w->get_component<SphereCollider>();
        wc->set_trigger(k.walker_trigger);
        wc->set_trigger_layers(k.walker_listens);
        steps(1);
        const Events expected =
            k.pairs ? Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"} : Events{};
        EXPECT_EQ(take(), expected);
        EXPECT_EQ(Physics::get().trigger_pair_count(), k.pairs ? 1u : 0u);
        engine().destroy(z);
        engine().destroy(w);
        steps(1);
        take();
    }
}

// The layer is read every step: a collider that moves to a layer the volume does not listen to
// leaves it, and coming back enters again. A clone listens like its template.
TEST_F(PhysicsTriggers, LayerChangesLeaveAndEnterAndClonesKeepTheirLayers) {
    Object* tpl = engine().create_template("区");
    auto* tc = tpl->add_component<BoxCollider>();
    tc->set_size({2, 2, 2});
    tc->set_trigger(true);
    tc->set_trigger_layers(1u << 3);
    tpl->add_component<Recorder>()->label = "区";
    Object* z = engine().instantiate(tpl, {0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(z->get_component<BoxCollider>()->trigger_layers(), 1u << 3);
    z->set_name("区");
    Object* w = walker({0, 0, 0});
    w->set_layer(3);
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));
    w->set_layer(4);
    steps(2);
    EXPECT_EQ(take(), (Events{"区.leave(行者)", "行者.leave(区)"}));
    w->set_layer(3);
    steps(1);
    EXPECT_EQ(take(), (Events{"区.enter(行者)", "行者.enter(区)", "区.stay(行者)", "行者.stay(区)"}));
}

// Stay events skip components whose stay hook is the empty default; their enter and leave still
// come, and so do the stays of the others on the same object, every step.
TEST_F(PhysicsTriggers, ComponentsWithoutAStayHookStillHearEnterAndLeave) {
    struct EnterLeave : Behaviour<EnterLeave> {
        void on_trigger_enter(Collider& other) override {
            g_events->push_back("进出.enter(" + other.object().name() + ")");
        }
        void on_trigger_leave(Collider& other) override {
            g_events->push_back("进出.leave(" + other.object().name() + ")");
        }
    };
    Object* z = zone();
    z->add_component<EnterLeave>();
    Object* w = walker({0, 0, 0});
    steps(3);
    EXPECT_EQ(take(),
              (Events{"区.enter(行者)", "进出.enter(行者)", "行者.enter(区)", "区.stay(行者)",
                      "行者.stay(区)", "区.stay(行者)", "行者.stay(区)", "区.stay(行者)", "行者.stay(区)"}));
    w->set_position({5, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"区.leave(行者)", "进出.leave(行者)", "行者.leave(区)"}));
}

// A moving trigger that stands still (a tower's range) still notices the static colliders around it
// that move in, change layer, or go away, step after step.
TEST_F(PhysicsTriggers, AStillMovingTriggerSeesStaticCollidersComeChangeAndGo) {
    Object* range = walker({0, 0, 0});
    auto* rc = range->get_component<SphereCollider>();
    rc->set_radius(3.0f);
    rc->set_trigger(true);
    rc->set_trigger_layers(1u << 3);
    Object* rock = engine().create("石");
    rock->set_layer(4);
    rock->set_position({10, 0, 0});
    rock->add_component<SphereCollider>();
    rock->add_component<Recorder>()->label = "石";
    steps(2);
    EXPECT_TRUE(take().empty());
    rock->set_position({1, 0, 0});
    steps(1);
    EXPECT_TRUE(take().empty()) << "inside, but on a layer the volume does not listen to";
    rock->set_layer(3);
    steps(1);
    EXPECT_EQ(take(), (Events{"行者.enter(石)", "石.enter(行者)", "行者.stay(石)", "石.stay(行者)"}));
    rock->set_position({10, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"行者.leave(石)", "石.leave(行者)"}));
    rock->set_position({1, 0, 0});
    steps(1);
    take();
    engine().destroy(rock);
    steps(3);
    EXPECT_EQ(take(), (Events{"行者.stay(石)", "石.stay(行者)"})) << "the frame of the destruction only";
    EXPECT_EQ(Physics::get().trigger_pair_count(), 0u);
}

// A static trigger that listens to no layer is a shape for queries alone (what blocks a view): rays
// that include triggers meet it, bodies fall through it and nothing pairs with a solid walker in it
// until it listens again.
TEST_F(PhysicsTriggers, DeafStaticTriggerIsSeenByQueriesAloneUntilItListens) {
    Object* z = zone();
    auto* box = z->get_component<BoxCollider>();
    box->set_trigger_layers(0);
    Object* w = walker({0, 0, 0});
    Object* ball = engine().create("球");
    ball->set_position({0.3f, 3, 0});
    ball->add_component<SphereCollider>()->set_radius(0.2f);
    ball->add_component<Rigidbody>();
    steps(1);
    auto& physics = Physics::get();
    auto hit = physics.raycast({0, 5, 0.8f}, {0, -1, 0}, 10.0f, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), z);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(physics.raycast({0, 5, 0.8f}, {0, -1, 0}, 10.0f, kAllLayers, false));
    steps(100); // two seconds: the ball falls through the volume
    EXPECT_LT(ball->position().y, -1.5f);
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(physics.trigger_pair_count(), 0u);

    box->set_trigger_layers(kAllLayers);
    steps(1);
    const Events heard = take();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "区.enter(行者)"), heard.end());
    EXPECT_EQ(physics.trigger_pair_count(), 1u);
    engine().destroy(w);
}

} // namespace
