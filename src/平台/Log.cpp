#include "平台/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace 平台 {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool to_stderr = true;
    bool capturing = false;
    std::vector<Log::Line> captured;
    std::map<int, Log::Sink> sinks;
    int next_sink = 1;
    std::string pending; // lines written before the file was opened
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[信息] ";
    case LogLevel::Warning: return "[警告] ";
    case LogLevel::Error: return "[错误] ";
    }
    return "";
}

} // namespace

void Log::info(std::string_view m) { write(LogLevel::Info, m); }
void Log::warn(std::string_view m) { write(LogLevel::Warning, m); }
void Log::error(std::string_view m) { write(LogLevel::Error, m); }

void Log::write(LogLevel level, std::string_view message) {
    std::map<int, Sink> sinks;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        std::string line;
        line.reserve(message.size() + 12);
        line += prefix(level);
        line += message;
        line += '\n';
        if (s.to_stderr) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            // Errors are rare and worth having on disk if the process dies right after.
            if (level == LogLevel::Error) std::fflush(s.file);
        } else if (s.pending.size() < (1u << 20)) {
            s.pending += line;
        }
        if (s.capturing) s.captured.push_back({level, std::string(message)});
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::open_file(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "ab");
    if (s.file) {
        static char buffer[1 << 16];
        std::setvbuf(s.file, buffer, _IOFBF, sizeof buffer);
        std::fwrite(s.pending.data(), 1, s.pending.size(), s.file);
        s.pending.clear();
    }
}

void Log::close_file() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::flush() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fflush(s.file);
    std::fflush(stderr);
}

void Log::set_stderr(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.to_stderr = enabled;
}

void Log::begin_capture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

void Log::end_capture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
}

const std::vector<Log::Line>& Log::captured() { return state().captured; }

void Log::clear_capture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

bool Log::contains(std::string_view fragment) { return count(fragment) > 0; }

int Log::count(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (auto& l : s.captured)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int Log::add_sink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.next_sink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::remove_sink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

} // namespace 平台
