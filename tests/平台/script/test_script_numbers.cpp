// Script lines are checked whole when the script loads: numbers range-checked, a bad line named by
// its number and echoed at most 200 characters; commands other layers register get the same
// treatment; expect-log remembers only what the script asks for.
#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/Executable.h"
#include "support/Harness.h"
#include "平台/Log.h"
#include "平台/input/Key.h"
#include "平台/script/ScriptPlayer.h"

namespace {

using 平台::ScriptPlayer;

// Script text goes to ScriptPlayer in three ways. The first tests only call load_text and read its
// result and error string. Two others start the game executable through run_game and judge its
// exit status and output. The RegisteredCommand tests load a script, then step the engine and call
// after_frame once per frame until it returns a status; they share commands registered through
// static functions rather than on one player, so the fixture must add and remove its own around
// each test.
struct BadLine {
    std::string script;
    // Counted from 1 over the whole text, comment lines included: "# note\nwait nan" fails on 2.
    int line;
    // A fragment of the expected message, looked up with find, so the rest of the wording may
    // change freely.
    std::string says;
};

TEST(ScriptNumbers, BadLinesFailAtLoadNamingTheLine) {
    const BadLine cases[] = {
        {"frames 99999999999999999999\n", 1, "frames 需要"},
        {"frames -1\n", 1, "frames 需要"},
        {"frames 1e3\n", 1, "frames 需要"},
        {"# note\nwait nan\n", 2, "wait 需要"},
        {"wait inf\n", 1, "wait 需要"},
        {"wait 1e300\n", 1, "wait 需要"},
        {"mouse move 1e7 0\n", 1, "mouse move"},
        {"mouse click left 10\n", 1, "mouse click"},
        {"mouse wheel 0 nan\n", 1, "mouse wheel"},
        {"touch down -1 0 0\n", 1, "touch"},
        {"touch down 99999999999 0 0\n", 1, "touch"},
        {"touch press 1 0 0\n", 1, "touch"},
        {"drag 滑条 10 0 1e9\n", 1, "drag"},
        {"drag 滑条 inf 0 1\n", 1, "drag"},
        {"key down #0\n", 1, "未知的键名"},
        {"key down #99999\n", 1, "未知的键名"},
        {"focus maybe\n", 1, "focus"},
        {"pad down trigger\n", 1, "pad"},
        {"pad axis left-x 1.5\n", 1, "pad"},
        {"pad axis left-x nan\n", 1, "pad"},
        {"pad plug\n", 1, "pad"},
        {"replay\npad press south\n", 2, "不能用在录制回放里"},
        {"screen 10 10\n", 1, "screen"},
        {"screen 800 600 0\n", 1, "screen"},
        {"step 0.016\n", 1, "step 只能用在"},
        {"frames 1\nreplay\n", 2, "replay 必须是"},
        {"seed 5\n", 1, "seed 只能"},
        {"replay\nstep 0.016 2\nseed 5\n", 3, "seed 只能"},
        {"replay\nframes 3\n", 2, "不能用在录制回放里"},
        {"replay\nclick 按钮\n", 2, "不能用在录制回放里"},
        {"replay\nmouse click 1 1\n", 2, "不能用在录制回放里"},
        {"replay\nstep -1\n", 2, "step"},
        {"replay\nstep 0.016 0\n", 2, "step"},
        {"replay\nseed -3\n", 2, "seed"},
    };
    // A new player for each row, so nothing left by one failed load can decide the next.
    for (const auto& c : cases) {
        ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.load_text(c.script, error)) << c.script;
        EXPECT_NE(error.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << c.script << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.script << error;
    }
}

TEST(ScriptNumbers, GoodLinesLoad) {
    ScriptPlayer p;
    std::string error;
    // The script is loaded but not played, so a billion frames cost nothing here.
    EXPECT_TRUE(
        p.load_text("frames 1000000000\nwait 0.5\nkey down Left Shift\nkey up #231\nmouse wheel 0 -1\n"
                    "mouse down middle 3.25 4.5\ntouch cancel 7 1.5 2.5\nfocus lost\nscreen 800 600 2\n",
                    error))
        << error;
    // Without replay as its first command a script is an ordinary one; the same player turns into
    // a replay below, so the mode follows the latest load.
    EXPECT_FALSE(p.is_replay());
    // Lines of blanks other than spaces and tabs hold no command (they once crashed the parser).
    EXPECT_TRUE(p.load_text("frames 1\n\v\n \f\t\n\r\r\nquit\n", error)) << error;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value. The last step leaves out its count,
    // which is allowed, while a count of 0 is refused above.
    EXPECT_TRUE(p.load_text("replay\nseed 18446744073709551615 3\noptions --touch\nscreen 640 480 1\n"
                            "key down W\nstep 0.016666666666666666 20\nstep 2.5\n",
                            error))
        << error;
    EXPECT_TRUE(p.is_replay());
}

TEST(ScriptNumbers, KeyNamesReadBack) {
    // Starts at 1 because code 0 is no key a script can name: "key down #0" is among the bad
    // lines. Two keys sharing one name would fail here, as at most one of them could read back as
    // itself.
    for (int k = 1; k < 平台::kKeyCount; ++k) {
        auto code = static_cast<平台::Key>(k);
        auto back = 平台::key_from_name(平台::key_name(code));
        // Must stop the test when the name is unknown, since the result is dereferenced next.
        ASSERT_TRUE(back) << k << " " << 平台::key_name(code);
        EXPECT_EQ(*back, code) << 平台::key_name(code);
    }
}

TEST(ScriptNumbers, ALongBadLineIsClipped) {
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY not set";
    测试::TempDir dir;
    // 60000 characters stay under the 65536-byte limit on a line, so this one gets as far as the
    // command lookup and is refused as unknown, not as too long.
    const auto r = 测试::run_game({.args = "--headless --scene 测试场景",
                                   .save_dir = dir.path(),
                                   .script = "frames 1\n" + std::string(60000, 'z') + "\n",
                                   .stderr_only = true});
    const std::string& out = r.output;
    EXPECT_EQ(r.status, 2) << out.substr(0, 500);
    EXPECT_NE(out.find("脚本第 2 行：未知的命令：zzz"), std::string::npos) << out.substr(0, 500);
    // Counted in bytes; echoing the line whole would take 60000 by itself.
    EXPECT_LT(out.size(), 2000u) << "the bad line is echoed clipped, not whole";
}

// What a script may be: a regular file of at most 16 MB with lines of at most 64 KB. Anything else
// is refused before it is played, with exit 2 and one line, and never read further than the limit
// (/dev/zero once grew to 22 GB) or waited for (a FIFO nobody writes to).
TEST(ScriptNumbers, OversizedOrIrregularScriptsAreRefusedWithOneLine) {
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY not set";
    测试::TempDir dir;
    const std::string big = dir.path() + "/大.txt";
    {
        // The inner scope closes the stream, so the whole file is on disk before the game opens
        // it.
        std::ofstream out(big, std::ios::binary);
        // Sixteen blocks of 1048576 newlines make exactly 16777216 bytes, and the 9 bytes of
        // "frames 1\n" push the file just past the limit.
        const std::string block(1 << 20, '\n');
        for (int i = 0; i < 16; ++i)
            out << block;
        out << "frames 1\n";
    }
    const std::string fifo = dir.path() + "/管道";
    // No process ever opens this pipe for writing, so a plain blocking open for reading would
    // hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string script_path; // played with --script; empty: the text below
        std::string text;
        const char* line;
    };
    // In the long-line row "log " and 65536 letters make 65540 bytes, 4 over the limit; the short
    // first line shows that the right line gets named.
    const Case cases[] = {
        {"larger than 16 MB", big, "", "脚本文件超过 16 MB"},
        {"a line past 64 KB", "", "frames 1\nlog " + std::string(65536, 'x') + "\n",
         "脚本第 2 行：这一行超过 65536 字节"},
        {"a directory", dir.path(), "", "脚本不是普通文件"},
        {"a FIFO", fifo, "", "脚本不是普通文件"},
        {"a device", "/dev/zero", "", "脚本不是普通文件"},
        {"missing", dir.path() + "/没有.txt", "", "无法读取脚本文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The timeout bounds a game that waits on the pipe or keeps reading the device: it would
        // be killed with a status other than 2, and the row fails instead of hanging the suite.
        const auto r =
            测试::run_game({.args = "--headless --scene 测试场景" +
                                    (c.script_path.empty() ? "" : " --script " + 测试::quote(c.script_path)),
                            .save_dir = dir.path() + "/存档",
                            .script = c.text,
                            .wrapper = "timeout 60",
                            .stderr_only = true});
        EXPECT_EQ(r.status, 2) << r.output.substr(0, 500);
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output.substr(0, 500);
        // One newline in all means the refusal is the only thing printed to stderr.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output.substr(0, 500);
        EXPECT_LT(r.output.size(), 600u);
    }
}

// A command another layer registers: checked at load, run in order, its frames let pass before
// the next line, its follow-up check run once they have.
class RegisteredCommand : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ScriptPlayer::Command c;
        // The words include the command's own name, so one argument makes two. An empty string
        // accepts the line; any other text is the error.
        c.check = [](const std::vector<std::string>& w) -> std::string {
            if (w.size() != 2) return "probe 需要一个参数";
            return w[1] == "bad" ? "probe 不接受 bad" : "";
        };
        c.run = [this](const std::vector<std::string>& w) {
            // Recorded before anything can fail, so runs also lists the commands that report an
            // error or throw.
            runs.push_back(w[1]);
            ScriptPlayer::CommandResult r;
            if (w[1] == "error") r.error = "probe 出错了";
            if (w[1] == "throw") throw std::runtime_error("探针坏了");
            if (w[1] == "wait" || w[1] == "late") {
                r.frames = 2;
                // The flag is copied into the closure because this runs frames later, when the
                // word list passed to run may be gone.
                r.then = [this, late = w[1] == "late"]() -> std::string {
                    checked_at = frames;
                    return late ? "probe 的检查没有通过" : "";
                };
            }
            return r;
        };
        ScriptPlayer::register_command("probe", c);
    }
    void TearDown() override {
        // Removed before the fixture goes away, since the registered closure holds its this
        // pointer.
        ScriptPlayer::unregister_command("probe");
        EngineTest::TearDown();
    }
    // Runs frames until the script ends; its exit status.
    int play(ScriptPlayer& p) {
        // A script that never ends gives -1 after 100 frames, which matches no expected status, so
        // the test fails rather than hangs.
        for (int i = 0; i < 100; ++i) {
            step();
            // Counted before after_frame, so commands run after the first frame see 1.
            ++frames;
            if (int s = p.after_frame(); s >= 0) return s;
        }
        return -1;
    }
    std::vector<std::string> runs;
    int frames = 0;
    // Value of frames when the follow-up check ran; -1 while it has not.
    int checked_at = -1;
};

