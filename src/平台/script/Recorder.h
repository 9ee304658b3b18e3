#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "平台/App.h"
#include "平台/input/Input.h"

namespace 平台 {

// Writes a run as a script that `--script` plays back (`linye --record FILE`): a `replay` header
// with the seeds, the switches and the screen size, then for every frame the input events as the
// input model applied them (keys, mouse, wheel, touches, focus), any window-size change, and the
// frame's time step (`step DT`, runs of equal empty frames as `step DT N`). Registered script
// commands the run played (the content's `dev`) are copied where they ran. The file is written as
// the run goes, so a run that breaks off still leaves what it did up to a second before.
class Recorder {
  public:
    ~Recorder();
    // False with a clear line in error when the file cannot be written.
    bool open(const std::string& path, const AppOptions& options, std::string& error);
    // Every input event as the frame applies it.
    void observe(const Input::Event& e);
    // A registered command the script ran between frames.
    void note_command(const std::string& line);
    // The frame has run with this time step.
    void frame_done(double dt);
    void close();
    long frames() const { return frames_; }

    // Shortest text that reads back as the same double.
    static std::string number_text(double v);

  private:
    struct Pending {
        Input::Event event;
        int touch_id = 0;
    };
    void write(const std::string& line);
    void flush_step();
    std::string event_line(const Pending& p, int screen_height) const;

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<Pending> events_;
    std::map<std::int64_t, int> touch_ids_; // fingers down: device id → the recording's small id
    int screen_w_ = 0, screen_h_ = 0;
    float screen_scale_ = 1.0f;
    double step_dt_ = 0.0;
    long step_count_ = 0;
    long frames_ = 0;
    bool write_failed_ = false;
};

// Sets app_hooks().start_recording / frame_done / run_ended to serve `--record FILE`.
void install_recorder();

} // namespace 平台
