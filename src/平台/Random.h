#pragma once
#include <cstdint>
#include <vector>

namespace 平台 {

// The game's one random generator. Seeded from the clock at start; --seed N (and tests) fix it so a
// run repeats draw for draw. A float draw takes one raw value; an integer draw usually one (it may
// redraw to stay unbiased, which a fixed seed repeats too); an empty integer range takes none.
class Random {
  public:
    static void seed(std::uint64_t n);
    static void seed_from_clock();

    // a + (b − a) · k / (2^24 − 1) with k uniform in [0, 2^24 − 1]: both a and b can come out.
    static float range_float(float a, float b);
    // Uniform in [0, 1], both ends included.
    static float value() { return range_float(0.0f, 1.0f); }
    // Uniform in [a, b); b ≤ a gives a without drawing.
    static int range_int(int a, int b);

    // The float draw for a given k, so the mapping can be checked without chasing a seed.
    static float float_from_step(float a, float b, std::uint32_t k);
    static constexpr std::uint32_t kFloatSteps = (1u << 24) - 1;

    // Tests: raw 32-bit values served before the generator's own, first in first out.
    // The float draw takes k from the top 24 bits, so 0 gives a and 0xFFFFFFFF gives b.
    static void inject_raw_for_tests(std::vector<std::uint32_t> raw);

    static std::uint32_t next_raw();
};

} // namespace 平台
