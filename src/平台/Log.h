#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {

enum class LogLevel { Info, Warning, Error };

// Buffered UTF-8 log to stderr and to a file in the save directory.
// Tests install a capture sink to assert on lines.
class Log {
public:
    static void info(std::string_view message);
    static void warn(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Opens (appends to) the log file; lines written before are kept in memory and flushed into it.
    static void open_file(const std::string& path);
    static void close_file();
    static void flush();
    static void set_stderr(bool enabled);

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