TEST_F(RegisteredCommand, RunsInOrderAndWaitsForItsCheck) {
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.load_text("probe one\nprobe wait\nlog 探针之后\nprobe two\n", error)) << error;
    p.begin();
    EXPECT_EQ(play(p), 0);
    EXPECT_EQ(runs, (std::vector<std::string>{"one", "wait", "two"}));
    // "one" asks for no frames, so "wait" runs in the same after_frame with frames at 1, and its
    // check comes at 1 + 2 = 3.
    EXPECT_EQ(checked_at, 3) << "two frames after the command ran after the first";
    EXPECT_TRUE(logged("探针之后"));
}

TEST_F(RegisteredCommand, ItsErrorsAreScriptErrorsOnTheirLine) {
    {
        ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.load_text("frames 1\nprobe bad\n", error));
        EXPECT_NE(error.find("第 2 行：probe 不接受 bad"), std::string::npos) << error;
        EXPECT_FALSE(p.load_text("probe\n", error));
        EXPECT_NE(error.find("第 1 行：probe 需要一个参数"), std::string::npos) << error;
    }
    // These scripts load without error and fail only when played. "late" fails two frames after
    // its command ran, yet is still reported on that command's line.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\nprobe error\nprobe never\n", "第 2 行：probe 出错了"},
        {"probe late\nprobe never\n", "第 1 行：probe 的检查没有通过"},
        {"frames 2\nprobe throw\nprobe never\n", "第 2 行：命令出错：探针坏了"},
    };
    for (auto [script, says] : cases) {
        // The rows share one fixture, so the words of the previous script must go first.
        runs.clear();
        ScriptPlayer p;
        std::string error;
        ASSERT_TRUE(p.load_text(script, error)) << error;
        EXPECT_EQ(play(p), ScriptPlayer::kScriptError) << script;
        EXPECT_NE(p.failure().find(says), std::string::npos) << p.failure();
        // The line after the faulty one must not run: the first error ends the script.
        EXPECT_EQ(std::count(runs.begin(), runs.end(), "never"), 0) << script;
    }
}

