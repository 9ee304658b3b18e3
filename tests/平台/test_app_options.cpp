// The command line: every option is parsed whole and range-checked, and a bad one is one clear line
// (and exit 2 from the executable) instead of undefined behaviour or a silent fallback.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/Harness.h"
#include "平台/App.h"

namespace {

// Builds an argv the way a real start would: "linye" takes the program name's place at index 0,
// and the options follow. The arguments are taken by value because the parser gets mutable char
// pointers into them.
std::optional<平台::AppOptions> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "linye");
    std::vector<char*> argv;
    // The pointers aim into the strings of args, so args must not grow or change from here until
    // the parse returns. No null pointer closes the list, so the count passed below is what marks
    // its end.
    for (auto& a : args)
        argv.push_back(a.data());
    // Callers reuse one string over several parses, so text from an earlier call must not be taken
    // for this one's.
    error.clear();
    return 平台::parse_app_options(static_cast<int>(argv.size()), argv.data(), error);
}

// The arguments come without the program name, which parse() adds. says is a piece of the expected
// message, not the whole of it.
struct BadCase {
    std::vector<std::string> args;
    std::string says;
};

// Several rows sit one step past a limit: 1000000001 frames, a window side of 16385, 65 raster
// threads, and the seed 18446744073709551616, which is 2^64 and one more than an unsigned 64-bit
// number holds. Others start with a valid number and go wrong after it, such as 100x100abc, so a
// parser that stops at the first odd character would fail here.
TEST(AppOptions, BadValuesAreOneClearError) {
    // 1 << 20 is 1,048,576 characters. It is tried both as an unknown option and as the value of
    // --frames, since either could be echoed in the message.
    const std::string huge(1 << 20, 'x');
    const BadCase cases[] = {
        {{"--seconds", "nan"}, "--seconds 需要"},
        {{"--seconds", "inf"}, "--seconds 需要"},
        {{"--seconds", "1e300"}, "--seconds 需要"},
        {{"--seconds", "-1"}, "--seconds 需要"},
        {{"--seconds", "0x10"}, "--seconds 需要"},
        {{"--seconds", " 5"}, "--seconds 需要"},
        {{"--frames", "99999999999999999999"}, "--frames 需要"},
        {{"--frames", "1000000001"}, "--frames 需要"},
        {{"--frames", "-1"}, "--frames 需要"},
        {{"--frames", "1.5"}, "--frames 需要"},
        {{"--frames", "+5"}, "--frames 需要"},
        {{"--frames"}, "--frames 需要一个值"},
        {{"--window", "100x100abc"}, "--window 需要"},
        {{"--window", "99999999999x100"}, "--window 需要"},
        {{"--window", "100x"}, "--window 需要"},
        {{"--window", "10x10"}, "--window 需要"},
        {{"--window", "16384x16385"}, "--window 需要"},
        {{"--save-dir", ""}, "--save-dir 的值不能为空"},
        {{"--script", ""}, "--script 的值不能为空"},
        {{"--record", ""}, "--record 的值不能为空"},
        {{"--seed", "-1"}, "--seed 需要"},
        {{"--seed", "18446744073709551616"}, "--seed 需要"},
        {{"--autoplay", "x"}, "--autoplay 需要"},
        {{"--script", "a.txt", "--autoplay", "1"}, "不能同时使用"},
        {{"--script", "a.txt", "--record", "a.txt"}, "--record 不能写到正在播放的脚本文件"},
        {{"--bench", "--script", "a.txt"}, "--bench 自带固定路线"},
        {{"--bench", "--autoplay", "1"}, "--bench 自带固定路线"},
        {{"--record", "r.txt", "--bench"}, "--bench 自带固定路线"},
        {{"--raster-threads", "65"}, "--raster-threads 需要"},
        {{"--raster-threads", "-1"}, "--raster-threads 需要"},
        {{"--bogus"}, "未知参数：--bogus"},
        {{huge}, "未知参数：xxx"},
        {{"--frames", huge}, "--frames 需要"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = parse(c.args, error);
        // The last argument labels a failure, cut to 40 bytes because it may be the megabyte
        // string. back() needs at least one argument, which each row has.
        const std::string shown = c.args.back().substr(0, 40);
        EXPECT_FALSE(o) << shown;
        EXPECT_NE(error.find(c.says), std::string::npos) << shown << " → " << error.substr(0, 300);
        // size() counts bytes, and a Chinese character takes three in UTF-8, so 800 leaves room
        // for a few hundred characters at most.
        EXPECT_LT(error.size(), 800u) << "a long argument is clipped in the message: " << shown;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// Accepted values at and inside the limits. The seed is 2^64 - 1, the largest that fits, and the
// counterpart of the refused one above.
TEST(AppOptions, GoodValuesKeepEveryOption) {
    std::string error;
    auto o =
        parse({"--headless", "--frames", "30", "--seconds", "2.5", "--window", "400x300", "--seed",
               "18446744073709551615", "--record", "r.txt", "--autoplay", "7", "--save-dir", "存档", "--dev"},
              error);
    // An assertion, not an expectation: the lines below dereference o, which is empty after a
    // failed parse.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->window_width, 400);
    EXPECT_EQ(o->window_height, 300);
    EXPECT_EQ(o->seed, 18446744073709551615ull);
    EXPECT_EQ(o->record, "r.txt");
    EXPECT_EQ(o->autoplay, 7ull);
    EXPECT_EQ(o->save_dir, "存档");
    EXPECT_TRUE(o->developer);
    o = parse({"--bench", "--headless", "--save-dir", "空目录"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->bench);
    // Not given, so the optional stays empty. That differs from the explicit 0 further down, which
    // has to arrive as a value.
    EXPECT_FALSE(o->raster_threads);
    // Zero is a valid count of frames, seconds and threads, and 16 and 16384 are valid window
    // sides, while 10 and 16385 are refused above.
    o = parse({"--frames", "0", "--seconds", "0", "--window", "16x16384", "--raster-threads", "0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->window_height, 16384);
    EXPECT_EQ(o->raster_threads, 0);
}

// Runs the built program, so it also covers the way from a parse error to the exit status and the
// printed line, which parse() alone cannot show.
TEST(AppOptions, TheExecutableExitsTwoWithTheLine) {
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY not set";
    // Each first string is a piece of command line, not one argument. The '' in the last row has
    // to reach the program as an empty argument, or the message would be a different one.
    const std::pair<const char*, const char*> cases[] = {
        {"--seconds nan --frames 10", "--seconds 需要"},
        {"--window 100x100abc", "--window 需要"},
        {"--save-dir ''", "--save-dir 的值不能为空"},
    };
    for (auto [args, says] : cases) {
        const auto r = 测试::run_game({.args = std::string("--headless ") + args});
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(says), std::string::npos) << args << "\n" << r.output;
    }
}

// --help and --version answer and stop the parse, whatever else is on the line (even a bad value).
TEST(AppOptions, HelpAndVersionStopTheParse) {
    std::string error;
    // In the third list the bad --frames value comes after --help, so the parse succeeds only if
    // it stops at --help.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--headless", "--help", "--frames", "x"}}) {
        auto o = parse(args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->help);
        EXPECT_FALSE(o->version);
    }
    auto o = parse({"--version", "--bogus"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->version);
    EXPECT_FALSE(o->help);
    // The usage names every option the parser takes.
    const std::string usage = 平台::app_usage();
    // The space added to each name keeps a longer option that merely begins with it from counting
    // as a match.
    for (const char* name :
         {"--headless", "--frames", "--seconds",        "--save-dir",     "--seed",  "--script", "--autoplay",
          "--record",   "--window", "--screenshot",     "--mute",         "--touch", "--dev",    "--verbose",
          "--scene",    "--bench",  "--raster-threads", "--render-scale", "--help",  "--version"})
        EXPECT_NE(usage.find(std::string(name) + " "), std::string::npos) << name;
}

TEST(AppOptions, TheExecutableAnswersHelpAndVersionOnStdout) {
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY not set";
    auto r = 测试::run_game({.args = "--help"});
    EXPECT_EQ(r.status, 0) << r.output;
    // Compared whole, so a single extra line of output would fail. The usage in the test and in
    // the program must come from the same source.
    EXPECT_EQ(r.output, 平台::app_usage());
    r = 测试::run_game({.args = "--version"});
    EXPECT_EQ(r.status, 0) << r.output;
    // LINYE_VERSION has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(r.output, "linye " LINYE_VERSION "\n");
    // Nothing of either goes to stderr, and neither starts a game (no log in the save folder).
    for (const char* args : {"--help", "--version"}) {
        测试::TempDir saves;
        // With stderr_only set, an empty output means that nothing went to stderr. The first runs
        // above have already shown that the answer itself is printed.
        r = 测试::run_game({.args = args, .save_dir = saves.path() + "/存档", .stderr_only = true});
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.output, "") << args;
        EXPECT_FALSE(std::filesystem::exists(saves.path() + "/存档/linye.log")) << args;
    }
}

} // namespace
