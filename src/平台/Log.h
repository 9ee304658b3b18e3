#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {

enum class LogLevel { Debug, Info, Warning, Error };

// Buffered UTF-8 log to stderr and to a file in the save directory.
// The levels decide only what reaches the file and stderr: debug lines (per-record progress, whole
// lists) only when verbose, stderr only warnings and errors unless verbose. Capture and sinks see
// every line. The file rotates to "<path>.1" (one old file kept) and stops, with one line on
// stderr, before it would eat the disk space the saves need.
// Tests install a capture sink to assert on lines.
class Log {
  public:
    static void debug(std::string_view message);
    static void info(std::string_view message);
    static void warn(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Opens (appends to) the log file; lines written before are kept in memory and flushed into it.
    static void open_file(const std::string& path);
    static void close_file();
    static void flush();
    static void set_stderr(bool enabled);
    static void set_verbose(bool verbose);
    static bool verbose();

    static constexpr std::uint64_t kRotateBytes = 8u << 20;    // the file moves to "<path>.1" past this
    static constexpr std::uint64_t kKeepFreeBytes = 32u << 20; // free disk space the log never takes
    // Tests use small limits; the defaults above apply otherwise.
    static void set_file_limits(std::uint64_t rotate_bytes, std::uint64_t keep_free_bytes);
    // True once the file was given up for lack of disk space or a write error.
    static bool file_stopped();

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Every line since the capture began (or since clear_capture).
    static void begin_capture();
    static void end_capture();
    static const std::vector<Line>& captured();
    static void clear_capture();
    static bool contains(std::string_view fragment);
    static int count(std::string_view fragment);

    // Additional sink called for every line (the script player watches the log through it).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int add_sink(Sink sink);
    static void remove_sink(int id);
};

} // namespace 平台
