#pragma once
#include <string>
#include <vector>

namespace 平台 {

// Frame timings of a measured run (`--bench`), phase by phase. Each frame's split comes from
// Engine::last_frame_timing (logic: everything before the present step; render: the present
// step, which draws and swaps); the pacing sleep of a windowed run is in neither. Beside them
// stands the energy a phase took: the whole process's CPU time (every thread, the software
// rasteriser's included) per minute of the phase's real time, sleeps counted. Ending a phase
// prints its line to stdout and the log.
class FrameBench {
  public:
    struct Summary {
        int frames = 0;
        double p50 = 0.0, p95 = 0.0, p99 = 0.0, max = 0.0;
    };

    static FrameBench& get();
    // Nearest-rank percentiles of the samples (all zero without samples).
    static Summary summarise(std::vector<double> samples);
    // CPU-seconds per minute of real time; 0 for a phase that took no time.
    static double cpu_per_minute(double cpu_seconds, double wall_seconds);
    // The whole process's user and system time so far, in seconds.
    static double process_cpu_seconds();

    // Ends the running phase, if any, and starts timing frames under this name.
    void begin_phase(const std::string& name);
    // Ends the running phase (no-op without one).
    void end_phase();
    bool in_phase() const { return open_; }
    // The lines of the phases ended so far.
    const std::vector<std::string>& lines() const { return lines_; }
    // One frame's split; the engine calls it at the end of every frame.
    void sample(double logic_ms, double render_ms);
    // Forgets everything (tests).
    void reset();

  private:
    std::string name_;
    std::vector<double> logic_, render_, total_;
    std::vector<std::string> lines_;
    double cpu_start_ = 0.0, wall_start_ = 0.0;
    bool open_ = false;
};

} // namespace 平台
