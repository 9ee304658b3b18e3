/*
 * Checks when coroutine routines started by a component run, wait, resume and end, and how the
 * clock behind their waits advances. A routine on Owner notes the frame number after each wait,
 * and the tests step the engine and compare the notes with the frame it started in. Hiding or
 * destroying the owner, a fault and an explicit stop must each end a routine for good. Several
 * tests finish by checking that the engine holds no routine any more.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace 平台;

namespace {

class Owner : public Behaviour<Owner> {
  public:
    // Frame numbers at which the routine passed each wait; shared so a test can read it after the
    // owner is gone.
    std::shared_ptr<std::vector<std::uint64_t>> resumed = std::make_shared<std::vector<std::uint64_t>>();
    // Set before the first wait, so reading it right after start_routine shows whether the body
    // began at once.
    bool first_segment_done = false;
    // Parameters are taken by value because the coroutine keeps them across the wait. It also uses
    // this afterwards, so it must not be resumed once the owner is destroyed.
    Routine wait_then_record(WaitKind kind, double seconds) {
        first_segment_done = true;
        switch (kind) {
        case WaitKind::GameSeconds:
            co_await WaitGame(seconds);
            break;
        case WaitKind::RealSeconds:
            co_await WaitReal(seconds);
            break;
        default:
            co_await NextFrame();
            break;
        }
        resumed->push_back(Time::frame());
    }
    Routine every_frame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            resumed->push_back(Time::frame());
        }
    }
    // Throws after a wait, so the fault comes up while the engine is resuming routines and not in
    // the caller of start_routine.
    Routine faulty() {
        co_await NextFrame();
        throw Fault("例程里的错误");
    }
    // Hides the object while the routine itself is running. The current segment must still finish,
    // recording 1, and only the part after the wait is dropped.
    Routine hide_own_object() {
        object().set_active(false);
        resumed->push_back(1);
        co_await NextFrame();
        resumed->push_back(2);
    }
};

class RoutineTest : public 测试::EngineTest {
  protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        load("场景", [] {});
        owner = engine().create("主人")->add_component<Owner>();
        step();
    }
};

enum class Interrupt { None, Deactivate, Destroy };
struct Case {
    WaitKind kind;
    double seconds;
    float scale;
    Interrupt interrupt;
    int expected_frames; // frames after the start frame until it resumes; -1 never
};

TEST_F(RoutineTest, ResumeFrameByWaitKindScaleAndOwnerState) {
    // Half a second is 30 frames, so a step is 1/60 s. At scale 0 a game wait never ends while a
    // real one still takes 30 frames, and a wait of 0 seconds still costs one frame.
    const Case cases[] = {
        {WaitKind::NextFrame, 0, 1, Interrupt::None, 1},
        {WaitKind::NextFrame, 0, 0, Interrupt::None, 1},
        {WaitKind::GameSeconds, 0.5, 1, Interrupt::None, 30},
        {WaitKind::GameSeconds, 0.5, 0, Interrupt::None, -1},
        {WaitKind::GameSeconds, 0.0, 1, Interrupt::None, 1},
        {WaitKind::RealSeconds, 0.5, 0, Interrupt::None, 30},
        {WaitKind::GameSeconds, 0.5, 1, Interrupt::Deactivate, -1},
        {WaitKind::RealSeconds, 0.5, 1, Interrupt::Destroy, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " s " << c.seconds << " scale "
                                          << c.scale << " interrupt " << int(c.interrupt));
        // Handles: after a destruction the owner's memory is the engine's to free.
        Handle<Object> o(engine().create("例程主人"));
        Handle<Owner> own(o->add_component<Owner>());
        // Copies the shared pointer, so the list can still be read after the Destroy case has
        // taken the owner away.
        const auto resumed = own->resumed;
        Time::set_scale(c.scale);
        const auto start = Time::frame();
        own->start_routine(own->wait_then_record(c.kind, c.seconds));
        EXPECT_TRUE(own->first_segment_done) << "the body up to the first wait runs at once";
        if (c.interrupt == Interrupt::Deactivate) o->set_active(false);
        if (c.interrupt == Interrupt::Destroy) engine().destroy(o.get());
        // Well past the 30 frames of the longest wait, so a routine that wrongly survived would
        // have resumed by now.
        step(45);
        if (c.interrupt == Interrupt::Deactivate) {
            o->set_active(true); // stopped for good: reactivation does not resume it
            step(45);
        }
        if (c.expected_frames < 0) {
            EXPECT_TRUE(resumed->empty());
        } else {
            ASSERT_EQ(resumed->size(), 1u);
            EXPECT_EQ((*resumed)[0] - start, static_cast<std::uint64_t>(c.expected_frames));
        }
        Time::set_scale(1);
        // In the Destroy case the handle is already empty and must not be used again.
        if (o) engine().destroy(o.get());
        step();
        EXPECT_FALSE(own);
    }
    EXPECT_EQ(engine().routine_count(), 0u);
}

TEST_F(RoutineTest, OverlappingRoutinesAreIndependentAndFaultsEndOnlyTheirRoutine) {
    owner->start_routine(owner->every_frame(3));
    owner->start_routine(owner->faulty());
    owner->start_routine(owner->every_frame(3));
    step(5);
    // Two routines with three notes each. The fault between them, raised in the first frame, must
    // not cost either one a frame.
    EXPECT_EQ(owner->resumed->size(), 6u);
    EXPECT_EQ(log_count("计时例程 出错：例程里的错误"), 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNotRun) {
    owner->object().set_active(false);
    // An id of 0 means nothing was started, and activating the object later must not start it
    // after all.
    EXPECT_EQ(owner->start_routine(owner->every_frame(1)), 0u);
    EXPECT_TRUE(logged("无法在未激活的对象上启动计时例程"));
    owner->object().set_active(true);
    step(3);
    EXPECT_TRUE(owner->resumed->empty());
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectEndsSafely) {
    owner->start_routine(owner->hide_own_object());
    step(3);
    EXPECT_EQ(*owner->resumed, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(engine().routine_count(), 0u);
}

TEST_F(RoutineTest, StopRoutineCancelsIt) {
    auto id = owner->start_routine(owner->every_frame(10));
    step(2);
    owner->stop_routine(id);
    step(3);
    // One note for each of the two frames before the stop, none for the three after it.
    EXPECT_EQ(owner->resumed->size(), 2u);
}

// A step of 1.0 s counts as 1/3 s of game time but in full as real time. At scale 0 the next 0.5 s
// leaves game time at 1/3 while real time reaches 1.5. The clock is shared, so it is reset before
// and after.
TEST(TimeTest, ScaledDeltaIsCappedAndGameTimeStopsAtScaleZero) {
    Time::reset();
    Time::advance(1.0);
    EXPECT_FLOAT_EQ(Time::delta(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::real_delta(), 1.0f);
    Time::set_scale(0);
    Time::advance(0.5);
    EXPECT_EQ(Time::delta(), 0.0f);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::real_time(), 1.5, 1e-9);
    Time::reset();
}

} // namespace
