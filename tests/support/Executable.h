#pragma once
// The real executable started from outside, the way a player or a shell starts it: options, a
// script, the environment and a wrapper (xvfb-run); then its exit status and what it printed.
#include <string>

#include <gtest/gtest.h>

namespace 测试 {

// Where ctest put the executable (LINYE_BINARY); empty when the tests run outside ctest.
std::string executable();
// The text in single quotes for the shell, whatever it holds.
std::string quote(const std::string& text);

// Every member has an initializer, so a designated initializer may leave any out.
struct Launch {
    std::string args = {};     // the options after the executable, as on a command line
    std::string save_dir = {}; // passed as --save-dir unless empty
    std::string script = {};   // the script's text, played with --script unless empty
    std::string env = {};      // assignments before the command, e.g. "LINYE_AUTOSTART=new"
    std::string wrapper = {};  // a command it runs under, e.g. "xvfb-run -a"
    bool stderr_only = false;  // collect stderr alone (stdout is dropped)
};

struct RunResult {
    int status = -1;    // the exit status, -1 when it did not exit by itself
    std::string output; // stdout and stderr, or stderr alone
};

// Runs the executable and waits for it to end. The script and the output are kept apart from the
// save directory, so they never count among the saves.
RunResult run_game(const Launch& launch);

// Tests of the executable: skipped when there is none (outside ctest).
class ExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

} // namespace 测试
