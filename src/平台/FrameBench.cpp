/*
 * Collects frame times for one named phase at a time and reduces them to percentiles when it ends.
 * begin_phase empties the sample lists and notes the CPU and wall clocks, sample adds to the lists
 * while the phase is open, and end_phase takes the clock differences and stores, prints and logs
 * one line.
 */
#include "平台/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>

#include <sys/resource.h>

#include "平台/Log.h"

namespace 平台 {

FrameBench& FrameBench::get() {
    static FrameBench b;
    return b;
}

// Takes its own copy, so sorting leaves the caller's samples in frame order.
FrameBench::Summary FrameBench::summarise(std::vector<double> v) {
    Summary s;
    s.frames = static_cast<int>(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto rank = [&](double p) {
        // The rank counts from 1: with 10 samples, p50 is the 5th smallest and p95 is ceil(9.5),
        // the 10th.
        auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
        return v[std::clamp<std::size_t>(i, 1, v.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    s.max = v.back();
    return s;
}

namespace {
double wall_seconds() {
    // A steady clock keeps system time changes out of the phase length.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

double FrameBench::cpu_per_minute(double cpu_seconds, double wall) {
    return wall > 0.0 ? cpu_seconds / wall * 60.0 : 0.0;
}

double FrameBench::process_cpu_seconds() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void FrameBench::begin_phase(const std::string& name) {
    // Must come first, since the old phase's line still needs its name, samples and start clocks.
    end_phase();
    name_ = name;
    logic_.clear();
    render_.clear();
    total_.clear();
    cpu_start_ = process_cpu_seconds();
    wall_start_ = wall_seconds();
    open_ = true;
}

void FrameBench::sample(double logic_ms, double render_ms) {
    if (!open_) return;
    logic_.push_back(logic_ms);
    render_.push_back(render_ms);
    // Summed per frame because percentiles don't add up: the slowest logic and render frames may
    // differ.
    total_.push_back(logic_ms + render_ms);
}

namespace {
std::string figures(const char* what, const FrameBench::Summary& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s p50 %.2f p95 %.2f p99 %.2f 最大 %.2f", what, s.p50, s.p95, s.p99,
                  s.max);
    return buf;
}
} // namespace

void FrameBench::end_phase() {
    if (!open_) return;
    // Makes a second call do nothing; the samples stay until the next phase begins.
    open_ = false;
    const Summary logic = summarise(logic_), render = summarise(render_), total = summarise(total_);
    const double cpu = process_cpu_seconds() - cpu_start_, wall = wall_seconds() - wall_start_;
    char energy[96];
    std::snprintf(energy, sizeof energy, "；CPU 每分钟 %.1f 秒（%.2f 秒 / %.2f 秒）",
                  cpu_per_minute(cpu, wall), cpu, wall);
    std::string line = "性能 " + name_ + "：" + std::to_string(total.frames) + " 帧，毫秒：" +
                       figures("逻辑", logic) + "；" + figures("渲染", render) + "；" +
                       figures("合计", total) + energy;
    lines_.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    Log::info(line);
}

// Drops a running phase without reporting it.
void FrameBench::reset() {
    open_ = false;
    name_.clear();
    logic_.clear();
    render_.clear();
    total_.clear();
    lines_.clear();
}

} // namespace 平台
