/*
 * Keeps one process-wide Mersenne Twister and turns its 32-bit draws into floats and integers.
 * Both range functions take their raw values from next_raw, which serves injected test values
 * before the engine's own, so a test controls either kind of draw. The shared state is built and
 * clock-seeded on first use and has no lock.
 */
#include "平台/Random.h"

#include <chrono>
#include <deque>
#include <random>

namespace 平台 {
namespace {

struct RandomState {
    std::mt19937 engine;
    std::deque<std::uint32_t> injected;
    RandomState() {
        auto now = std::chrono::system_clock::now().time_since_epoch().count();
        reseed(static_cast<std::uint64_t>(now));
    }
    // Both halves of n feed the seed sequence, so seeds that differ only above bit 31 give
    // different runs. Queued test values are dropped, so inject after seeding.
    void reseed(std::uint64_t n) {
        std::seed_seq seq{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
        engine.seed(seq);
        injected.clear();
    }
};

RandomState& state() {
    static RandomState s;
    return s;
}

} // namespace

void Random::seed(std::uint64_t n) {
    state().reseed(n);
}

void Random::seed_from_clock() {
    state().reseed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint32_t Random::next_raw() {
    auto& s = state();
    if (!s.injected.empty()) {
        std::uint32_t v = s.injected.front();
        s.injected.pop_front();
        return v;
    }
    return static_cast<std::uint32_t>(s.engine());
}

void Random::inject_raw_for_tests(std::vector<std::uint32_t> raw) {
    auto& s = state();
    s.injected.insert(s.injected.end(), raw.begin(), raw.end());
}

float Random::float_from_step(float a, float b, std::uint32_t k) {
    if (k >= kFloatSteps) return b; // exact top end, whatever the rounding of a + (b − a)
    double t = static_cast<double>(k) / static_cast<double>(kFloatSteps);
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
}

float Random::range_float(float a, float b) {
    return float_from_step(a, b, next_raw() >> 8);
}

int Random::range_int(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can exceed int, as from INT_MIN to INT_MAX.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift with rejection of the short last bucket keeps every value equally likely.
    std::uint64_t m = static_cast<std::uint64_t>(next_raw()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For span 6 it is 4, so a draw whose low half is 0 to 3 is
        // redrawn; an injected 0 is therefore skipped.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next_raw()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

} // namespace 平台
