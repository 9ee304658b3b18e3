#include "平台/Log.h"
#include "平台/Platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <sys/statvfs.h>

namespace 平台 {
namespace {

// Free space is looked up again after this much was written (and at every open and rotation).
constexpr std::uint64_t kCheckEvery = 64u << 10;

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    std::uint64_t bytes = 0;     // size of the current file
    std::uint64_t unchecked = 0; // written since the last free-space check
    std::uint64_t rotate_at = Log::kRotateBytes;
    std::uint64_t keep_free = Log::kKeepFreeBytes;
    bool stopped = false;
    bool to_stderr = true;
    bool verbose = false;
    bool capturing = false;
    std::vector<Log::Line> captured;
    std::map<int, Log::Sink> sinks;
    int next_sink = 1;
    std::string pending;    // lines written before the file was opened
    bool unflushed = false; // lines in the buffer that the file does not hold yet
    bool exiting = false;   // the process is ending: the flusher leaves the file alone
};

void close_stream(LogState& s);

// Never destroyed: the flusher thread below may still look at it while the process exits.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// Info and warning lines sit in the buffer until it fills; a killed process would lose them all.
// This thread writes what is buffered twice a second, so at most the last second of lines is lost.
constexpr auto kFlushEvery = std::chrono::milliseconds(500);

void flush_buffered(LogState& s) {
    if (!s.file || !s.unflushed || s.exiting) return;
    s.unflushed = false;
    if (std::fflush(s.file) != 0) {
        close_stream(s);
        s.stopped = true;
        s.pending.clear();
        const std::string line = std::string("[错误] 日志停止写入文件（写入失败）：") + s.path + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void start_flusher() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Before the C library's own flush at exit, which takes no lock: from then on only it
        // touches the file.
        std::atexit([] {
            auto& s = state();
            std::lock_guard lock(s.mutex);
            if (s.file) std::fflush(s.file);
            s.exiting = true;
        });
        // Without threads the page flushes the log at the end of every frame instead.
        if constexpr (!kThreadsAvailable) return;
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(kFlushEvery);
                auto& s = state();
                std::lock_guard lock(s.mutex);
                if (s.exiting) return;
                flush_buffered(s);
            }
        }).detach();
    });
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[调试] ";
    case LogLevel::Info:
        return "[信息] ";
    case LogLevel::Warning:
        return "[警告] ";
    case LogLevel::Error:
        return "[错误] ";
    }
    return "";
}

// Stream buffer that open_stream hands to setvbuf. Successive log streams share it, so the
// previous one has to be closed before the next is opened, as rotate and open_file do.
char g_buffer[1 << 16];

std::uint64_t free_bytes(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.log" has no parent path; the current directory is then the one
    // to measure.
    if (dir.empty()) dir = ".";
    struct statvfs v {};
    if (::statvfs(dir.c_str(), &v) != 0) return std::numeric_limits<std::uint64_t>::max(); // unknown: go on
    return static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
}

// Room for the next stretch of writing without touching the space kept for the saves.
bool has_room(const LogState& s) {
    const std::uint64_t free = free_bytes(s.path);
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // value. The margin is 65536 bytes for the stretch until the next check plus 65536 that may
    // still sit in the buffer, so keep_free = 1000000 needs 1131072 bytes free.
    return free >= s.keep_free && free - s.keep_free >= kCheckEvery + sizeof g_buffer;
}

void close_stream(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// Gives the file up for this run; the one line that says so goes to stderr and to the watchers.
std::string stop_file(LogState& s, const std::string& why) {
    close_stream(s);
    s.stopped = true;
    s.pending.clear();
    std::string text = "日志停止写入文件（" + why + "）：" + s.path;
    std::string line = std::string(prefix(LogLevel::Error)) + text + "\n";
    // Log::write would lock the mutex the caller already holds, so the notice goes to stderr and
    // the capture list directly. The text is returned so that the caller can pass it to the sinks
    // after unlocking.
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.capturing) s.captured.push_back({LogLevel::Error, text});
    return text;
}

bool open_stream(LogState& s, const char* mode) {
    s.file = std::fopen(s.path.c_str(), mode);
    if (!s.file) return false;
    std::setvbuf(s.file, g_buffer, _IOFBF, sizeof g_buffer);
    std::error_code ec;
    auto size = std::filesystem::file_size(std::filesystem::path(s.path), ec);
    s.bytes = ec ? 0 : size;
    s.unchecked = 0;
    return true;
}

// The current file becomes "<path>.1" (replacing the older one) and a new file starts.
std::string rotate(LogState& s) {
    close_stream(s);
    const std::string old = s.path + ".1";
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(s.path), std::filesystem::path(old), ec);
    // The move can fail, for example when a directory occupies the ".1" name; clearing that name
    // allows one more attempt.
    if (ec) {
        std::filesystem::remove_all(std::filesystem::path(old), ec);
        std::filesystem::rename(std::filesystem::path(s.path), std::filesystem::path(old), ec);
    }
    // Even when the old file could not be moved, starting over keeps the log bounded.
    if (!open_stream(s, "wb")) return stop_file(s, "无法重新打开");
    if (!has_room(s)) return stop_file(s, "磁盘剩余空间不足");
    return {};
}

