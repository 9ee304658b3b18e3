/*
 * Builds one shell command line from a Launch, runs it to its end and returns the exit status with
 * the captured text. The program and the file paths are quoted, while args, env and wrapper go in
 * as they stand, so the shell splits and expands them.
 */
#include "support/Executable.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/Harness.h"

namespace 测试 {

std::string executable() {
    const char* path = std::getenv("LINYE_BINARY");
    return path ? path : "";
}

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RunResult run_game(const Launch& launch) {
    RunResult result;
    const std::string program = executable();
    if (program.empty()) return result;
    TempDir scratch;
    std::string command;
    if (!launch.env.empty()) command += launch.env + " ";
    if (!launch.wrapper.empty()) command += launch.wrapper + " ";
    command += quote(program);
    if (!launch.args.empty()) command += " " + launch.args;
    if (!launch.script.empty()) {
        const std::string script = scratch.path() + "/脚本.txt";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the game starts.
        std::ofstream(script, std::ios::binary) << launch.script;
        command += " --script " + quote(script);
    }
    if (!launch.save_dir.empty()) command += " --save-dir " + quote(launch.save_dir);
    const std::string output = scratch.path() + "/输出.txt";
    command += launch.stderr_only ? " 2> " + quote(output) + " > /dev/null" : " > " + quote(output) + " 2>&1";
    const int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

void ExecutableTest::SetUp() {
    if (executable().empty()) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
}

} // namespace 测试
