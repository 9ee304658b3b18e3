/*
 * Collects frame timings for a named phase and reduces them to one line of percentiles.
 * begin_phase opens a phase, sample adds to three parallel lists while it is open, and end_phase
 * summarises them, stores the line and prints it. The state sits in the shared object that get
 * returns.
 */
#include "平台/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "平台/Log.h"

namespace 平台 {

FrameBench& FrameBench::get() {
    static FrameBench b;
    return b;
}

FrameBench::Summary FrameBench::summarise(std::vector<double> v) {
    Summary s;
    s.frames = static_cast<int>(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Ranks count from 1: with 10 samples, p = 0.95 gives ceil(9.5) = 10, the largest value.
    auto rank = [&](double p) {
        auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
        return v[std::clamp<std::size_t>(i, 1, v.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    s.max = v.back();
    return s;
}

void FrameBench::begin_phase(const std::string& name) {
    // Has to run before name_ and the lists change, since it reports the old phase from them.
    end_phase();
    name_ = name;
    logic_.clear();
    render_.clear();
    total_.clear();
    open_ = true;
}

void FrameBench::sample(double logic_ms, double render_ms) {
    if (!open_) return;
    logic_.push_back(logic_ms);
    render_.push_back(render_ms);
    // Kept per frame because percentiles of the two parts do not add up to the percentile of their
    // sum.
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
    open_ = false;
    const Summary logic = summarise(logic_), render = summarise(render_), total = summarise(total_);
    std::string line = "性能 " + name_ + "：" + std::to_string(total.frames) + " 帧，毫秒：" +
                       figures("逻辑", logic) + "；" + figures("渲染", render) + "；" +
                       figures("合计", total);
    lines_.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    Log::info(line);
}

void FrameBench::reset() {
    open_ = false;
    name_.clear();
    logic_.clear();
    render_.clear();
    total_.clear();
    lines_.clear();
}

} // namespace 平台
