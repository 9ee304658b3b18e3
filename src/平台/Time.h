#pragma once
#include <cstdint>

namespace 平台 {

// Frame clocks, sampled once at the start of every frame by the engine.
class Time {
  public:
    // Scaled frame time: min(real frame time, 1/3 s) × scale.
    static float delta() { return delta_; }
    static float real_delta() { return real_delta_; }
    // Scaled game seconds since program start (not reset by scene loads).
    static double time() { return time_; }
    static double real_time() { return real_time_; }
    static float scale() { return scale_; }
    static void set_scale(float s) { scale_ = s < 0.0f ? 0.0f : s; }
    static std::uint64_t frame() { return frame_; }

    static constexpr float kMaxDelta = 1.0f / 3.0f;
    static constexpr float kFixedStep = 0.02f;

    // Engine only.
    static void advance(double real_dt);
    static void reset();

  private:
    static inline float delta_ = 0.0f;
    static inline float real_delta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double real_time_ = 0.0;
    static inline float scale_ = 1.0f;
    static inline std::uint64_t frame_ = 0;
};

} // namespace 平台
