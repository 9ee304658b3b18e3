// The log file and stderr: levels, rotation and the disk space kept for the saves. Capture and sinks
// see every line whatever the level.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "support/Harness.h"

using namespace 平台;

namespace {

// Binary mode keeps the sizes compared below equal to the bytes on disk. A path that can't be
// opened gives an empty string, so a missing file reads the same as an empty one.
std::string read_all(const std::string& path) {
    std::ifstream f(std::filesystem::path(path), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// What the process writes to stderr while this is alive.
class StderrCapture {
  public:
    // The real stderr is duplicated before descriptor 2 is pointed at the file, otherwise there
    // would be nothing to go back to. O_TRUNC lets a later capture on the same path start empty.
    explicit StderrCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int fd = ::open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    // Ends the capture before reading, so anything written to stderr afterwards goes to the real
    // one and is not in the result.
    std::string text() {
        restore();
        return read_all(path_);
    }

  private:
    // saved_ at -1 marks the descriptor as already put back. The destructor can therefore run
    // after text() without closing or duplicating anything twice.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

class LogTest : public 测试::EngineTest {
  protected:
    std::string path;
    void SetUp() override {
        EngineTest::SetUp();
        path = save_path("linye.log");
        // Lines of earlier tests wait in memory for a file: let a throwaway one take them.
        Log::open_file(save_path("之前的.log"));
        Log::close_file();
    }
    // Verbosity, limits and the stderr switch belong to the whole process, so each goes back to
    // its normal value here or the next test would inherit it.
    void TearDown() override {
        Log::close_file();
        Log::set_verbose(false);
        Log::set_file_limits(Log::kRotateBytes, Log::kKeepFreeBytes);
        Log::set_stderr(std::getenv("LINYE_TEST_LOG") != nullptr);
        EngineTest::TearDown();
    }
    // Flushes first so that lines still held by the log are in the file when it is read.
    std::string file_text() {
        Log::flush();
        return read_all(path);
    }
};

TEST_F(LogTest, LevelsDecideOnlyWhatReachesTheFileAndStderr) {
    struct Case {
        bool verbose;
        LogLevel level;
        bool in_file, on_stderr;
    } cases[] = {
        {false, LogLevel::Debug, false, false}, {false, LogLevel::Info, true, false},
        {false, LogLevel::Warning, true, true}, {false, LogLevel::Error, true, true},
        {true, LogLevel::Debug, true, true},    {true, LogLevel::Info, true, true},
    };
    std::vector<std::string> sunk;
    // The callback writes into sunk by reference, so the sink has to be removed before this
    // function returns.
    int sink = Log::add_sink([&](LogLevel, std::string_view l) { sunk.emplace_back(l); });
    Log::open_file(path);
    Log::set_stderr(true);
    StderrCapture err(save_path("stderr.txt"));
    // Each line carries its case index, which lets one file and one stderr text be checked against
    // all six rows afterwards.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Log::set_verbose(cases[i].verbose);
        Log::write(cases[i].level, "第" + std::to_string(i) + "行的记录");
    }
    Log::set_verbose(false);
    const std::string on_stderr = err.text();
    const std::string in_file = file_text();
    Log::remove_sink(sink);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::string text = "第" + std::to_string(i) + "行的记录";
        EXPECT_EQ(in_file.find(text) != std::string::npos, cases[i].in_file);
        EXPECT_EQ(on_stderr.find(text) != std::string::npos, cases[i].on_stderr);
        EXPECT_TRUE(logged(text)) << "capture sees every level";
        EXPECT_NE(std::find(sunk.begin(), sunk.end(), text), sunk.end()) << "sinks see every level";
    }
    // Row 4 is the verbose Debug line and row 2 a Warning, so these two also pin the level tag put
    // before the text.
    EXPECT_NE(in_file.find("[调试] 第4行的记录"), std::string::npos);
    EXPECT_NE(in_file.find("[警告] 第2行的记录"), std::string::npos);
}

TEST_F(LogTest, TheFileRotatesKeepingOneOldFileAndWholeLines) {
    Log::set_file_limits(4096, 0);
    Log::open_file(path);
    // With its tag and newline, a line with a three-digit number takes 35 bytes in UTF-8, and the
    // 400 lines come to about 13,900. That is over three times the limit of 4096, so the file
    // turns several times and a second old file would show up if one were kept.
    for (int i = 0; i < 400; ++i)
        Log::info("自动存档的记录 " + std::to_string(i));
    Log::flush();
    const std::string now = file_text(), old = read_all(path + ".1");
    EXPECT_LE(now.size(), 4096u);
    EXPECT_LE(old.size(), 4096u);
    // A nearly full old file shows that the turn comes at the limit and not long before it.
    EXPECT_GT(old.size(), 3000u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // The two files hold the last lines, in order, none split or lost at the turn.
    auto all = lines_of(old);
    for (auto& l : lines_of(now))
        all.push_back(l);
    ASSERT_FALSE(all.empty());
    // Earlier lines are gone with the replaced old files, so the count starts from the number in
    // the first line that survived. From there each line must follow the one before, up to 399.
    const int first = std::stoi(all.front().substr(all.front().rfind(' ') + 1));
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], "[信息] 自动存档的记录 " + std::to_string(first + static_cast<int>(i)));
    EXPECT_EQ(first + static_cast<int>(all.size()), 400);
}

TEST_F(LogTest, AFileAlreadyPastTheLimitIsMovedAsideWhenOpened) {
    {
        std::ofstream f(std::filesystem::path(path), std::ios::binary);
        // 5000 characters and the newline make the 5001 bytes expected in the moved file.
        f << std::string(5000, 'x') << "\n";
    }
    Log::set_file_limits(4096, 0);
    // No file is open yet, so this line waits in memory and must come first in the new file, not
    // at the end of the old one.
    Log::info("上一次之前的行");
    Log::open_file(path);
    Log::info("这一次的行");
    EXPECT_EQ(file_text(), "[信息] 上一次之前的行\n[信息] 这一次的行\n");
    EXPECT_EQ(read_all(path + ".1").size(), 5001u);
}

TEST_F(LogTest, TheFileStopsWithOneStderrLineBeforeTakingTheSpaceKeptForSaves) {
    // More free bytes than a disk can offer, so the space check fails whatever machine runs the
    // test.
    const auto all_space = std::numeric_limits<std::uint64_t>::max() / 2;
    // The space runs out either before the file is opened or after one line has gone into it.
    for (bool at_open : {true, false}) {
        SCOPED_TRACE(at_open);
        std::filesystem::remove(path);
        Log::set_file_limits(Log::kRotateBytes, Log::kKeepFreeBytes);
        StderrCapture err(save_path("stderr.txt"));
        if (at_open) Log::set_file_limits(Log::kRotateBytes, all_space);
        Log::open_file(path);
        Log::info("还有空间时的行");
        if (!at_open) Log::set_file_limits(Log::kRotateBytes, all_space);
        for (int i = 0; i < 50; ++i)
            Log::error("磁盘满了以后的行");
        const std::string on_stderr = err.text();
        EXPECT_TRUE(Log::file_stopped());
        EXPECT_EQ(read_all(path).find("磁盘满了以后的行"), std::string::npos);
        // Only the second round had room when this line was logged, so only there is it in the
        // file.
        EXPECT_EQ(read_all(path).find("还有空间时的行") != std::string::npos, !at_open);
        auto stderr_lines = lines_of(on_stderr);
        EXPECT_EQ(std::count_if(stderr_lines.begin(), stderr_lines.end(),
                                [](auto& l) { return l.find("日志停止写入文件") != std::string::npos; }),
                  1)
            << on_stderr;
        EXPECT_TRUE(logged("日志停止写入文件（磁盘剩余空间不足）"));
        EXPECT_EQ(log_count("磁盘满了以后的行"), 50) << "capture goes on";
        Log::close_file();
        // Without this the second round would count 100 captured lines instead of 50.
        Log::clear_capture();
    }
    // A new file (the next run) writes again when there is room.
    Log::set_file_limits(Log::kRotateBytes, Log::kKeepFreeBytes);
    // Opening a file again is what clears the stopped state.
    Log::open_file(path);
    EXPECT_FALSE(Log::file_stopped());
    Log::info("下一次运行");
    EXPECT_NE(file_text().find("下一次运行"), std::string::npos);
}

} // namespace
