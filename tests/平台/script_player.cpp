/*
 * Runs the game executable as a child process on short text scripts and judges it by exit status
 * and captured output. run_script writes the script into a temporary directory, starts the binary
 * named by LINYE_BINARY through the shell and hands back a Run; the tests skip themselves when
 * that variable is unset. The expect commands are checked inside the child, so status 0 means they
 * held. Status 2 stands for a script that can't be carried out, 3 for an expectation that wasn't
 * met.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

struct Run {
    // Stays -1 when there is no binary, the pipe can't be opened or the child didn't exit
    // normally, so it can't be mistaken for success.
    int status = -1;
    std::string output; // stdout and stderr
};

// Runs the real executable headless on the test scene with the given script.
Run run_script(const std::string& script, const std::string& extra = "") {
    const char* bin = std::getenv("LINYE_BINARY");
    if (!bin) return {};
    测试::TempDir dir;
    std::string path = dir.path() + "/脚本.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(path) << script;
    std::string cmd = std::string("'") + bin + "' --headless --scene 测试场景 --save-dir '" + dir.path() +
                      "' --script '" + path + "' " + extra + " 2>&1";
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads until end of file before pclose, so a child with much to say isn't left with a broken
    // or full pipe.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(ScriptPlayer, EveryCommandDrivesTheRealHandlers) {
    if (!std::getenv("LINYE_BINARY")) GTEST_SKIP() << "LINYE_BINARY not set";
    // Script positions count y down from the top, logged ones up from the bottom: in a window 720
    // high, the press at y 100 is logged as 620 and the touch at y 200 as 520.
    auto r = run_script(R"(# comment
frames 2
wait 0.1
click 测试按钮
expect-log 测试按钮被点击 第1次
expect-text 测试按钮 按钮
expect-text 测试文本 点击次数：1
click 画布/被遮挡按钮
drag 测试滑条 100 0 0.5
expect-log 滑条数值：0.75
expect-text 测试滑条 0.75
drag 拖动区 50 -30 0.3
expect-log 结束拖动 位移 (50, 30)
key press Space
key down P
frames 1
key up P
frames 1
expect-log 按键按下：Space
expect-log 按键松开：P
mouse move 100 100
mouse down right
frames 1
mouse up right 100 100
mouse click left 10 20
frames 1
expect-log 鼠标右键按下 (100, 620)
expect-log 鼠标左键按下 (10, 700)
touch down 3 200 200
frames 1
touch move 3 210 200
touch up 3 210 200
frames 1
expect-log 触摸开始 0 (200, 520)
expect-log 触摸结束 0 (210, 520)
screenshot 截图.png
log 脚本标记
expect-log 脚本标记
expect-active 测试按钮 yes
expect-active 隐藏面板 no
quit
log 不会运行
)",
                        "--window 1280x720 --verbose"); // info lines on stderr, for the checks below
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("被遮挡按钮被点击"), std::string::npos) << "a covered button got the click";
    EXPECT_NE(r.output.find("截图.png"), std::string::npos); // headless: a warning, not a failure
    EXPECT_EQ(r.output.find("不会运行"), std::string::npos);
}

TEST(ScriptPlayer, WindowSizeIsTheHeadlessScreen) {
    if (!std::getenv("LINYE_BINARY")) GTEST_SKIP() << "LINYE_BINARY not set";
    // The top left corner is logged as y 300, the full window height, which shows that --window
    // reached the headless screen.
    auto r = run_script("mouse click 0 0\nexpect-log 鼠标左键按下 (0, 300)\n", "--window 400x300");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ScriptPlayer, ErrorsExitWithTheirStatusAndLine) {
    if (!std::getenv("LINYE_BINARY")) GTEST_SKIP() << "LINYE_BINARY not set";
    // Reported script lines count from 1 and include blank ones: the click after an empty second
    // line is reported as 第 3 行.
    struct Case {
        std::string script;
        int status;
        std::string says;
    } cases[] = {
        {"wait 0.1\nquit\n", 0, ""},
        {"frames 1\n\nclick 不存在的按钮\n", 2, "第 3 行"},
        {"frames x\n", 2, "第 1 行"},
        {"jump 3\n", 2, "未知的命令"},
        {"key press 不是键\n", 2, "未知的键名"},
        {"drag 测试滑条 1 2\n", 2, "第 1 行"},
        {"expect-log 从未写过\n", 3, "第 1 行"},
        {"frames 1\nexpect-text 测试文本 别的\n", 3, "点击次数：0"},
        {"expect-active 隐藏面板 yes\n", 3, "隐藏面板"},
        {"expect-active 测试按钮 no\n", 3, "测试按钮"},
    };
    for (auto& c : cases) {
        auto r = run_script(c.script);
        EXPECT_EQ(r.status, c.status) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.script << r.output;
    }
    const char* bin = std::getenv("LINYE_BINARY");
    测试::TempDir dir;
    std::string cmd = std::string("'") + bin + "' --headless --save-dir '" + dir.path() +
                      "' --script /没有/这个.txt 2>/dev/null";
    int st = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(st), 2);
}

} // namespace
