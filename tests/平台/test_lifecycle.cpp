/*
 * Checks the order in which the engine runs component hooks and what creating, cloning, looking
 * up, reparenting and destroying objects does to them. Most tests attach a Probe, whose hooks
 * append "label.hook" strings through g_calls to the fixture's own list, then step the engine by
 * whole frames and compare that list. Within a scene build the creation hooks wait until the build
 * function has returned; elsewhere they run inside add_component. Starts and frame hooks run in
 * step(), and destruction takes effect at the end of a frame, so many checks are made both before
 * and after a step.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Resources.h"

using namespace 平台;

namespace {

// Points at the list of the running test and is null between tests, when record() drops what it is
// given.
std::vector<std::string>* g_calls = nullptr;
void record(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

// Records every hook it receives under its label.
class Probe : public Behaviour<Probe> {
  public:
    std::string label = "?";
    int priority = 0;
    // Copy of value taken in on_start; -1 means that the start hook has not run. It shows whether
    // a field set after creation was in place by then.
    int seen_value = -1;
    int value = 0;
    int frames = 0;
    bool destroy_self_on_create = false;
    // Lower numbers run first: -100 comes before -90, and 0 comes last among the values used with
    // probe().
    int execution_priority() const override { return priority; }
    void on_create() override {
        record(label + ".create");
        // Only a request: the object stays alive until the end of the frame, so the rest of the
        // hook still runs on valid memory.
        if (destroy_self_on_create) engine().destroy(&object());
    }
    void on_start() override {
        seen_value = value;
        record(label + ".start");
    }
    void on_frame() override {
        ++frames;
        record(label + ".frame");
    }
    void on_destroy() override { record(label + ".destroy"); }
};

class Quiet : public Behaviour<Quiet> {};

class LifecycleTest : public 测试::EngineTest {
  protected:
    std::vector<std::string> calls;
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    // The engine is torn down first, while g_calls still points at a living list, so that hooks
    // run by the teardown have somewhere to write. Clearing the pointer first would lose those
    // records; not clearing it would leave it dangling once the fixture is gone.
    void TearDown() override {
        EngineTest::TearDown();
        g_calls = nullptr;
    }
    // The label and priority are set after add_component returns. Inside a scene build that is
    // early enough for the creation hook; outside one the hook has already run and recorded
    // "?.create", so such tests look only at later hooks.
    Probe* probe(Object* o, std::string label, int priority = 0) {
        auto* p = o->add_component<Probe>();
        p->label = std::move(label);
        p->priority = priority;
        return p;
    }
    // Keeps the records that end in suffix, in the order they came. The length is tested first
    // because the subtraction would wrap around for a shorter record.
    std::vector<std::string> only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(LifecycleTest, SceneCreationHooksAllRunBeforeStartsAndStartsFollowPriority) {
    load("场景", [&] {
        auto* a = engine().create("甲");
        probe(a, "hud", -50);
        auto* b = engine().create("乙");
        probe(b, "spawn", -100);
        probe(engine().create("子", b), "child", 0);
        probe(engine().create("丙"), "bag", -90);
    });
    step();
    // Creation follows the order of the build: hud, spawn, child, bag. Starts are sorted by
    // priority instead: -100, -90, -50, 0.
    std::vector<std::string> expect{"hud.create",  "spawn.create", "child.create", "bag.create",
                                    "spawn.start", "bag.start",    "hud.start",    "child.start"};
    // One step leaves twelve records: four creations, four starts and four frames. The first eight
    // are compared here, which also proves that no frame hook ran before the last start.
    std::vector<std::string> got(calls.begin(), calls.begin() + 8);
    EXPECT_EQ(got, expect);
    // Frame hooks run in the same priority order.
    EXPECT_EQ(only(".frame"),
              (std::vector<std::string>{"spawn.frame", "bag.frame", "hud.frame", "child.frame"}));
}

TEST_F(LifecycleTest, StartIsDeferredSoTheCreatorCanSetFieldsAndRunsOnce) {
    load("场景", [] {});
    auto* tpl = engine().create_template("模板");
    probe(tpl, "tpl");
    EXPECT_TRUE(calls.empty()) << "templates get no hooks";
    auto* inst = engine().instantiate(tpl);
    EXPECT_EQ(inst->name(), "模板(Clone)");
    auto* p = inst->get_component<Probe>();
    // The clone already carries the template's label when its creation hook runs, so the fields
    // are copied before the hook is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"tpl.create"}));
    p->value = 7;
    step();
    EXPECT_EQ(p->seen_value, 7);
    inst->set_active(false);
    step();
    inst->set_active(true);
    step(2);
    EXPECT_EQ(only(".start").size(), 1u);
    // One frame before the object is switched off, none while it is inactive and two after it is
    // switched on again: 1 + 0 + 2 = 3.
    EXPECT_EQ(p->frames, 3);
}

TEST_F(LifecycleTest, DuplicateDestroyedInItsCreationHookNeverStarts) {
    load("场景", [&] {
        auto* p = probe(engine().create("重复"), "dup");
        // Set after add_component, yet seen by the creation hook, because the hook waits for the
        // end of the build.
        p->destroy_self_on_create = true;
    });
    step(2);
    EXPECT_TRUE(only(".start").empty());
    EXPECT_EQ(only(".destroy").size(), 1u);
    EXPECT_EQ(engine().find_by_name("重复"), nullptr);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    load("场景", [] {});
    auto* parent = engine().create("父");
    auto* child = engine().create("子", parent);
    child->set_position({1, 2, 3});
    probe(child, "child");
    Handle<Object> h(child);
    step();
    engine().destroy(child);
    // The single ".destroy" record checked below depends on this second request being ignored.
    engine().destroy(child); // a second request is a no-op
    // Until the frame ends a marked object behaves as before: the handle is valid, the parent
    // still counts it, and lookups find it.
    EXPECT_TRUE(h);
    EXPECT_EQ(parent->child_count(), 1u);
    EXPECT_EQ(child->position(), Vec3(1, 2, 3));
    EXPECT_EQ(engine().find_by_name("子"), child);
    step();
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(parent->child_count(), 0u);
    EXPECT_EQ(only(".destroy").size(), 1u);
    EXPECT_THROW(h->name(), Fault);
    // The memory stays readable through the handle.
    EXPECT_EQ(h.raw()->name(), "子");
}

TEST_F(LifecycleTest, DestructionHookRunsForDisabledNeverStartedComponents) {
    load("场景", [] {});
    auto* o = engine().create("火堆预览");
    auto* p = probe(o, "fire");
    // Disabled before the first step, so on_start never runs. The destruction hook must not depend
    // on it, since what was set up on creation still has to be released.
    p->set_enabled(false);
    step();
    EXPECT_TRUE(only(".start").empty());
    engine().destroy(o);
    step();
    EXPECT_EQ(only(".destroy"), (std::vector<std::string>{"fire.destroy"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
    load("场景", [] {});
    auto* p = probe(engine().create("物"), "p");
    p->set_enabled(false);
    step(2);
    EXPECT_FALSE(p->started());
    p->set_enabled(true);
    step();
    EXPECT_TRUE(p->started());
    // The start and the first frame hook fall in the same step, so one step after enabling gives
    // one frame; the two disabled steps added none.
    EXPECT_EQ(p->frames, 1);
}

TEST_F(LifecycleTest, SceneSwitchDestroysTheOldSceneBeforeNewCreationHooks) {
    engine().register_scene("甲", [&] { probe(engine().create("管理"), "old"); });
    engine().register_scene("乙", [&] { probe(engine().create("管理"), "new"); });
    engine().load_scene_now("甲");
    // Created after the load, and so part of the scene that is about to be left; only
    // keep_across_loads lets it survive the switch.
    auto* keep = engine().create("常驻");
    probe(keep, "keep");
    engine().keep_across_loads(keep);
    step();
    // Drops the records of the first scene's creation, so that only the switch itself is examined.
    calls.clear();
    auto op = engine().load_scene("乙");
    EXPECT_EQ(engine().load_scene("乙"), op) << "a repeated request returns the pending operation";
    // The load takes a number of frames that the test does not fix. The limit of ten turns a load
    // that never finishes into a failure instead of an endless loop.
    for (int i = 0; i < 10 && !op->done; ++i)
        step();
    ASSERT_TRUE(op->done);
    auto destroyed = std::find(calls.begin(), calls.end(), "old.destroy");
    auto created = std::find(calls.begin(), calls.end(), "new.create");
    // Both records must exist before their positions are compared, because a missing one would
    // give the end iterator and make the order meaningless.
    ASSERT_NE(destroyed, calls.end());
    ASSERT_NE(created, calls.end());
    EXPECT_LT(destroyed, created);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "keep.destroy"), 0);
    EXPECT_EQ(engine().find_by_name("常驻"), keep);
    EXPECT_TRUE(logged("开始加载场景：乙"));
}

// Menu and game switched back and forth quickly: a scene left two switches ago is freed before the
// next one is built, so two large scenes never stand side by side; the one just left stays readable.
TEST_F(LifecycleTest, AQuickSecondSwitchFreesTheSceneLeftBeforeIt) {
    engine().register_scene("甲", [&] { engine().create("甲的对象"); });
    engine().register_scene("乙", [&] { engine().create("乙的对象"); });
    engine().load_scene_now("甲");
    step();
    // Held weakly, because an owning pointer would itself keep the left scene's object alive and
    // spoil the check.
    std::weak_ptr<Entity> 甲的(engine().find_by_name("甲的对象")->shared_entity());
    engine().load_scene_now("乙");
    step();
    EXPECT_FALSE(甲的.expired()) << "just left: still readable";
    std::weak_ptr<Entity> 乙的(engine().find_by_name("乙的对象")->shared_entity());
    engine().load_scene_now("甲");
    EXPECT_TRUE(甲的.expired()) << "left before the scene just left: freed before the new build";
    EXPECT_FALSE(乙的.expired()) << "left in this very frame: readable";
    // This is a new object built by the second load of 甲; the first one of that name has expired.
    ASSERT_NE(engine().find_by_name("甲的对象"), nullptr);
}

TEST_F(LifecycleTest, LookupsByTagNameAndPath) {
    load("场景", [] {});
    auto* a = engine().create("背包背景");
    a->set_tag("敌人");
    auto* b = engine().create("石头");
    b->set_tag("敌人");
    auto* kid = engine().create("背包的子级", a);
    auto* deep = engine().create("工作台背景", kid);
    kid->set_active(false);
    EXPECT_EQ(engine().find_by_tag("敌人"), a);
    // Both objects match, in creation order, and the single lookup above returns the first of
    // them.
    EXPECT_EQ(engine().find_all_by_tag("敌人"), (std::vector<Object*>{a, b}));
    // Makes the tag lookup pass over a and give b. Lookups by path still go through a and its
    // inactive child, as the checks below show.
    a->set_active(false);
    EXPECT_EQ(engine().find_by_tag("敌人"), b);
    EXPECT_EQ(engine().find_by_name("背包背景"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(a->find_child("背包的子级/工作台背景"), deep) << "paths include inactive children";
    EXPECT_EQ(a->find_child("背包的子级/没有"), nullptr);
    EXPECT_EQ(engine().find_by_path("背包背景/背包的子级"), kid);
    b->set_name("树");
    EXPECT_EQ(engine().find_by_name("树"), b);
    // An index past the last child gives null and no fault.
    EXPECT_EQ(a->child(5), nullptr);
}

TEST_F(LifecycleTest, ReparentKeepsWorldPlacement) {
    load("场景", [] {});
    auto* parent = engine().create("父");
    parent->set_position({10, 0, 0});
    parent->set_local_scale({2, 2, 2});
    auto* o = engine().create("物");
    o->set_position({12, 4, 0});
    o->set_parent(parent);
    EXPECT_NEAR(glm::distance(o->position(), Vec3(12, 4, 0)), 0.0f, 1e-5f);
    // The local values are worked out from the parent: (12 - 10) / 2 = 1 and 4 / 2 = 2 for the
    // position, and 1 / 2 = 0.5 for the scale.
    EXPECT_NEAR(glm::distance(o->local_position(), Vec3(1, 2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(o->local_scale().x, 0.5f, 1e-6f);
    o->set_parent(nullptr);
    EXPECT_NEAR(glm::distance(o->position(), Vec3(12, 4, 0)), 0.0f, 1e-5f);
    // Leaving a parent puts the object at the end of the root list, after the parent that was
    // created first.
    EXPECT_EQ(engine().roots().back(), o);
}

// A component referring into its own hierarchy and to an outside object.
class Tower : public Behaviour<Tower> {
  public:
    Handle<Object> muzzle;
    Handle<Object> outside;
    std::vector<int> drops{1, 2};
    // A copied handle still points at the template's own child, so each handle into the hierarchy
    // has to be passed to the map here. The outside handle is left as copied, because its target
    // is not cloned.
    void remap_references(const CloneMap& map) override { map.remap(muzzle); }
};

TEST_F(LifecycleTest, CloningCopiesFieldsByValueAndRemapsInternalReferences) {
    load("场景", [] {});
    auto* world = engine().create("世界");
    auto* tpl = engine().create_template("塔");
    auto* muzzle = engine().create_template("发射的点", tpl);
    auto* t = tpl->add_component<Tower>();
    t->muzzle = muzzle;
    t->outside = world;
    auto* a = engine().instantiate(tpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    auto* ta = a->get_component<Tower>();
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(ta->muzzle.get(), a->find_child("发射的点"));
    EXPECT_EQ(ta->outside.get(), world);
    ta->drops[0] = 99;
    EXPECT_EQ(t->drops[0], 1) << "the template's list is not shared";
    EXPECT_EQ(a->position(), Vec3(5, 0, 0));
    // A scene object can be cloned like a template, and the suffix is added to whatever name the
    // source has, so it appears twice.
    auto* b = engine().instantiate(a);
    EXPECT_EQ(b->name(), "塔(Clone)(Clone)");
    EXPECT_THROW(engine().instantiate(nullptr), Fault);
}

// Answers by type are kept per object; every change of its components must show in the next one.
TEST_F(LifecycleTest, ComponentLookupsFollowTheComponentsAnObjectHas) {
    load("场景", [] {});
    auto* o = engine().create("箱");
    EXPECT_EQ(o->get_component<Probe>(), nullptr);
    EXPECT_TRUE(o->get_components<Probe>().empty());
    auto* first = probe(o, "甲");
    // If the earlier answer of null were kept after add_component, this lookup would still miss.
    EXPECT_EQ(o->get_component<Probe>(), first) << "a miss asked before the component came";
    auto* second = probe(o, "乙");
    EXPECT_EQ(o->get_component<Probe>(), first) << "the first in component order";
    EXPECT_EQ(o->get_components<Probe>(), (std::vector<Probe*>{first, second}));
    EXPECT_EQ(o->get_component<Quiet>(), nullptr);
    // Both probes match the base type, so component order decides here too.
    EXPECT_EQ(o->get_component<Component>(), first) << "a base type finds the derived component";
    auto* copy = engine().instantiate(o);
    ASSERT_EQ(copy->get_components<Probe>().size(), 2u);
    EXPECT_NE(copy->get_component<Probe>(), first) << "a clone answers with its own components";
    EXPECT_EQ(copy->get_component<Probe>()->label, "甲");
    copy->add_component<Quiet>();
    EXPECT_NE(copy->get_component<Quiet>(), nullptr);
    EXPECT_EQ(o->get_component<Quiet>(), nullptr);
    engine().destroy(o);
    step();
    // The clone's answers must not lead to the source's components, which are destroyed by now.
    EXPECT_EQ(copy->get_component<Probe>()->label, "甲");
}

// Throws in its frame hook: the fault is logged with the type and hook and later frames still run.
class Faulty : public Behaviour<Faulty> {
  public:
    int frames = 0;
    Handle<Object> missing;
    void on_frame() override {
        ++frames;
        // The handle was never set, so the arrow throws a Fault and the line below is not reached.
        missing->set_active(true);
        frames += 100;
    }
};

TEST_F(LifecycleTest, FaultInAHookIsLoggedAndTheRestOfThatCallSkipped) {
    load("场景", [] {});
    auto* f = engine().create("坏")->add_component<Faulty>();
    step(2);
    // One per frame: the component is called again after its fault, and the addition of 100 never
    // happened.
    EXPECT_EQ(f->frames, 2);
    EXPECT_EQ(log_count("Faulty 的 每帧 出错"), 2) << log_text();
}

struct Manager : Behaviour<Manager> {
    // Static, so it outlives each test and engine; the test using it clears it at both ends.
    static inline Handle<Manager> single;
    void on_create() override { claim_single(single, this); }
};

TEST_F(LifecycleTest, SingleInstanceClaimTreatsADestroyedInstanceAsAbsent) {
    Manager::single = nullptr;
    load("场景", [] {});
    auto* first = engine().create("甲")->add_component<Manager>();
    auto* second_obj = engine().create("乙");
    // The claim is already held by first, so this newcomer's object is destroyed instead and is
    // gone after the step.
    second_obj->add_component<Manager>();
    step();
    EXPECT_EQ(Manager::single.get(), first);
    EXPECT_EQ(engine().find_by_name("乙"), nullptr);
    engine().destroy(&first->object());
    step();
    // Nobody cleared the handle: it reads as empty because its target is destroyed, which leaves
    // the place free for third.
    EXPECT_FALSE(Manager::single);
    auto* third = engine().create("丙")->add_component<Manager>();
    // No step is needed, since outside a scene build the creation hook runs inside add_component.
    EXPECT_EQ(Manager::single.get(), third);
    Manager::single = nullptr;
}

TEST_F(LifecycleTest, ObjectMarkedForDestructionStillRunsItsFrameHookThatFrame) {
    load("场景", [] {});
    auto* a = engine().create("甲");
    auto* pa = probe(a, "a", 0);
    auto* killer = engine().create("乙");
    struct Killer : Behaviour<Killer> {
        Handle<Object> target;
        // Runs before the probe, whose priority is 0, so the target is already marked when its own
        // turn comes in the same frame.
        int execution_priority() const override { return -10; }
        void on_frame() override {
            if (target) Engine::get().destroy(target.get());
        }
    };
    killer->add_component<Killer>()->target = a;
    step();
    // Read through a plain pointer after the destruction, which works because the memory is kept
    // for a few more frames.
    EXPECT_EQ(pa->frames, 1);
    EXPECT_FALSE(pa->alive());
}

} // namespace

namespace {
TEST_F(LifecycleTest, ResourcesByPathReturnRegisteredTemplatesOrNone) {
    auto* tpl = engine().create_template("木刀");
    Resources::register_template("装备/木刀", tpl);
    EXPECT_EQ(Resources::load("装备/木刀"), tpl);
    EXPECT_EQ(Resources::load("装备/没有"), nullptr);
    // An ordinary object is refused with a log line and nothing is stored, so loading that path
    // gives null, as for an unknown path.
    Resources::register_template("装备/场景物", engine().create("场景物"));
    EXPECT_TRUE(logged("只能把模板注册为资源"));
    EXPECT_EQ(Resources::load("装备/场景物"), nullptr);
}
} // namespace
