/*
 * Moves the frame clocks forward: a 1 s hitch at scale 0.5 adds 1/6 s of game time and 1 s of real
 * time.
 */
#include "平台/Time.h"

#include <algorithm>

namespace 平台 {

void Time::advance(double real_dt) {
    if (real_dt < 0.0) real_dt = 0.0;
    real_delta_ = static_cast<float>(real_dt);
    delta_ = std::min(static_cast<float>(real_dt), kMaxDelta) * scale_;
    time_ += delta_;
    real_time_ += real_dt;
    ++frame_;
}

void Time::reset() {
    delta_ = real_delta_ = 0.0f;
    time_ = real_time_ = 0.0;
    scale_ = 1.0f;
    frame_ = 0;
}

} // namespace 平台
