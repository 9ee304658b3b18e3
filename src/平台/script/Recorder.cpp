/*
 * Turns a running game into a replay script. Input events queue in events_ as they are observed;
 * when the frame is done they become text lines, followed by that frame's time step, and runs of
 * empty frames with an equal step are counted instead of written one by one. Nothing is recorded
 * until open succeeds, since the other calls return at once while file_ is null. The hooks
 * installed at the bottom keep the recorder in a static slot and feed it input, played commands
 * and frame ends until the run is over.
 */
#include "平台/script/Recorder.h"

#include <charconv>
#include <memory>

#include "平台/CharConv.h"
#include "平台/Log.h"
#include "平台/render/Screen.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/script/StrictParse.h"

namespace 平台 {

namespace {
// Touch events for a finger that is not down change nothing; they get an id no finger ever has.
constexpr int kStrayTouch = 999999;
constexpr long kFlushEveryFrames = 60;
} // namespace

// Harmless after an explicit close: file_ is null by then, so the trailer is not written twice.
Recorder::~Recorder() {
    close();
}

// A failed conversion gives "0", so the line still has a number where the script parser expects
// one.
std::string Recorder::number_text(double v) {
    char buf[64];
    auto [end, ec] = 平台::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// The order of the lines matters to the player: comments are skipped, `replay` has to be the first
// command, and seed, options and screen count as header only while they follow it directly. On
// failure file_ stays null, which turns the later calls into no-ops.
bool Recorder::open(const std::string& path, const AppOptions& o, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "无法写入录制文件：" + clip_text(path);
        return false;
    }
    path_ = path;
    std::string switches;
    if (o.touch) switches += " --touch";
    if (o.developer) switches += " --dev";
    write("# 林野求生的一局录制。回放：linye --headless --script 本文件 --save-dir "
          "目录（目录里放录制开始时的存档）");
    std::string how = "# 录制时：";
    how += o.headless ? "无窗口" : "窗口";
    if (!switches.empty()) how += "，" + switches.substr(1);
    if (!o.start_scene.empty()) how += "，--scene " + o.start_scene;
    write(how);
    write("replay");
    const AppOptions& now = app_options();
    std::string seed = "seed ";
    // The seed line needs at least one number, so a run without a seed is written as 0; the id
    // seed is an optional second one, as in `seed 42 7`.
    seed += std::to_string(now.seed ? *now.seed : 0ull);
    if (auto ids = id_seed()) {
        seed += ' ';
        seed += std::to_string(*ids);
    }
    write(seed);
    if (!switches.empty()) write("options" + switches);
    screen_w_ = Screen::width();
    screen_h_ = Screen::height();
    screen_scale_ = Screen::dpi_scale();
    write("screen " + std::to_string(screen_w_) + " " + std::to_string(screen_h_) + " " +
          number_text(screen_scale_));
    // Puts the header on disk at once, so a run that breaks off before the first periodic flush
    // still leaves it.
    std::fflush(file_);
    return true;
}

// A failed write is logged once; write_failed_ then silences later failures, including the one
// close would report.
void Recorder::write(const std::string& line) {
    if (!file_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        if (!write_failed_) Log::error("录制文件写入失败：" + path_);
        write_failed_ = true;
    }
}

// Device finger ids can be large, while the script's touch command takes 0 to 1000000, so a finger
// gets the smallest free number when it goes down. With fingers 900 and 901 down they are 0 and 1;
// once 900 lifts, the next finger down is 0 again.
void Recorder::observe(const Input::Event& e) {
    if (!file_) return;
    Pending p{e, 0};
    if (e.type == Input::Event::Type::Touch) {
        auto it = touch_ids_.find(e.finger);
        if (e.kind == PointerAction::Kind::Down) {
            if (it == touch_ids_.end()) {
                auto taken = [this](int id) {
                    for (auto& [device, small] : touch_ids_)
                        if (small == id) return true;
                    return false;
                };
                int id = 0;
                while (taken(id))
                    ++id;
                it = touch_ids_.emplace(e.finger, id).first;
            }
            p.touch_id = it->second;
        } else if (it == touch_ids_.end()) {
            p.touch_id = kStrayTouch;
        } else {
            p.touch_id = it->second;
            // Up and Cancel free the number after it was copied into this event; a Move keeps it
            // for the events to come.
            if (e.kind != PointerAction::Kind::Move) touch_ids_.erase(it);
        }
    }
    events_.push_back(p);
}

// An empty result means the event has no script form (a code out of range or without a name), and
// frame_done drops it. Positions are flipped against h: at height 720 a y of 700 is written as 20.
std::string Recorder::event_line(const Pending& p, int h) const {
    const Input::Event& e = p.event;
    // Written from the top, as scripts are; the player turns them back in double, exactly.
    auto at = [h](glm::vec2 v) {
        return number_text(v.x) + " " + number_text(static_cast<double>(h) - static_cast<double>(v.y));
    };
    switch (e.type) {
    case Input::Event::Type::Key:
        if (e.code <= 0 || e.code >= kKeyCount) return "";
        return std::string("key ") + (e.down ? "down " : "up ") + key_name(static_cast<Key>(e.code));
    case Input::Event::Type::MouseMove:
        return "mouse move " + at(e.pos);
    case Input::Event::Type::MouseButton: {
        static const char* names[] = {"left", "right", "middle"};
        if (e.code < 0 || e.code > 2) return "";
        return std::string("mouse ") + (e.down ? "down " : "up ") + names[e.code];
    }
    case Input::Event::Type::Wheel:
        // Wheel values are amounts, not places, so they are not flipped.
        return "mouse wheel " + number_text(e.pos.x) + " " + number_text(e.pos.y);
    case Input::Event::Type::Touch: {
        const char* kind = e.kind == PointerAction::Kind::Down     ? "down"
                           : e.kind == PointerAction::Kind::Up     ? "up"
                           : e.kind == PointerAction::Kind::Cancel ? "cancel"
                                                                   : "move";
        return std::string("touch ") + kind + " " + std::to_string(p.touch_id) + " " + at(e.pos);
    }
    case Input::Event::Type::Focus:
        return std::string("focus ") + (e.down ? "gained" : "lost");
    case Input::Event::Type::PadButton: {
        std::string name = pad_button_name(static_cast<PadButton>(e.code));
        return name.empty() ? "" : std::string("pad ") + (e.down ? "down " : "up ") + name;
    }
    case Input::Event::Type::PadAxis: {
        std::string name = pad_axis_name(static_cast<PadAxis>(e.code));
        return name.empty() ? "" : "pad axis " + name + " " + number_text(e.pos.x);
    }
    case Input::Event::Type::PadConnection:
        return std::string("pad ") + (e.down ? "connect" : "disconnect");
    }
    return "";
}

// A count of one is left out: `step 0.016` is one frame, `step 0.016 5` is five.
void Recorder::flush_step() {
    if (step_count_ <= 0) return;
    write("step " + number_text(step_dt_) +
          (step_count_ > 1 ? std::string(" ") += std::to_string(step_count_) : std::string()));
    step_count_ = 0;
}

void Recorder::note_command(const std::string& line) {
    if (!file_) return;
    // The counted frames ran before this command, so their step has to reach the file first.
    flush_step();
    write(line);
}

void Recorder::frame_done(double dt) {
    if (!file_) return;
    ++frames_;
    std::vector<std::string> lines;
    const bool resized =
        Screen::width() != screen_w_ || Screen::height() != screen_h_ || Screen::dpi_scale() != screen_scale_;
    if (resized) {
        screen_w_ = Screen::width();
        screen_h_ = Screen::height();
        screen_scale_ = Screen::dpi_scale();
        lines.push_back("screen " + std::to_string(screen_w_) + " " + std::to_string(screen_h_) + " " +
                        number_text(screen_scale_));
    }
    // A replay sets the new size before this frame's events, so they are written against it.
    for (const auto& p : events_) {
        std::string l = event_line(p, screen_h_);
        if (!l.empty()) lines.push_back(std::move(l));
    }
    events_.clear();
    // Only an empty frame can join the count, because the player applies a step's input before its
    // first frame alone. A key press followed by three empty frames of the same dt gives the key
    // line and one step with count 4. The comparison is exact, so the replay gets the very same
    // steps.
    if (lines.empty() && step_count_ > 0 && dt == step_dt_) {
        ++step_count_;
    } else {
        // The earlier frames' step goes out before this frame's events, which belong to the step
        // that is still being counted.
        flush_step();
        for (auto& l : lines)
            write(l);
        step_dt_ = dt;
        step_count_ = 1;
    }
    if (frames_ % kFlushEveryFrames == 0) std::fflush(file_);
}

void Recorder::close() {
    if (!file_) return;
    flush_step();
    write("# 共 " + std::to_string(frames_) + " 帧");
    // Closing pushes out the last buffered text, so a full disk may show up only here.
    if (std::fclose(file_) != 0 && !write_failed_) Log::error("录制文件写入失败：" + path_);
    file_ = nullptr;
    Log::info("录制已保存：" + path_ + "（" + std::to_string(frames_) + " 帧）");
}

// ---------------------------------------------------------------- installation

namespace {
std::unique_ptr<Recorder>& recorder_slot() {
    static std::unique_ptr<Recorder> r;
    return r;
}
} // namespace

void install_recorder() {
    auto& hooks = app_hooks();
    hooks.start_recording = [](const AppOptions& o) {
        auto r = std::make_unique<Recorder>();
        std::string error;
        if (!o.record || !r->open(*o.record, o, error)) {
            std::fprintf(stderr, "%s\n", error.empty() ? "没有录制文件" : error.c_str());
            Log::error(error.empty() ? "没有录制文件" : error);
            return false;
        }
        // The observers keep this bare pointer, so it must stay in the slot for as long as they
        // are set.
        Recorder* raw = r.get();
        recorder_slot() = std::move(r);
        Input::get().set_observer([raw](const Input::Event& e) { raw->observe(e); });
        ScriptPlayer::set_command_observer([raw](const std::string& line) { raw->note_command(line); });
        Log::info("开始录制：" + *o.record);
        return true;
    };
    auto previous_done = hooks.frame_done;
    // Chained: a hook that was installed earlier runs first, then the recorder writes the frame.
    hooks.frame_done = [previous_done](double dt) {
        if (previous_done) previous_done(dt);
        if (recorder_slot()) recorder_slot()->frame_done(dt);
    };
    auto previous_end = hooks.run_ended;
    hooks.run_ended = [previous_end]() {
        if (previous_end) previous_end();
        if (auto& r = recorder_slot()) {
            // Both observers go before the recorder is destroyed; a later event would otherwise
            // call through a dangling pointer.
            Input::get().set_observer(nullptr);
            ScriptPlayer::set_command_observer(nullptr);
            r->close();
            r.reset();
        }
    };
}

} // namespace 平台
