// The frame timings of a --bench run: nearest-rank percentiles, and one line per phase fed by the
// engine's own split of every frame.
#include "support/Harness.h"
#include "平台/FrameBench.h"

using namespace 平台;

namespace {

class FrameBenchTest : public 测试::EngineTest {
  protected:
    // get() hands out one shared object, so its phases and lines would otherwise carry over into
    // the next test.
    void TearDown() override {
        FrameBench::get().reset();
        EngineTest::TearDown();
    }
};

// The nearest rank is p × n rounded up, counted from 1 in the sorted samples. For 4, 1, 3, 2 the
// p50 rank is 2, giving 2, and the p95 rank is 3.8, rounded up to 4, giving 4. Results are always
// samples, so exact comparison works.
TEST_F(FrameBenchTest, PercentilesByNearestRank) {
    struct Case {
        std::vector<double> samples;
        double p50, p95, p99, max;
    };
    std::vector<double> hundred;
    // Filled from 100 down to 1, so the result is right only if summarise() sorts.
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);
    const std::vector<Case> cases = {
        {{}, 0, 0, 0, 0},
        {{7}, 7, 7, 7, 7},
        {{4, 1, 3, 2}, 2, 4, 4, 4},
        {hundred, 50, 95, 99, 100},
    };
    for (const auto& c : cases) {
        auto s = FrameBench::summarise(c.samples);
        EXPECT_EQ(s.frames, static_cast<int>(c.samples.size()));
        EXPECT_EQ(s.p50, c.p50);
        EXPECT_EQ(s.p95, c.p95);
        EXPECT_EQ(s.p99, c.p99);
        EXPECT_EQ(s.max, c.max);
    }
}

// Twelve frames run, but only 3 and 5 fall inside a phase. The two before the first phase and the
// two after end_phase() must not be counted.
TEST_F(FrameBenchTest, EachPhaseCountsItsOwnFramesOfTheEngine) {
    auto& bench = FrameBench::get();
    step(2); // not timed
    bench.begin_phase("甲");
    step(3);
    bench.begin_phase("乙"); // ends 甲
    step(5);
    bench.end_phase();
    step(2);
    ASSERT_EQ(bench.lines().size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the line's beginning.
    EXPECT_EQ(bench.lines()[0].rfind("性能 甲：3 帧，毫秒：逻辑 p50 ", 0), 0u) << bench.lines()[0];
    EXPECT_EQ(bench.lines()[1].rfind("性能 乙：5 帧", 0), 0u) << bench.lines()[1];
    for (const char* part : {"渲染 p50", "合计 p50", "p95", "p99", "最大", "；CPU 每分钟 "})
        EXPECT_NE(bench.lines()[1].find(part), std::string::npos) << part;
    EXPECT_TRUE(logged("性能 乙：5 帧"));
}

TEST_F(FrameBenchTest, EnergyIsCpuSecondsPerMinuteOfRealTime) {
    EXPECT_DOUBLE_EQ(FrameBench::cpu_per_minute(1.0, 1.0), 60.0); // one core busy throughout
    // 3 CPU seconds over 6 real ones is 3 / 6 × 60 = 30. With no time passed the answer is 0, not
    // a division by zero.
    EXPECT_DOUBLE_EQ(FrameBench::cpu_per_minute(3.0, 6.0), 30.0);
    EXPECT_DOUBLE_EQ(FrameBench::cpu_per_minute(2.0, 0.0), 0.0);
    EXPECT_GT(FrameBench::process_cpu_seconds(), 0.0); // the engine's set-up has run
}

} // namespace
