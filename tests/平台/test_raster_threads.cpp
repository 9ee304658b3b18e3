// The software rasteriser's thread budget: chosen from the cores this process may use, one left
// for the game's thread and four at most, unless the command line or the environment says.
#include <sched.h>

#include <gtest/gtest.h>

#include "平台/window/RasterThreads.h"

using 平台::RasterThreads;

namespace {

TEST(RasterThreads, AutomaticLeavesOneCoreAndTakesFourAtMost) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {8, 4}, {64, 4}, {0, 1}};
    for (auto [cores, threads] : cases)
        EXPECT_EQ(RasterThreads::automatic(cores), threads) << cores << " cores";
}

TEST(RasterThreads, CommandLineThenEnvironmentThenAutomatic) {
    struct Case {
        std::optional<int> asked;
        const char* environment;
        int cores;
        std::optional<int> set;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, 2, 1},        // nothing said: the automatic choice
        {std::nullopt, "", 8, 4},             // an empty variable says nothing
        {std::nullopt, "7", 2, std::nullopt}, // the environment's count stays
        {3, "7", 2, 3},                       // the command line wins over it
        {0, nullptr, 8, 0},                   // 0: drawing on the calling thread
    };
    for (const Case& c : cases)
        EXPECT_EQ(RasterThreads::choose(c.asked, c.environment, c.cores), c.set)
            << (c.environment ? c.environment : "(unset)") << " " << c.cores;
}

TEST(RasterThreads, AllowedCoresFollowTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    int first = -1;
    for (int i = 0; i < CPU_SETSIZE && first < 0; ++i)
        if (CPU_ISSET(i, &saved)) first = i;
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(RasterThreads::allowed_cores(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(RasterThreads::allowed_cores(), CPU_COUNT(&saved));
}

} // namespace
