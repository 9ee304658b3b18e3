// The 3D render scale: the world's pixel size at a scale, the setting's text, and the automatic
// mode's steps down when frames run over the budget and up when the next step would still fit.
#include <gtest/gtest.h>

#include "平台/render/RenderScale.h"

using 平台::RenderScale;

namespace {

TEST(RenderScale, ScaledSizeRoundsEachSideAndKeepsTheWindowAtFullScale) {
    struct Case {
        int w, h;
        float scale;
        int sw, sh;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 1280, 720},    {1280, 720, 0.75f, 960, 540},   {1280, 720, 0.5f, 640, 360},
        {1920, 1080, 0.625f, 1200, 675}, {1366, 768, 0.875f, 1195, 672}, {1, 1, 0.5f, 1, 1},
        {721, 3, 0.5f, 361, 2},
    };
    for (const Case& c : cases) {
        int sw = 0, sh = 0;
        RenderScale::scaled_size(c.w, c.h, c.scale, sw, sh);
        EXPECT_EQ(sw, c.sw) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(sh, c.sh) << c.w << "x" << c.h << " at " << c.scale;
    }
}

TEST(RenderScale, TheSettingReadsBackAndBadTextIsRefused) {
    const std::pair<const char*, const char*> good[] = {
        {"自动", "自动"}, {"auto", "自动"}, {"1", "1"}, {"0.75", "0.75"}, {"0.5", "0.5"}, {"0.625", "0.625"}};
    for (auto [text, shown] : good) {
        auto s = RenderScale::parse(text);
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(s->text(), shown);
        EXPECT_EQ(RenderScale::parse(s->text())->text(), shown) << "saved and read back";
    }
    EXPECT_TRUE(RenderScale::parse("自动")->automatic());
    EXPECT_FLOAT_EQ(RenderScale::parse("0.75")->scale(), 0.75f);
    for (const char* bad : {"", "0.4", "1.5", "nan", "inf", "0.75x", "全", "-1"})
        EXPECT_FALSE(RenderScale::parse(bad)) << bad;
}

// Feeds one window of frames of the given time; returns the scale after it.
float judge(RenderScale& s, double ms) {
    for (int i = 0; i < RenderScale::kWindow; ++i)
        s.frame(ms);
    return s.scale();
}

TEST(RenderScale, AutomaticStepsDownOverBudgetAndUpOnlyWithRoom) {
    RenderScale s;
    s.set_automatic();
    EXPECT_FLOAT_EQ(judge(s, 14.0), 1.0f) << "inside the budget at full scale: stays";
    EXPECT_FLOAT_EQ(judge(s, 20.0), 0.875f);
    EXPECT_FLOAT_EQ(judge(s, 18.0), 0.75f);
    // At 0.75 a 12 ms frame would take 12 × (0.875 / 0.75)² = 16.3 ms a step up: over 80 % of the
    // budget, so it stays; at 9 ms (12.25 ms a step up) it goes up.
    EXPECT_FLOAT_EQ(judge(s, 12.0), 0.75f);
    EXPECT_FLOAT_EQ(judge(s, 9.0), 0.875f);
    for (int i = 0; i < 10; ++i)
        judge(s, 40.0);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMin) << "never below the least scale";
    for (int i = 0; i < 10; ++i)
        judge(s, 1.0);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMax) << "never above full scale";
}

TEST(RenderScale, AutomaticJudgesAWholeWindowAndIgnoresALoneSlowFrame) {
    RenderScale s;
    s.set_automatic();
    for (int i = 0; i < RenderScale::kWindow - 1; ++i)
        EXPECT_FALSE(s.frame(30.0)) << "no judgement before a whole window";
    EXPECT_TRUE(s.frame(30.0));
    EXPECT_FLOAT_EQ(s.scale(), 0.875f);
    // One slow frame in a window (an autosave) is below its 90th percentile.
    for (int i = 0; i < RenderScale::kWindow; ++i)
        s.frame(i == 5 ? 80.0 : 15.0);
    EXPECT_FLOAT_EQ(s.scale(), 0.875f);
}

TEST(RenderScale, AFixedScaleNeverMoves) {
    RenderScale s;
    s.set_fixed(0.8f);
    EXPECT_FLOAT_EQ(judge(s, 50.0), 0.8f);
    EXPECT_FLOAT_EQ(judge(s, 1.0), 0.8f);
    s.set_fixed(0.1f);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMin);
    s.set_fixed(3.0f);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMax);
}

} // namespace
