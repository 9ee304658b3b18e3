/*
 * Stores whole text files in one process-wide save directory, replacing each by writing a
 * temporary file beside it and renaming that over the target. The directory is picked on first
 * request or set explicitly; either way an interrupted file-set commit is finished before stray
 * temporary files are deleted. A write goes through temp file, optional sync, optional backup,
 * rename and directory sync, in that order. Error text and deferred warnings are kept per thread,
 * so they must be read on the thread that did the work.
 */
#include "平台/Storage.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "平台/FileSet.h"
#include "平台/Log.h"

namespace 平台 {
namespace {

namespace fs = std::filesystem;

// dir stays empty until save_dir() or set_save_dir() fills it; the two names matter only when the
// default directory is worked out.
struct StorageState {
    std::optional<std::string> dir;
    std::string organisation, application;
};

StorageState& state() {
    static StorageState s;
    return s;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// "saves//" becomes "saves", while "/" stays "/". An empty path stays empty, which set_save_dir()
// rejects.
std::string strip_trailing_separators(std::string_view path) {
    std::string out(path);
    // Keep a lone root ("/") intact.
    while (out.size() > 1 && is_separator(out.back()))
        out.pop_back();
    return out;
}

// Per thread: the background writer's worker fails and reports apart from the main thread.
thread_local std::string last_error_text;

// A later success does not clear this text, so it means something only right after a call that
// reported failure.
void fail(std::string message) {
    last_error_text = std::move(message);
}

std::string errno_text(int err) {
    return std::strerror(err);
}

std::string default_dir() {
    const StorageState& s = state();
    std::string fallback = "save";
    if (s.application.empty()) {
        Log::error("没有设定应用名称，存档目录改用当前目录下的 " + fallback);
    } else {
        char* pref = SDL_GetPrefPath(s.organisation.c_str(), s.application.c_str());
        if (pref) {
            // SDL ends this path with a separator and leaves the string to the caller, so it is
            // copied before SDL_free releases it.
            std::string dir = strip_trailing_separators(pref);
            SDL_free(pref);
            return dir;
        }
        // An application named "demo" falls back to "demo-save", relative to the current
        // directory.
        fallback = s.application + "-save";
        Log::error(std::string("无法取得存档目录，改用当前目录下的 ") + fallback + ": " + SDL_GetError());
    }
    std::error_code ec;
    fs::create_directories(Storage::to_path(fallback), ec);
    return fallback;
}

bool ends_with(std::string_view text, std::string_view tail) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The durable write that kills the process, 0 for none (see Storage::kKillAtWriteVariable). Looked
// up at every durable write (they are few), so a forked test child can set it.
long kill_at_write() {
    const char* v = std::getenv(Storage::kKillAtWriteVariable);
    if (!v || !*v) return 0L;
    char* end = nullptr;
    const long x = std::strtol(v, &end, 10);
    // The whole value must be a positive number: "5" gives 5, while "5x", "abc" and "-2" give 0,
    // which turns the kill off.
    return end && *end == '\0' && x > 0 ? x : 0L;
}

std::atomic<long> g_durable_writes{0};

// A count rather than a flag, so that with nested DeferWarnings objects logging resumes only when
// the outermost one is gone.
thread_local int t_defer_warnings = 0;
thread_local std::vector<std::string> t_deferred_warnings;

void warn(std::string message) {
    if (t_defer_warnings > 0)
        t_deferred_warnings.push_back(std::move(message));
    else
        Log::warn(message);
}

[[noreturn]] void kill_self() {
    Storage::kill_here("write");
}

// Makes <target>.bak the file now at target, which stays where it is: a hard link under a staging
// name is renamed over the old backup, so neither name is ever missing. A disk without hard links
// gets a rename instead, which leaves target missing until the new file goes in.
void keep_previous(const std::string& target) {
    // lstat looks at the name itself, so a symbolic link, like a directory or a missing target,
    // gets no backup.
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return; // nothing to keep
    const std::string backup = Storage::backup_path(target);
    // Already one file (a write killed after its backup was made): renaming a link over another
    // link of the same file does nothing and would leave the staging name behind.
    struct stat kept {};
    if (::lstat(backup.c_str(), &kept) == 0 && kept.st_dev == st.st_dev && kept.st_ino == st.st_ino) return;
    // For "a.sav" this is "a.sav.bak.tmp": apart from the "a.sav.tmp" being written, yet still
    // ending in ".tmp", so remove_leftover_temp_files() collects it after a kill. A stale one must
    // go first, because link() refuses an existing name.
    const std::string staging = backup + ".tmp";
    ::unlink(staging.c_str());
    int err = 0;
    if (::link(target.c_str(), staging.c_str()) == 0) {
        if (::rename(staging.c_str(), backup.c_str()) == 0) return;
        // Saved at once, since the unlink below may overwrite errno.
        err = errno;
        ::unlink(staging.c_str());
    } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV ||
               errno == EMLINK) {
        if (::rename(target.c_str(), backup.c_str()) == 0) return;
        err = errno;
    } else {
        err = errno;
    }
    warn("无法保留上一版 " + backup + "：" + errno_text(err) + "，本次写入不留备份");
}

// Syncing the directory is what makes the rename itself last through a power loss; syncing the
// file covers only its contents. A bare file name has no parent path, so "." is opened instead.
bool sync_directory_of(const std::string& path) {
    fs::path parent = Storage::to_path(path).parent_path();
    std::string dir = parent.empty() ? std::string(".") : Storage::from_path(parent);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

fs::path Storage::to_path(std::string_view utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Storage::from_path(const fs::path& path) {
    std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// Has no effect on a directory already chosen, because the names are read only while dir is empty.
void Storage::set_app_name(std::string organisation, std::string application) {
    state().organisation = std::move(organisation);
    state().application = std::move(application);
}

std::string Storage::save_dir() {
    auto& s = state();
    if (!s.dir) {
        // dir is filled before the two calls below, so a nested save_dir() would return at once
        // instead of starting over.
        s.dir = default_dir();
        FileSet::recover(*s.dir);
        remove_leftover_temp_files(*s.dir);
    }
    return *s.dir;
}

bool Storage::set_save_dir(std::string_view path) {
    std::string dir = strip_trailing_separators(path);
    if (dir.empty()) {
        fail("存档目录为空");
        Log::error("存档目录为空，保持原目录");
        return false;
    }
    std::error_code ec;
    fs::create_directories(to_path(dir), ec);
    // The short circuit keeps the creation error in ec for the message; when ec is clear here, the
    // path exists but is something other than a directory.
    if (ec || !fs::is_directory(to_path(dir), ec)) {
        fail(ec ? ec.message() : "不是目录");
        Log::error("无法创建存档目录 " + dir + ": " + last_error_text);
        return false;
    }
    // Reached only once the directory exists, so each failure above leaves the previous choice in
    // place.
    state().dir = std::move(dir);
    FileSet::recover(*state().dir);
    remove_leftover_temp_files(*state().dir);
    return true;
}

bool Storage::save_dir_chosen() {
    return state().dir.has_value();
}

void Storage::forget_save_dir_for_tests() {
    state().dir.reset();
}

// "a" and "b" give "a/b", as do "a/" and "b". An empty a returns b unchanged, so a relative name
// does not turn into one under the root.
std::string Storage::join(std::string_view a, std::string_view b) {
    std::string out(a);
    if (!out.empty() && !is_separator(out.back())) out += '/';
    out += b;
    return out;
}

bool Storage::exists(std::string_view path) {
    std::error_code ec;
    return fs::exists(to_path(path), ec);
}

std::optional<std::string> Storage::read_text(std::string_view path) {
    std::error_code ec;
    fs::path p = to_path(path);
    if (!fs::is_regular_file(p, ec)) {
        fail("不是可读的文件: " + std::string(path));
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        fail("无法打开: " + std::string(path));
        return std::nullopt;
    }
    std::string text;
    // The size only helps to reserve memory; reading runs to the end of the stream whatever it
    // says. An empty file yields an empty string, not nullopt.
    auto size = fs::file_size(p, ec);
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail("读取失败: " + std::string(path));
        return std::nullopt;
    }
    // The casts matter where char is signed: there the byte 0xEF reads as -17 and would not equal
    // 239.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

bool Storage::write_text(std::string_view path, std::string_view text, Durability durability, Backup backup) {
    const std::string target(path);
    const std::string temp = target + ".tmp";
    const bool durable = durability == Durability::Durable;
    // Taken before the file is opened, so a durable write that cannot create its temp file is
    // counted too. Fast writes get -1, which matches none of the stages below.
    const long kill_stage = durable ? kill_stage_of_next_durable_write(3) : -1;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("无法创建临时文件 " + temp + ": " + errno_text(errno));
        return false;
    }
    if (kill_stage == 0) {
        write_all(fd, text.substr(0, text.size() / 2));
        kill_self();
    }
    bool ok = write_all(fd, text);
    // Kept now because the close and unlink that follow can change errno.
    int err = ok ? 0 : errno;
    // The contents must reach the disk before the rename; otherwise a power loss could leave the
    // target name on an incomplete file.
    if (ok && durable && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // close() can report a write error that was delayed until then. It runs after a failure as
    // well, but the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (kill_stage == 1) kill_self();
    // Only a complete new file may push the old one back a generation.
    if (ok && backup == Backup::KeepPrevious) keep_previous(target);
    if (kill_stage == 2) kill_self();
    // rename() replaces the target in one step, so a reader opening it gets either the old file or
    // the new one.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        fail("写入 " + target + " 失败: " + errno_text(err));
        return false;
    }
    // The rename is done; a failed directory sync only weakens durability, the data is in place.
    if (durable) sync_directory_of(target);
    return true;
}

long Storage::kill_stage_of_next_durable_write(long stages) {
    const long kill_at = kill_at_write();
    // The counter moves only while the variable holds a valid number. With 4 and three stages, the
    // first three calls return -1 and the fourth returns 4 % 3 = 1.
    if (kill_at <= 0 || ++g_durable_writes != kill_at) return -1;
    return kill_at % stages;
}

void Storage::kill_here(const char* where) {
    const std::string line = std::string("LINYE_DEBUG_KILL ") + where + "\n";
    // Written straight to the descriptor because SIGKILL gives buffered output no chance to be
    // flushed.
    [[maybe_unused]] const auto n = ::write(2, line.data(), line.size());
    ::kill(::getpid(), SIGKILL);
    std::abort(); // not reached: SIGKILL cannot be caught
}

Storage::DeferWarnings::DeferWarnings() {
    ++t_defer_warnings;
}

Storage::DeferWarnings::~DeferWarnings() {
    --t_defer_warnings;
}

std::vector<std::string> Storage::take_deferred_warnings() {
    std::vector<std::string> out;
    // The swap hands over this thread's list and leaves it empty, so no warning is returned twice.
    out.swap(t_deferred_warnings);
    return out;
}

std::string Storage::backup_path(std::string_view path) {
    return std::string(path) + ".bak";
}

int Storage::remove_leftover_temp_files(std::string_view directory) {
    std::error_code ec;
    // A directory that cannot be opened sets ec, so the loop is skipped and 0 returned.
    // Subdirectories are not entered.
    fs::directory_iterator it(to_path(directory), ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = from_path(it->path().filename());
        // Each entry has its own error codes because the loop stops on ec; one file that cannot be
        // checked or removed must not end the scan.
        std::error_code type_ec;
        if (!ends_with(name, ".tmp") || !it->is_regular_file(type_ec)) continue;
        const std::string file = from_path(it->path());
        std::error_code remove_ec;
        // False without an error means the file was already gone, which is neither counted nor
        // logged.
        if (fs::remove(it->path(), remove_ec)) {
            Log::warn("已删除上次未写完的临时文件：" + file);
            ++removed;
        } else if (remove_ec) {
            Log::warn("无法删除上次未写完的临时文件 " + file + "：" + remove_ec.message());
        }
    }
    return removed;
}

bool Storage::move_aside_corrupt(std::string_view path) {
    std::error_code ec;
    fs::rename(to_path(path), to_path(std::string(path) + ".corrupt"), ec);
    if (ec) {
        fail("无法移走损坏的文件 " + std::string(path) + ": " + ec.message());
        return false;
    }
    return true;
}

// The reference is to the calling thread's own string, and its next failure changes the text; copy
// it to keep it.
const std::string& Storage::last_error() {
    return last_error_text;
}

// If 4 of 10 bytes are taken, the next round offers the remaining 6. On failure errno is left as
// write() set it, and write_text() reads it from there. Empty text succeeds without a call.
bool Storage::write_all(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace 平台
