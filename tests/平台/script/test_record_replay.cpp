// A recording played back gives the input model the very events it applied, frame by frame, and
// each frame the recorded time step.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/render/Screen.h"
#include "平台/script/Recorder.h"
#include "平台/script/ScriptPlayer.h"

namespace {

using 平台::Input;
using Kind = 平台::PointerAction::Kind;

// An input event together with the number of the frame in which it was applied, so that timing can
// be compared as well as content.
struct Seen {
    std::uint64_t frame;
    Input::Event event;
};

class RecordReplay : public 测试::EngineTest {
  protected:
    // Collects the events the input model applies and, if a recorder is given, passes them on to
    // it. The vector and the recorder are captured by address, so both must outlive the time in
    // which events can arrive.
    void watch(std::vector<Seen>& out, 平台::Recorder* also) {
        Input::get().set_observer([&out, also](const Input::Event& e) {
            out.push_back({平台::Time::frame(), e});
            if (also) also->observe(e);
        });
    }
    // Sets the size in both places that hold one: the screen and the input model.
    static void screen(int w, int h, float scale) {
        平台::Screen::set(w, h, scale);
        Input::get().set_screen_size(w, h);
    }
};

TEST_F(RecordReplay, EventsAndStepsComeBackExactly) {
    const std::string path = save_path("录制.txt");
    screen(1280, 720, 1.0f);
    std::vector<Seen> original;
    std::vector<double> steps;
    {
        平台::Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(path, 平台::AppOptions{}, error)) << error;
        watch(original, &rec);
        Input& in = Input::get();
        // The recorder is told of a frame after it has run, so the frame's events come before its
        // step in the file. The same step is kept for comparison with the replay.
        auto frame = [&](double dt) {
            engine().run_frame(dt);
            rec.frame_done(dt);
            steps.push_back(dt);
        };
        in.inject_key(平台::Key::LeftShift, true);
        in.inject_mouse_move({10.25f, 700.125f});
        in.inject_mouse_button(0, true);
        frame(0.016);
        for (int i = 0; i < 3; ++i)
            frame(1.0 / 60.0); // empty frames of one step share a line
        // One device id is too large for 32 bits and the next is negative. Scripts accept neither
        // kind, so the recorder has to write small ids of its own.
        in.inject_touch(1ll << 50, Kind::Down, {100.3f, 200.7f});
        in.inject_touch(-5, Kind::Down, {5.0f, 0.001f});
        in.inject_mouse_wheel({0.0f, -2.5f});
        in.inject_focus(false);
        in.inject_focus(true);
        in.inject_key(static_cast<平台::Key>(231), true); // Right GUI
        in.inject_mouse_button(2, true);
        in.inject_pad_connection(true);
        in.inject_pad_button(平台::PadButton::South, true);
        in.inject_pad_axis(平台::PadAxis::LeftY, 0.7512f);
        in.inject_pad_axis(平台::PadAxis::RightTrigger, 0.25f);
        frame(1.0 / 60.0);
        screen(800, 600, 2.0f); // a resize, as the window reports it before the frame's events
        // Coordinates such as 101.1 have no exact binary form; they come back equal only if the
        // file holds enough digits.
        in.inject_touch(1ll << 50, Kind::Move, {101.1f, 333.3f});
        in.inject_touch(-5, Kind::Up, {6.5f, 7.25f});
        in.inject_touch(1ll << 50, Kind::Cancel, {101.1f, 333.3f});
        in.inject_touch(42, Kind::Move, {1.0f, 1.0f}); // a finger that is not down
        in.inject_key(平台::Key::LeftShift, false);
        in.inject_pad_button(平台::PadButton::South, false);
        in.inject_pad_connection(false);
        frame(0.25);                                   // a stall
        in.inject_touch(99, Kind::Down, {3.0f, 4.0f}); // takes the lowest free id again
        // Two frames of zero length in a row: they must come back as two frames, not be dropped as
        // empty.
        frame(0.0);
        frame(0.0);
        rec.close();
    }
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_GE(original.size(), 15u);

    // Frame numbers are compared below, so the replay has to start from a fresh engine just as the
    // recording did.
    平台::Engine::reset();
    // The recording ended at 800 × 600 with scale 2. Going back to the starting size means that
    // the final size can only come from the replayed file.
    screen(1280, 720, 1.0f);
    std::vector<Seen> replayed;
    std::vector<double> replay_steps;
    平台::ScriptPlayer player;
    std::string error;
    ASSERT_TRUE(player.load_file(path, error)) << error;
    ASSERT_TRUE(player.is_replay());
    player.begin();
    player.apply_header();
    watch(replayed, nullptr);
    // The recording holds 8 frames (1 + 3 + 1 + 1 + 2); the limit only stops a replay that never
    // ends.
    for (int i = 0; i < 100; ++i) {
        // Negative while there are frames left; otherwise the exit status, 0 for success.
        int s = player.before_frame();
        if (s >= 0) {
            EXPECT_EQ(s, 0);
            break;
        }
        auto dt = player.frame_time();
        ASSERT_TRUE(dt) << "every frame of a recording has its step";
        engine().run_frame(*dt);
        replay_steps.push_back(*dt);
        ASSERT_EQ(player.after_frame(), -1) << player.failure();
    }
    // Compared exactly, without a tolerance: the steps must survive the trip through text to the
    // last bit.
    EXPECT_EQ(replay_steps, steps);
    EXPECT_EQ(平台::Screen::width(), 800);
    EXPECT_EQ(平台::Screen::height(), 600);
    EXPECT_EQ(平台::Screen::dpi_scale(), 2.0f);

    ASSERT_EQ(replayed.size(), original.size());
    std::map<std::int64_t, std::int64_t> finger; // original device → replayed device, one to one
    for (std::size_t i = 0; i < original.size(); ++i) {
        const auto& a = original[i];
        const auto& b = replayed[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.event.type, b.event.type);
        EXPECT_EQ(a.event.code, b.event.code);
        EXPECT_EQ(a.event.down, b.event.down);
        EXPECT_EQ(a.event.pos.x, b.event.pos.x);
        EXPECT_EQ(a.event.pos.y, b.event.pos.y);
        if (a.event.type == Input::Event::Type::Touch) {
            EXPECT_EQ(a.event.kind, b.event.kind);
            // emplace adds a pair only for a device not seen before and otherwise returns the
            // existing one, so later events of a finger are held to the id its first event had.
            auto [it, fresh] = finger.emplace(a.event.finger, b.event.finger);
            // A device that goes down again may get another id, since ids are reused once free;
            // the pair is then renewed instead of being reported as a mismatch.
            if (!fresh && a.event.kind == Kind::Down) it->second = b.event.finger;
            EXPECT_EQ(it->second, b.event.finger);
        }
    }
}

TEST_F(RecordReplay, TheFileSaysWhatItHolds) {
    const std::string path = save_path("录制.txt");
    screen(1280, 720, 1.0f);
    平台::AppOptions o;
    o.touch = true;
    o.developer = true;
    {
        平台::Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(path, o, error)) << error;
        Input::get().set_observer([&rec](const Input::Event& e) { rec.observe(e); });
        Input::get().inject_key(平台::Key::W, true);
        engine().run_frame(1.0 / 60.0);
        rec.frame_done(1.0 / 60.0);
        // Noted between two frames, so it must stand in the file after the first step and before
        // the next.
        rec.note_command("dev give 木头 3");
        // Five equal steps without events are written as one line ending in the count 5. The first
        // frame has the same step but stays apart, because the command comes between them.
        for (int i = 0; i < 5; ++i) {
            engine().run_frame(1.0 / 60.0);
            rec.frame_done(1.0 / 60.0);
        }
        rec.close();
        // The observer refers to rec, which is destroyed at the end of this block.
        Input::get().set_observer(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("replay\nseed 0"), std::string::npos) << text;
    EXPECT_NE(text.find("options --touch --dev\nscreen 1280 720 1\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("key down W\nstep 0.016666666666666666\ndev give 木头 3\nstep 0.016666666666666666 5\n"),
        std::string::npos)
        << text;
    // One frame with the key and five empty ones make 6: the total counts frames, not step lines.
    EXPECT_NE(text.find("# 共 6 帧"), std::string::npos) << text;
    std::string error;
    平台::ScriptPlayer p;
    // The test registers no such command, so the player must refuse the whole file at load instead
    // of stopping halfway through the replay.
    EXPECT_FALSE(p.load_text(text, error)) << "a dev line needs the dev command registered";
    EXPECT_NE(error.find("未知的命令：dev"), std::string::npos) << error;
}

TEST_F(RecordReplay, AnUnwritableFileIsAClearError) {
    平台::Recorder rec;
    std::string error;
    // The directory in the path does not exist; open reports that instead of creating it.
    EXPECT_FALSE(rec.open(save_dir() + "/没有这个目录/录制.txt", 平台::AppOptions{}, error));
    EXPECT_NE(error.find("无法写入录制文件"), std::string::npos) << error;
}

} // namespace