// Returns the stop notice when the file was given up.
std::string write_file(LogState& s, const std::string& line, LogLevel level) {
    if (s.bytes > 0 && s.bytes + line.size() > s.rotate_at) {
        if (auto notice = rotate(s); !notice.empty()) return notice;
    }
    if (s.unchecked + line.size() > kCheckEvery) {
        if (!has_room(s)) return stop_file(s, "磁盘剩余空间不足");
        s.unchecked = 0;
    }
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size()) return stop_file(s, "写入失败");
    s.bytes += line.size();
    s.unchecked += line.size();
    // Errors are rare and worth having on disk if the process dies right after; the rest follows
    // within a second (the flusher).
    if (level == LogLevel::Error) {
        s.unflushed = false;
        if (std::fflush(s.file) != 0) return stop_file(s, "写入失败");
    } else {
        s.unflushed = true;
    }
    return {};
}

} // namespace

void Log::debug(std::string_view m) {
    write(LogLevel::Debug, m);
}
void Log::info(std::string_view m) {
    write(LogLevel::Info, m);
}
void Log::warn(std::string_view m) {
    write(LogLevel::Warning, m);
}
void Log::error(std::string_view m) {
    write(LogLevel::Error, m);
}

void Log::write(LogLevel level, std::string_view message) {
    std::map<int, Sink> sinks;
    std::string notice;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        const bool to_file = !s.stopped && (s.verbose || level >= LogLevel::Info);
        const bool to_stderr = s.to_stderr && (s.verbose || level >= LogLevel::Warning);
        if (to_file || to_stderr) {
            std::string line;
            line.reserve(message.size() + 12);
            line += prefix(level);
            line += message;
            line += '\n';
            if (to_stderr) std::fwrite(line.data(), 1, line.size(), stderr);
            if (to_file) {
                // Without an open file the line waits in pending. The size is checked before the
                // append, so the last line taken may carry it past 1048576 bytes; later ones are
                // dropped.
                if (s.file)
                    notice = write_file(s, line, level);
                else if (s.pending.size() < (1u << 20))
                    s.pending += line;
            }
        }
        if (s.capturing) s.captured.push_back({level, std::string(message)});
        // The copy lets the sinks run after the lock is released: a sink may itself log or add and
        // remove sinks, which would deadlock on this non-recursive mutex.
        if (!s.sinks.empty()) sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) {
        if (!notice.empty()) sink(LogLevel::Error, notice);
        sink(level, message);
    }
}

void Log::open_file(const std::string& path) {
    auto& s = state();
    std::string notice;
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        close_stream(s);
        s.path = path;
        s.stopped = false;
        if (!open_stream(s, "ab")) {
            // No file this run (for example an unwritable directory): the lines still reach stderr.
            s.pending.clear();
            return;
        }
        if (!has_room(s)) {
            notice = stop_file(s, "磁盘剩余空间不足");
        } else {
            if (s.bytes > 0 && s.bytes + s.pending.size() > s.rotate_at) notice = rotate(s);
            if (s.file && !s.pending.empty()) {
                if (std::fwrite(s.pending.data(), 1, s.pending.size(), s.file) == s.pending.size())
                    s.bytes += s.pending.size();
                else
                    notice = stop_file(s, "写入失败");
            }
        }
        if (s.file) s.unflushed = true;
        s.pending.clear();
        sinks = s.sinks;
    }
    start_flusher();
    if (!notice.empty())
        for (auto& [id, sink] : sinks)
            sink(LogLevel::Error, notice);
}

// Does not mark the log as stopped: unless the file was given up earlier, later lines gather in
// pending until the next open_file.
void Log::close_file() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    close_stream(s);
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

void Log::set_verbose(bool verbose) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool Log::verbose() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.verbose;
}

void Log::set_file_limits(std::uint64_t rotate_bytes, std::uint64_t keep_free_bytes) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.rotate_at = rotate_bytes;
    s.keep_free = keep_free_bytes;
    s.unchecked = kCheckEvery; // look at the disk again before the next line
}

bool Log::file_stopped() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.stopped;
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

const std::vector<Log::Line>& Log::captured() {
    return state().captured;
}

void Log::clear_capture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

bool Log::contains(std::string_view fragment) {
    return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1. It takes the lock
// itself, so contains calls it without holding one.
int Log::count(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (auto& l : s.captured)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// Ids start at 1 and are not reused after a removal. The map keeps them sorted, so sinks are
// called in the order they were added.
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
