/*
 * Pins down the value helpers: rounding, random draws, UUIDs, rotations, vector thresholds and
 * text formatting. Most tests run a table of inputs through a helper and compare the results,
 * while the random tests also check properties over many draws. Random keeps one sequence for the
 * whole process, so tests seed it or inject raw values before relying on what comes next.
 * Rotations are compared through same_rotation and angle_gap, because one rotation has two
 * quaternions and angles wrap at 360.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>
#include <string>

#include "平台/Format.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/Uuid.h"

using 平台::MathUtil;
using 平台::Quat;
using 平台::Random;
using 平台::Vec3;

namespace {

// Same rotation (q and −q are the same) within a small tolerance.
bool same_rotation(const Quat& a, const Quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and fabs
    // folds q and −q together. The tolerance lets through rotations about half a degree apart.
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

bool near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return glm::length(a - b) < eps;
}

// Angles on a circle: 359.99995 and 0 are neighbours.
float angle_gap(float a, float b) {
    float d = std::fabs(a - b);
    // For 359.99995 and 0 the plain difference is 359.99995, and going the other way round gives
    // 0.00005. Both angles must lie in 0 to 360, or the second term could turn negative.
    return std::fmin(d, 360.0f - d);
}

TEST(Rounding, HalfGoesToEven) {
    // These are mostly exact ties: 2.5 goes down to 2 and 3.5 up to 4. Doubles near 1e15 are 0.125
    // apart, so 1e15 + 0.5 is a true tie as well. The -0 is an integer zero, so the sign of a zero
    // result is not checked.
    const std::pair<double, double> table[] = {{2.5, 2}, {3.5, 4},   {-2.5, -2},        {0.5, 0},
                                               {1.5, 2}, {4.5, 4},   {-0.5, -0},        {2.4, 2},
                                               {2.6, 3}, {-3.5, -4}, {1e15 + 0.5, 1e15}};
    for (auto [in, out] : table) {
        EXPECT_EQ(MathUtil::round_half_even(in), out) << in;
        // Casting 1e15 to int would be undefined, so that row skips the int check and its clamped
        // result is tested below.
        if (std::fabs(out) < 1e9) {
            EXPECT_EQ(MathUtil::round_half_even_to_int(in), static_cast<int>(out)) << in;
        }
    }
    EXPECT_EQ(MathUtil::round_half_even_to_int(std::nan("")), 0);
    EXPECT_EQ(MathUtil::round_half_even_to_int(1e15 + 0.5), INT_MAX);
}

TEST(Rounding, TruncationGoesTowardZeroAndClamps) {
    // A plain cast of 1e20 or NaN to int is undefined in C++, so the last three rows fix the
    // results: the nearest int limit, and 0 for NaN.
    const std::pair<double, int> table[] = {{2.9, 2},        {-2.9, -2},       {0.999, 0},
                                            {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::nan(""), 0}};
    for (auto [in, out] : table)
        EXPECT_EQ(MathUtil::trunc_to_int(in), out) << in;
}

TEST(RandomNumbers, IntegerRangeExcludesTopAndCollapsesEmptyRanges) {
    Random::seed(12345);
    // The range [-3, 4) holds seven values, -3 to 3. The fixed seed makes the outcome the same on
    // every run.
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::range_int(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of [a, b) comes up";

    // Equal, reversed and extreme reversed bounds all return a.
    for (auto [a, b] : {std::pair{5, 5}, std::pair{5, 2}, std::pair{INT_MAX, INT_MIN}}) {
        // An empty range consumes nothing: the next draw is the one that would have come anyway.
        Random::seed(99);
        const std::uint32_t expected_next = Random::next_raw();
        Random::seed(99);
        EXPECT_EQ(Random::range_int(a, b), a);
        EXPECT_EQ(Random::next_raw(), expected_next);
    }
    Random::seed(7);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit a signed int, so a plain b - a
        // would overflow.
        int v = Random::range_int(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
    EXPECT_EQ(Random::range_int(0, 1), 0);
}

TEST(RandomNumbers, FloatRangeReachesBothEnds) {
    // Injected raw values: the top 24 bits are k.
    Random::inject_raw_for_tests({0x00000000u, 0xFFFFFFFFu, 0x000000FFu, 0x80000000u});
    // Each call uses up one injected value, so the order of these four checks matters. Dropping
    // the low 8 bits gives k = 0, 16777215, 0 and 8388608.
    EXPECT_EQ(Random::range_float(0.0f, 1.0f), 0.0f);
    // The comparison is exact: the largest k must give the upper bound itself, with no rounding
    // error from scaling.
    EXPECT_EQ(Random::range_float(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random::range_float(-2.0f, 5.0f), -2.0f) << "low bits do not move k";
    // Here k is 8388608 of at most 16777215, a hair over one half, hence the tolerance.
    EXPECT_NEAR(Random::range_float(0.0f, 1.0f), 0.5f, 1e-6f);

    EXPECT_EQ(Random::float_from_step(3.0f, 8.0f, 0), 3.0f);
    EXPECT_EQ(Random::float_from_step(3.0f, 8.0f, Random::kFloatSteps), 8.0f);
    EXPECT_EQ(Random::float_from_step(8.0f, 3.0f, Random::kFloatSteps), 3.0f) << "reversed bounds";

    Random::seed(2024);
    // Each starts at the opposite end, so the first draw replaces it.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    // About 20 of 20000 even draws should fall in each outer thousandth.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomNumbers, SameSeedRepeatsTheSequence) {
    // Eight rounds of one integer and one float draw, with separators so that neighbouring numbers
    // cannot run together. It continues from the current state, so the caller seeds first.
    auto draw = [] {
        std::string s;
        for (int i = 0; i < 8; ++i)
            s += std::to_string(Random::range_int(0, 1000)) + "," +
                 平台::shortest(Random::range_float(-1, 1)) + ";";
        return s;
    };
    Random::seed(42);
    const std::string first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Uuid, VersionFourLowercaseAndNotTiedToGameSeed) {
    // The third group starts with the version digit 4, and the fourth with 8, 9, a or b, the four
    // digits the standard variant bits allow.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        std::string id = 平台::Uuid::v4();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
    Random::seed(1);
    // Reseeding the game's generator must not bring the same id back.
    const std::string a = 平台::Uuid::v4();
    Random::seed(1);
    EXPECT_NE(平台::Uuid::v4(), a);
}

TEST(Rotations, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Angles come back wrapped: 400 reads as 40 and -45 as 315. Pitch stays within ±90 here, since
    // a steeper pitch describes the same rotation as another triple and would read back as that
    // one.
    const Case table[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{-10, 0, 0}, {350, 0, 0}},      {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}}, {{30, 400, -45}, {30, 40, 315}}, {{-80, 180, 170}, {280, 180, 170}},
        {{90, 30, 0}, {90, 30, 0}}, {{-90, 200, 0}, {270, 200, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vec3 e = MathUtil::quat_to_euler(MathUtil::euler_to_quat(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // A true 0 may read as slightly under 360, so the gap is measured round the circle.
            EXPECT_LT(angle_gap(e[i], c.out[i]), 0.02f) << "axis " << i << " read " << e[i];
        }
    }
    // Straight down with roll: the roll folds into yaw, and the rotation itself is unchanged.
    Quat gimbal = MathUtil::euler_to_quat({90, 30, 20});
    Vec3 e = MathUtil::quat_to_euler(gimbal);
    // At a pitch of 90, yaw and roll turn about the same axis and only their combination is
    // defined. The inputs 30 and 20 therefore cannot be recovered, and the check compares whole
    // rotations.
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_TRUE(same_rotation(MathUtil::euler_to_quat(e), gimbal));
}

TEST(Rotations, AxesAreLeftHandedYUpZForward) {
    // At rest forward is +z, right is +x and up is +y. A yaw of 90 carries forward to +x and right
    // to -z.
    EXPECT_TRUE(near(MathUtil::forward(MathUtil::euler_to_quat({0, 90, 0})), {1, 0, 0})) << "yaw right to +x";
    EXPECT_TRUE(near(MathUtil::right(MathUtil::euler_to_quat({0, 90, 0})), {0, 0, -1}));
    Vec3 pitched = MathUtil::forward(MathUtil::euler_to_quat({10, 0, 0}));
    EXPECT_LT(pitched.y, 0.0f) << "positive pitch looks down";
    EXPECT_TRUE(near(MathUtil::up(MathUtil::euler_to_quat({0, 0, 90})), {-1, 0, 0}));
}

TEST(Rotations, LookAlongPointsForwardAndHandlesZero) {
    EXPECT_EQ(MathUtil::look_along({0, 0, 0}), Quat(1, 0, 0, 0));
    // A tiny direction is treated like zero and gives the identity, whose w comes first in this
    // constructor.
    EXPECT_EQ(MathUtil::look_along({0.000001f, 0, 0}), Quat(1, 0, 0, 0));
    EXPECT_TRUE(same_rotation(MathUtil::look_along({0, 0, 5}), Quat(1, 0, 0, 0)));
    EXPECT_TRUE(same_rotation(MathUtil::look_along({1, 0, 0}), MathUtil::euler_to_quat({0, 90, 0})));
    EXPECT_TRUE(same_rotation(MathUtil::look_along({0, 0, -1}), MathUtil::euler_to_quat({0, 180, 0})));
    // The lengths vary, so the direction must be normalised inside. The last two are vertical,
    // where world up gives no sideways direction.
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(3, -4, 0), Vec3(-1, 2, -3), Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
        Quat q = MathUtil::look_along(dir);
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        EXPECT_TRUE(near(MathUtil::forward(q), glm::normalize(dir)));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Roll has no clear meaning near vertical. (3, -4, 0) is checked because 4 < 4.95, while
        // (0, 1, 0) is skipped because 1 > 0.99.
        if (std::fabs(dir.y) < glm::length(dir) * 0.99f) {
            EXPECT_NEAR(MathUtil::right(q).y, 0.0f, 1e-5f) << "no roll";
            EXPECT_GT(MathUtil::up(q).y, 0.0f);
        }
    }
}

TEST(Rotations, BlendsClampTAndTakeTheShortArc) {
    const Quat a(1, 0, 0, 0);
    const Quat b = MathUtil::euler_to_quat({0, 90, 0});
    EXPECT_TRUE(same_rotation(MathUtil::slerp_clamped(a, b, -1.0f), a));
    EXPECT_TRUE(same_rotation(MathUtil::slerp_clamped(a, b, 2.0f), b));
    // The dot product of a and −b is about -0.71, so one side must be negated first. Blending
    // without that would end at yaw -135 instead of 45.
    EXPECT_TRUE(same_rotation(MathUtil::slerp_clamped(a, -b, 0.5f), MathUtil::euler_to_quat({0, 45, 0})))
        << "−q is the same rotation: the blend must not go the long way";
    EXPECT_EQ(MathUtil::lerp_clamped(Vec3(0), Vec3(10, 20, 30), 1.5f), Vec3(10, 20, 30));
    EXPECT_EQ(MathUtil::lerp_clamped(Vec3(0), Vec3(10, 20, 30), -1.0f), Vec3(0));
    EXPECT_EQ(MathUtil::lerp_clamped(2.0f, 4.0f, 0.5f), 3.0f);
}

TEST(Vectors, ThresholdsOfNormaliseEqualityAndPlaneProjection) {
    // The cutoff lies between lengths 0.00001 and 0.00002: at or below it the result is the zero
    // vector, above it a unit vector.
    EXPECT_EQ(MathUtil::normalized({0.00001f, 0, 0}), Vec3(0));
    EXPECT_EQ(MathUtil::normalized({0, 0, 0}), Vec3(0));
    EXPECT_TRUE(near(MathUtil::normalized({0.00002f, 0, 0}), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(near(MathUtil::normalized({3, 0, 4}), {0.6f, 0, 0.8f}, 1e-6f));

    EXPECT_TRUE(MathUtil::approx_equal({1, 2, 3}, {1, 2, 3.000009f}));
    EXPECT_FALSE(MathUtil::approx_equal({1, 2, 3}, {1, 2, 3.00002f}));

    // The normal need not be of unit length: (1,1,0) - (0,2,0) * 2/4 = (1,0,0). A zero normal
    // leaves the vector as it was instead of dividing by zero.
    EXPECT_EQ(MathUtil::project_on_plane({1, 1, 0}, {0, 2, 0}), Vec3(1, 0, 0));
    EXPECT_EQ(MathUtil::project_on_plane({1, 1, 0}, {0, 0, 0}), Vec3(1, 1, 0));
}

TEST(Formatting, CompositePlaceholdersAndArgumentForms) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // A scoped enum does not convert to int by itself, so format has to print its underlying
    // value.
    enum class 种类 { 木头 = 3 };
    // Empty braces take arguments from left to right. A placeholder with no matching argument, an
    // unknown name or no closing brace is copied through unchanged. 0.125 is an exact tie and goes
    // to 0.12, and 0.3f prints as a float, without the extra digits it would show as a double.
    const Case table[] = {
        {平台::format("{0} {1}", "宝箱", 3), "宝箱 3"},
        {平台::format("{1}-{0}-{1}", std::string("a"), 2u), "2-a-2"},
        {平台::format("{} / {}", -7, 8LL), "-7 / 8"},
        {平台::format("{0}|{1}|{2}", 10.0f, 2.5f, 0.3f), "10|2.5|0.3"},
        {平台::format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {平台::format("{0} {1}", true, false), "True False"},
        {平台::format("位置 {0}", Vec3(1.234f, -5.0f, 0.125f)), "位置 (1.23, -5.00, 0.12)"},
        {平台::format("{0:F2} {1:F0} {2:D2}", 3.14159, 99.5f, 7), "3.14 100 07"},
        {平台::format("{{0}} {0}", 'x'), "{0} x"},
        {平台::format("{2} {x} {0", 1), "{2} {x} {0"},
        {平台::format("{0}", 种类::木头), "3"},
        {平台::format("无参数 {}"), "无参数 {}"},
    };
    for (const Case& c : table)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Formatting, FixedMatchesPrintfInCLocaleAndPadsTwoDigits) {
    // 0.125 and 0.375 are exact ties at two decimals, while 0.045 and 99.995 are not exactly
    // representable, so their stored value decides the rounding.
    for (double v : {0.0, 2.5, 0.125, 0.375, -0.005, 1234567.891, 99.995, 1e16, -3.0, 0.045}) {
        for (int decimals : {0, 2}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            EXPECT_EQ(平台::fixed(v, decimals), buf) << v;
        }
    }
    EXPECT_EQ(平台::fixed(1234567.891, 2), "1234567.89") << "no grouping";
    EXPECT_EQ(平台::fixed(100.0f, 2), "100.00");

    // The minus sign does not count towards the two digits, and longer numbers are not cut.
    const std::pair<int, const char*> pads[] = {{0, "00"}, {5, "05"}, {12, "12"}, {123, "123"}, {-5, "-05"}};
    for (auto [v, s] : pads)
        EXPECT_EQ(平台::pad2(v), s);

    // This array has the same name as the function, so the call in the loop must stay qualified.
    const std::pair<float, const char*> shortest[] = {
        {10.0f, "10"}, {2.5f, "2.5"}, {0.3f, "0.3"}, {-0.0f, "-0"}, {1e20f, "1e+20"}};
    for (auto [v, s] : shortest)
        EXPECT_EQ(平台::shortest(v), s);
    EXPECT_EQ(平台::shortest(std::numeric_limits<float>::infinity()), "Infinity");
}

} // namespace