TEST_F(RegisteredCommand, ExpectLogRemembersOnlyWhatItAsksFor) {
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.load_text("frames 1\nexpect-log 第一行\nexpect-log 第一行\nexpect-log 从未写过\n", error))
        << error;
    p.begin();
    平台::Log::info("第一行 早早写下");
    for (int i = 0; i < 100000; ++i)
        平台::Log::info("填充的日志行 " + std::to_string(i));
    平台::Log::clear_capture(); // the harness's own copy; the player keeps none
    EXPECT_EQ(play(p), ScriptPlayer::kExpectFailed);
    EXPECT_NE(p.failure().find("第 4 行：日志中没有：从未写过"), std::string::npos) << p.failure();
    // The total counts messages that were not kept: 1 early line plus 100000 of filling.
    EXPECT_NE(p.failure().find("共 100001 行"), std::string::npos) << p.failure();
}

TEST_F(RegisteredCommand, CannotTakeTheNameOfALanguageCommand) {
    // One table holds both kinds: a registration under a built-in name must not replace it, and
    // unregistering that name must not remove it.
    ScriptPlayer::Command c;
    c.run = [this](const std::vector<std::string>&) {
        runs.push_back("log taken");
        return ScriptPlayer::CommandResult{};
    };
    ScriptPlayer::register_command("log", c);
    // The refusal is only logged; register_command neither throws nor returns it here.
    EXPECT_TRUE(logged("log 是脚本语言自己的命令"));
    ScriptPlayer::unregister_command("log");
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.load_text("log 仍是内建的\nexpect-log 仍是内建的\n", error)) << error;
    p.begin();
    EXPECT_EQ(play(p), 0);
    // Had the registration won, "log taken" would be here. The expect-log line passing shows that
    // the built-in log wrote its text.
    EXPECT_TRUE(runs.empty());
}

} // namespace
