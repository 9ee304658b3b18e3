/*
 * Drives an Animator with small hand-made clips and checks state changes, event firing and the
 * poses written to child objects. The fixture binds event names to listener methods and builds a
 * root with a body and an arm; each test then supplies its own controller. Tests set parameters or
 * call play(), step a known number of frames and compare states, counts and angles. A default step
 * is 1/60 s, so frame counts below convert directly to clip times.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/MathUtil.h"
#include "平台/anim/AnimationEvents.h"
#include "平台/anim/Animator.h"

using namespace 平台;

namespace {

// Counts the events it receives by name.
class Listener : public Behaviour<Listener> {
  public:
    std::map<std::string, int> got;
    std::vector<std::string> order;
    void hit() { note("攻击"); }
    void step_a() { note("甲"); }
    void step_b() { note("乙"); }
    void start_mark() { note("起"); }
    // Looks before reading, so an event that never came counts as 0 and at() cannot throw.
    int count(const std::string& n) const { return got.count(n) ? got.at(n) : 0; }

  private:
    void note(const std::string& n) {
        ++got[n];
        order.push_back(n);
    }
};

class Faulty : public Behaviour<Faulty> {
  public:
    // Throws on purpose, to show that one failing receiver does not keep the event from the
    // others.
    void hit() { throw std::runtime_error("坏了"); }
};

// Not registered for anything.
class Bystander : public Behaviour<Bystander> {
  public:
    void hit() { ++calls; }
    int calls = 0;
};

std::shared_ptr<AnimationClip> clip(const std::string& name, float length) {
    return std::make_shared<AnimationClip>(name, length);
}

class AnimTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One component type may have several bindings, and one name may serve several types: 攻击
        // reaches both Listener and Faulty.
        AnimationEvents::bind<Listener>("攻击", &Listener::hit);
        AnimationEvents::bind<Listener>("甲", &Listener::step_a);
        AnimationEvents::bind<Listener>("乙", &Listener::step_b);
        AnimationEvents::bind<Listener>("起", &Listener::start_mark);
        AnimationEvents::bind<Faulty>("攻击", &Faulty::hit);
        load("动画", [] {});
        root = engine().create("角色");
        // These names form the path 身体/左臂, relative to the root, that the clips use for their
        // tracks.
        body = engine().create("身体", root);
        arm = engine().create("左臂", body);
        listener = root->add_component<Listener>();
        // Has no controller yet. Each test sets one after it has defined its states and
        // transitions.
        animator = root->add_component<Animator>();
    }
    void TearDown() override {
        AnimationEvents::unbind_all();
        EngineTest::TearDown();
    }
    Object* root = nullptr;
    Object* body = nullptr;
    Object* arm = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

float angle_between(const Quat& a, const Quat& b) {
    // Angle in degrees between two rotations. The absolute value treats q and -q as equal, and the
    // cap at 1 keeps acos from returning NaN after rounding.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST_F(AnimTest, LoopingClipFiresItsEventOncePerLoopWhateverTheFrameRate) {
    auto walk = clip("走", 1.0f);
    // An event at time 0 fires when the state is entered and again at each wrap.
    walk->event(0.5f, "甲").event(0.0f, "起");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("走", walk, true);
    animator->set_controller(c);
    struct Rate {
        double dt;
        int frames;
    };
    // 0.5 s into each loop, and the start of each loop (the entry included).
    for (const Rate r : {Rate{1.0 / 60.0, 195}, Rate{0.13, 25}, Rate{0.3, 11}}) {
        // Counts start afresh for each rate, and play() puts the clip back at its start.
        listener->got.clear();
        animator->play("走");
        step(r.frames, r.dt);
        const double t = r.dt * r.frames;
        // For 195 frames at 1/60 s, t is 3.25: the event at 0.5 falls due at 0.5, 1.5 and 2.5, so
        // 3 times, and the start mark at 0, 1, 2 and 3, so 4 times. At 0.3 s per frame the event
        // times are jumped over and must still count.
        EXPECT_EQ(listener->count("甲"), static_cast<int>(std::floor(t - 0.5)) + 1) << "dt " << r.dt;
        EXPECT_EQ(listener->count("起"), static_cast<int>(std::floor(t)) + 1) << "dt " << r.dt;
    }
}

TEST_F(AnimTest, CrossFadeFiresEventsOfBothOutgoingAndIncomingClips) {
    auto a = clip("甲", 1.0f);
    a->event(0.9f, "甲");
    auto b = clip("乙", 1.0f);
    b->event(0.1f, "乙");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("甲", a);
    c->add_state("乙", b);
    c->add_bool("走");
    c->add_transition("甲", "乙").when("走", true).fade(0.4f);
    animator->set_controller(c);
    step(48); // 0.8 s into 甲
    // Set just before 甲 reaches its event at 0.9, so that the event falls inside the fade.
    animator->set_bool("走", true);
    step();
    EXPECT_TRUE(animator->in_transition());
    EXPECT_EQ(animator->next_state(), "乙");
    step(12); // 0.2 s of the fade: 甲 passes 0.9, 乙 passes 0.1
    EXPECT_TRUE(animator->in_transition());
    EXPECT_EQ(listener->count("甲"), 1);
    EXPECT_EQ(listener->count("乙"), 1);
    // Half a second, more than the fade has left. 乙 is still in its first loop, so its event is
    // not due again.
    step(30);
    EXPECT_FALSE(animator->in_transition());
    EXPECT_EQ(animator->current_state(), "乙");
    EXPECT_EQ(listener->count("甲"), 1) << "the outgoing clip is silent once the fade ends";
    EXPECT_EQ(listener->count("乙"), 1);
}

TEST_F(AnimTest, TriggerStaysSetUntilATransitionConsumesIt) {
    auto attack = clip("攻击", 0.5f);
    attack->event(0.2f, "攻击");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("空闲", clip("空闲", 1.0f));
    c->add_state("追击", clip("追击", 1.0f));
    c->add_state("攻击", attack, false);
    c->add_trigger("攻击");
    // The trigger is used by this transition alone, out of 追击, so setting it in 空闲 has no effect
    // yet.
    c->add_transition("追击", "攻击").on_trigger("攻击").fade(0.0f);
    c->add_transition("攻击", "追击").exit_at(1.0f).fade(0.0f);
    animator->set_controller(c);
    animator->set_trigger("攻击");
    step(30);
    EXPECT_TRUE(animator->trigger_set("攻击")) << "no transition out of 空闲 uses it";
    EXPECT_EQ(animator->current_state(), "空闲");
    // The trigger is still pending, so a single step in 追击 is enough to start the attack and use
    // it up.
    animator->play("追击");
    step();
    EXPECT_EQ(animator->current_state(), "攻击");
    EXPECT_FALSE(animator->trigger_set("攻击"));

    // Fired every frame (as a creature in reach does): one attack at a time, each hitting once.
    for (int i = 0; i < 75; ++i) {
        animator->set_trigger("攻击");
        step();
    }
    EXPECT_EQ(animator->current_state(), "攻击");
    // The 75 frames last 1.25 s. If each trigger restarted the clip, it would never reach its
    // event at 0.2 s and the count would stay at 0.
    EXPECT_GE(listener->count("攻击"), 2);
    EXPECT_LE(listener->count("攻击"), 3);

    animator->reset_trigger("攻击");
    EXPECT_FALSE(animator->trigger_set("攻击"));
}

TEST_F(AnimTest, ExitTimeTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->add_state("攻击", clip("攻击", 1.0f), false);
    c->add_state("走", clip("走", 1.0f), true);
    c->add_state("空闲", clip("空闲", 1.0f), true);
    c->add_bool("停");
    c->add_transition("攻击", "走").exit_at(0.75f).fade(0.0f);
    // Needs both the flag and the exit time. The flag alone does not end the walk at once.
    c->add_transition("走", "空闲").when("停", true).exit_at(0.5f).fade(0.0f);
    animator->set_controller(c);
    // 0.7 s is still short of the exit at 0.75, and the six frames that follow carry it past.
    step(42); // 0.7
    EXPECT_EQ(animator->current_state(), "攻击");
    step(6); // 0.8
    EXPECT_EQ(animator->current_state(), "走");
    step(36); // about 0.6 into 走: too late for this loop's 0.5
    animator->set_bool("停", true);
    // Brings the walk to about 1.45 s, just short of the second loop's exit at 1.5. The 12 frames
    // after it go beyond that.
    step(48);
    EXPECT_EQ(animator->current_state(), "走") << "waits for the next loop's exit time";
    step(12);
    EXPECT_EQ(animator->current_state(), "空闲");
}

TEST_F(AnimTest, PlayRestartsTheStateFromItsStartEvenWhenPlaying) {
    auto attack = clip("攻击", 1.0f);
    attack->event(0.2f, "攻击");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("空闲", clip("空闲", 1.0f));
    c->add_state("攻击", attack, false);
    animator->set_controller(c);
    animator->play("攻击");
    step(30);
    EXPECT_EQ(listener->count("攻击"), 1);
    animator->play("攻击");
    // Read without a step in between: play() resets the time immediately.
    EXPECT_EQ(animator->state_time(), 0.0f);
    step(30);
    EXPECT_EQ(listener->count("攻击"), 2);
    // Takes the restarted attack to 1.5 s, well past its end at 1.0.
    step(60);
    EXPECT_EQ(listener->count("攻击"), 2) << "a finished clip holds its end without firing again";
}

TEST_F(AnimTest, UnknownNamesWarnOnceEachAndChangeNothing) {
    auto c = std::make_shared<AnimatorController>();
    c->add_state("空闲", clip("空闲", 1.0f));
    c->add_bool("移动");
    animator->set_controller(c);
    // Three rounds, so a warning issued on each call would be counted three times.
    for (int i = 0; i < 3; ++i) {
        animator->set_bool("飞", true);
        animator->set_trigger("跳");
        animator->play("游泳");
        step();
    }
    EXPECT_EQ(log_count("动画参数不存在：飞"), 1);
    EXPECT_EQ(log_count("动画参数不存在：跳"), 1);
    EXPECT_EQ(log_count("动画状态不存在：游泳"), 1);
    EXPECT_EQ(animator->current_state(), "空闲");
    // An unknown name must not spill over into the parameter that does exist.
    EXPECT_FALSE(animator->get_bool("移动"));
}

TEST_F(AnimTest, FrozenAtTimeScaleZero) {
    auto walk = clip("走", 1.0f);
    walk->rotation("身体/左臂", 0.0f, Vec3(0.0f)).rotation("身体/左臂", 1.0f, Vec3(80.0f, 0.0f, 0.0f));
    walk->event(0.5f, "甲");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("走", walk);
    c->add_state("攻击", clip("攻击", 1.0f));
    c->add_trigger("攻击");
    c->add_any_transition("攻击").on_trigger("攻击");
    animator->set_controller(c);
    step(12);
    // Time and pose are kept as copies, to be compared exactly after the frozen frames.
    const float t = animator->state_time();
    const Quat pose = arm->local_rotation();
    Time::set_scale(0.0f);
    animator->set_trigger("攻击");
    // At normal speed these 120 frames would be 2 s, enough to pass the event at 0.5 and take the
    // transition.
    step(120);
    EXPECT_EQ(animator->state_time(), t);
    EXPECT_EQ(arm->local_rotation(), pose);
    EXPECT_EQ(listener->count("甲"), 0);
    // The trigger waits out the freeze and is used on the first step after the scale returns to 1.
    EXPECT_TRUE(animator->trigger_set("攻击"));
    EXPECT_EQ(animator->current_state(), "走");
    Time::set_scale(1.0f);
    step();
    EXPECT_TRUE(animator->in_transition());
}

TEST_F(AnimTest, PoseIsWrittenToTheChildPartAndBlendedDuringAFade) {
    const Quat rest = MathUtil::euler_to_quat({0.0f, 30.0f, 0.0f});
    // Set before the controller, so the animator takes this and not the identity as the arm's rest
    // pose.
    arm->set_local_rotation(rest);
    auto swing = clip("摆臂", 1.0f);
    swing->rotation("身体/左臂", 0.0f, Vec3(0.0f)).rotation("身体/左臂", 1.0f, Vec3(90.0f, 0.0f, 0.0f));
    swing->position("身体", 0.0f, Vec3(0.0f, 1.0f, 0.0f)).position("身体", 1.0f, Vec3(0.0f, 2.0f, 0.0f));
    auto still = clip("静止", 1.0f); // keys nothing: the arm goes back to rest
    auto c = std::make_shared<AnimatorController>();
    c->add_state("摆臂", swing, false);
    c->add_state("静止", still);
    c->add_trigger("停");
    c->add_transition("摆臂", "静止").on_trigger("停").fade(0.5f);
    animator->set_controller(c);
    step(30);
    const float t = animator->state_time();
    // The keys run from 0 to 90 degrees over one second, so half a second gives about 45 degrees,
    // and the body's height goes from 1 to about 1.5.
    EXPECT_LT(angle_between(arm->local_rotation(), MathUtil::euler_to_quat({90.0f * t, 0.0f, 0.0f})), 0.5f);
    EXPECT_NEAR(body->local_position().y, 1.0f + t, 1e-4f);

    animator->set_trigger("停");
    step();   // the fade starts
    step(15); // 0.25 s into a 0.5 s fade
    ASSERT_TRUE(animator->in_transition());
    // During the fade state_time() still belongs to the outgoing clip. It is capped because that
    // clip does not loop and holds its last key.
    const float out_t = std::min(animator->state_time(), 1.0f);
    const Quat outgoing = MathUtil::euler_to_quat({90.0f * out_t, 0.0f, 0.0f});
    // 0.25 s of a 0.5 s fade is halfway, so the arm should lie midway between the swing, still
    // moving, and the rest pose.
    const Quat expected = MathUtil::slerp_clamped(outgoing, rest, 0.5f);
    EXPECT_LT(angle_between(arm->local_rotation(), expected), 1.5f);
    step(30);
    EXPECT_EQ(animator->current_state(), "静止");
    EXPECT_LT(angle_between(arm->local_rotation(), rest), 0.1f);
}

TEST_F(AnimTest, EventsReachEveryRegisteredComponentInsideTheFaultBoundary) {
    root->add_component<Faulty>();
    // Has a method called hit but no binding, so the event must pass it by: receivers are found by
    // registration, not by method name.
    auto* bystander = root->add_component<Bystander>();
    auto* second = root->add_component<Listener>();
    auto attack = clip("攻击", 1.0f);
    // The second event has no binding at all and should leave one log line.
    attack->event(0.1f, "攻击").event(0.3f, "无人");
    auto c = std::make_shared<AnimatorController>();
    c->add_state("攻击", attack, false);
    animator->set_controller(c);
    step(30);
    EXPECT_EQ(listener->count("攻击"), 1);
    EXPECT_EQ(second->count("攻击"), 1) << "a fault in one receiver does not stop the others";
    EXPECT_EQ(bystander->calls, 0);
    // The exception is caught and its text logged, so stepping continues.
    EXPECT_TRUE(logged("动画事件 出错：坏了"));
    EXPECT_EQ(log_count("动画事件没有接收者：无人"), 1);
}

TEST_F(AnimTest, ClonesAnimateTheirOwnParts) {
    auto swing = clip("摆臂", 1.0f);
    swing->rotation("身体/左臂", 0.0f, Vec3(0.0f)).rotation("身体/左臂", 1.0f, Vec3(90.0f, 0.0f, 0.0f));
    auto c = std::make_shared<AnimatorController>();
    c->add_state("摆臂", swing, false);
    auto* tpl = engine().create_template("模板");
    // The inner call runs first and makes the body, which then becomes the arm's parent. The copy
    // gets parts with the same names.
    auto* tpl_arm = engine().create_template("左臂", engine().create_template("身体", tpl));
    tpl->add_component<Animator>()->set_controller(c);
    auto* copy = engine().instantiate(tpl);
    // One second plays the swing to its last key, where a clip that does not loop stays.
    step(60);
    EXPECT_LT(angle_between(copy->find_child("身体/左臂")->local_rotation(),
                            MathUtil::euler_to_quat({90.0f, 0.0f, 0.0f})),
              0.5f);
    // The template shares the controller with its copy, yet its own arm must keep the identity
    // rotation. Each animator has to find the parts under its own root.
    EXPECT_EQ(tpl_arm->local_rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace
