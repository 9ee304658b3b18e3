/*
 * Replaces a group of files in one directory as a single numbered generation, so that a crash
 * leaves either the old group or a record from which the new one can be finished. A commit writes
 * synced temp files, then a record listing the renames, then does the renames, writes the
 * generation file and deletes the record. The record decides the outcome: recover() must run
 * before the next commit so that a leftover one is finished or withdrawn. The generation file
 * describes the current files and the previous ones kept as backups, which restore_previous()
 * brings back through the same steps. Held paths are process-wide and skipped by commits and
 * restores.
 */
#include "平台/FileSet.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "平台/Log.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"

namespace 平台 {
namespace {

namespace fs = std::filesystem;

struct Names {
    std::string record = "commit-record.json";
    std::string generation = "generation.json";
};

// A function-local static is built on first use, so callers running during static initialisation
// still get the default names. Access is not locked.
Names& names() {
    static Names n;
    return n;
}

std::mutex g_held_mutex;
// Holds full paths compared as plain strings, so a path must be spelled exactly as join(dir, name)
// yields it to be recognised.
std::set<std::string, std::less<>> g_held;
std::atomic<std::uint64_t> g_bytes{0};

std::string join(std::string_view dir, std::string_view name) {
    return Storage::join(dir, name);
}

// Fixed width with leading zeros: 255 becomes "00000000000000ff". The buffer holds 16 digits and
// the terminator.
std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Accepts only the form hex() writes, 16 lowercase digits. "ff" or an uppercase digit gives none,
// and 16 digits of 4 bits fill 64 bits exactly, so v cannot overflow.
std::optional<std::uint64_t> from_hex(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    if (s.size() != 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    return v;
}

FileSet::Entry entry_of(std::string_view text) {
    return {text.size(), FileSet::checksum(text)};
}

Json entry_json(const FileSet::Entry& e) {
    Json j = Json::object();
    j["size"] = e.size;
    j["checksum"] = hex(e.checksum);
    return j;
}

std::optional<FileSet::Entry> read_entry(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto size = j.find("size");
    auto sum = j.find("checksum");
    // is_number_unsigned turns away negative and fractional sizes before the conversion below;
    // from_hex checks the type of the checksum itself.
    if (size == j.end() || !size->is_number_unsigned() || sum == j.end()) return std::nullopt;
    auto v = from_hex(*sum);
    if (!v) return std::nullopt;
    return FileSet::Entry{size->get<std::uint64_t>(), *v};
}

Json generation_json(const FileSet::Generation& g) {
    Json j = Json::object();
    j["generation"] = g.number;
    // Starts as an object so that a generation without files is written as {} and not null, which
    // read_generation would reject.
    Json files = Json::object();
    for (const auto& [name, e] : g.files)
        files[name] = entry_json(e);
    j["files"] = std::move(files);
    return j;
}

std::optional<FileSet::Generation> read_generation(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto n = j.find("generation");
    auto files = j.find("files");
    if (n == j.end() || !n->is_number_unsigned() || files == j.end() || !files->is_object())
        return std::nullopt;
    FileSet::Generation g;
    g.number = n->get<std::uint64_t>();
    for (auto it = files->begin(); it != files->end(); ++it) {
        auto e = read_entry(it.value());
        // One unreadable entry discards the whole generation, because a partial file list would
        // pass for a complete one.
        if (!e) return std::nullopt;
        g.files[it.key()] = *e;
    }
    return g;
}

// An absent generation is written as null, which read_generation turns back into none because it
// is not an object.
Json state_json(const FileSet::State& s) {
    Json j = Json::object();
    j["current"] = s.current ? generation_json(*s.current) : Json();
    j["previous"] = s.previous ? generation_json(*s.previous) : Json();
    return j;
}

// The two halves are read independently: a damaged "previous" still leaves "current" usable, and
// the reverse.
FileSet::State read_state_json(const Json& j) {
    FileSet::State s;
    if (!j.is_object()) return s;
    if (auto c = j.find("current"); c != j.end()) s.current = read_generation(*c);
    if (auto p = j.find("previous"); p != j.end()) s.previous = read_generation(*p);
    return s;
}

// Writes and syncs a whole file (no rename). kill_half: die with half of it written.
bool write_synced(const std::string& path, std::string_view text, std::string& error,
                  bool kill_half = false) {
    // O_TRUNC clears whatever an interrupted commit left under the same temp name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "无法创建 " + path + "：" + std::strerror(errno);
        return false;
    }
    if (kill_half) {
        Storage::write_all(fd, text.substr(0, text.size() / 2));
        Storage::kill_here("commit: half of a temp file");
    }
    // The data must be on disk before a caller renames the file. Otherwise the new name could
    // survive a power loss while its contents did not.
    bool ok = Storage::write_all(fd, text) && ::fsync(fd) == 0;
    // Taken before close(), which may overwrite errno.
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        error = "无法写入 " + path + "：" + std::strerror(err);
        ::unlink(path.c_str());
        return false;
    }
    // Counted only once write, sync and close have all succeeded.
    g_bytes += text.size();
    return true;
}

// Renames and new names live in the directory, so syncing the file alone does not make them
// durable. This is best effort: a directory that cannot be opened is skipped and no error is
// reported.
void sync_dir(std::string_view dir) {
    int fd = ::open(std::string(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temp file, sync, rename: the file is either the old one or the new one.
bool write_atomic(std::string_view dir, const std::string& path, std::string_view text, std::string& error) {
    const std::string temp = path + ".tmp";
    if (!write_synced(temp, text, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "无法改名为 " + path + "：" + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    sync_dir(dir);
    return true;
}

std::optional<std::string> read_file(const std::string& path) {
    return Storage::read_text(path);
}

// The size on disk, none when missing.
std::optional<std::uint64_t> size_on_disk(const std::string& path) {
    struct stat st {};
    // Anything but a regular file, such as a directory, counts as missing.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool matches(const std::string& path, const FileSet::Entry& e) {
    // The cheap size test comes first, so a file of the wrong length is never read. A missing file
    // gives none, which also differs from e.size.
    if (size_on_disk(path) != e.size) return false;
    auto text = read_file(path);
    return text && entry_of(*text) == e;
}

// Makes path's current file its .bak without writing data: a hard link under a staging name
// renamed over the old backup. Already the same file (a commit finished after a kill): nothing.
// Without hard links the old file is renamed (the target is replaced right after anyway).
bool keep_as_backup(const std::string& path) {
    struct stat st {};
    // With no regular file at path there is nothing to keep, and that counts as success.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    const std::string backup = Storage::backup_path(path);
    // Renaming one hard link over another link to the same file does nothing and still reports
    // success, so without this test a repeated run would leave the staging name behind.
    struct stat kept {};
    if (::lstat(backup.c_str(), &kept) == 0 && kept.st_dev == st.st_dev && kept.st_ino == st.st_ino)
        return true;
    // link() refuses an existing name, so a leftover staging link is removed first. Going through
    // a staging name lets the old backup stay until the rename replaces it in one step.
    const std::string staging = backup + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) == 0) {
        if (::rename(staging.c_str(), backup.c_str()) == 0) return true;
        ::unlink(staging.c_str());
        return false;
    }
    return ::rename(path.c_str(), backup.c_str()) == 0;
}

// Both names are relative to the directory of the commit. entry describes the content being moved,
// so recover() can look for it under from before the rename and under to after it.
struct Rename {
    std::string from, to;
    FileSet::Entry entry;
    bool keep = false;   // the replaced file becomes the backup
    bool existed = true; // there was a file to replace (only known to the commit itself)
};

// Has the fields of the generation file plus the lists of work, so read_state_json() reads both.
// An empty list is still written as [], since recover() refuses a record whose "renames" is not an
// array.
Json record_json(const FileSet::State& next, const std::vector<Rename>& renames,
                 const std::vector<std::string>& removes) {
    Json j = state_json(next);
    Json list = Json::array();
    for (const auto& r : renames) {
        Json o = Json::object();
        o["from"] = r.from;
        o["to"] = r.to;
        o["size"] = r.entry.size;
        o["checksum"] = hex(r.entry.checksum);
        o["keep"] = r.keep;
        list.push_back(std::move(o));
    }
    j["renames"] = std::move(list);
    Json gone = Json::array();
    for (const auto& n : removes)
        gone.push_back(n);
    j["removes"] = std::move(gone);
    return j;
}

// Steps 3 to 5 of a commit: renames, removes, generation file, record gone. Done again from the
// start by recover(), so each step may already have happened.
// Puts back the file a rename of this commit replaced (its backup is that file, a hard link).
void undo_rename(std::string_view dir, const Rename& r) {
    const std::string to = join(dir, r.to), backup = Storage::backup_path(to), staging = to + ".undo";
    // In a commit, the renames without keep are the refreshed .bak copies, and those are not taken
    // back.
    if (!r.keep) return;
    if (!r.existed) {
        ::unlink(to.c_str());
        return;
    }
    // Links the backup under a staging name and renames that over the new file, so the target is
    // swapped in one step and the backup stays in place.
    if (::link(backup.c_str(), staging.c_str()) == 0 && ::rename(staging.c_str(), to.c_str()) == 0) return;
    ::unlink(staging.c_str());
}

// Judge the outcome by the return value, not by error: a backup that could not be kept fills error
// while the work goes on and may still return true. Only commit() asks for the undo. Without it,
// or when the generation file cannot be written, the record stays on disk after a failure.
bool finish(std::string_view dir, const FileSet::State& next, const std::vector<Rename>& renames,
            const std::vector<std::string>& removes, long kill_stage, std::string& error,
            bool undo_on_failure = false) {
    bool first = true;
    std::vector<const Rename*> done;
    for (const auto& r : renames) {
        const std::string from = join(dir, r.from), to = join(dir, r.to);
        // Skipping is what makes a repeat harmless. Calling keep_as_backup() again after the
        // rename would put the new version over the previous one in the backup.
        if (!Storage::exists(from)) continue; // renamed before a kill
        if (r.keep && !keep_as_backup(to)) {
            error = "无法保留上一版 " + to + "：" + std::strerror(errno);
            // Not fatal: the data goes in; the previous generation just lacks this copy.
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            error = "无法改名为 " + to + "：" + std::strerror(errno);
            if (undo_on_failure) {
                // A disk that refuses a rename (a directory where the file goes): the commit is
                // taken back in this run, so the files stay the previous generation.
                for (const Rename* d : done)
                    undo_rename(dir, *d);
                for (const auto& rest : renames)
                    ::unlink(join(dir, rest.from).c_str());
                ::unlink(join(dir, names().record).c_str());
                sync_dir(dir);
            }
            return false;
        }
        // Only completed renames are listed, so an undo touches just the targets that were really
        // replaced.
        done.push_back(&r);
        if (first && kill_stage == 3) Storage::kill_here("commit: after the first rename");
        first = false;
    }
    for (const auto& n : removes) {
        // The error code overload does not throw, and a name already removed by an earlier run is
        // not an error.
        std::error_code ec;
        fs::remove(Storage::to_path(join(dir, n)), ec);
    }
    sync_dir(dir);
    if (kill_stage == 4) Storage::kill_here("commit: renamed, before the generation file");
    std::string why;
    // Written after the renames and before the record goes. Were the record deleted first, a crash
    // in between would leave new files described by the old generation with nothing to finish
    // from.
    if (!write_atomic(dir, join(dir, names().generation), dump_json(state_json(next), Indent::Compact),
                      why)) {
        error = why;
        return false;
    }
    if (kill_stage == 5) Storage::kill_here("commit: generation written, before the record goes");
    ::unlink(join(dir, names().record).c_str());
    sync_dir(dir);
    return true;
}

// The caller must already own g_held_mutex; the mutex is not recursive, so this cannot lock it
// again.
bool held_locked(std::string_view path) {
    return g_held.find(path) != g_held.end();
}

} // namespace

// Call before any recover() or commit(): a record or generation file left under another name is
// not found.
void FileSet::set_names(std::string record, std::string generation) {
    names().record = std::move(record);
    names().generation = std::move(generation);
}

const std::string& FileSet::record_name() {
    return names().record;
}

const std::string& FileSet::generation_name() {
    return names().generation;
}

std::uint64_t FileSet::checksum(std::string_view text) {
    // FNV-1a: enough to tell a complete file from a torn or foreign one.
    std::uint64_t h = 14695981039346656037ull;
    // The bytes must be unsigned. A negative char would be sign-extended and change the upper bits
    // of h, giving other checksums on platforms where char is signed. The multiplication wraps
    // modulo 2^64 by definition.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t FileSet::bytes_written() {
    return g_bytes.load();
}

// A missing or unparsable generation file gives an empty state. The next commit then takes no file
// as unchanged, writes each one it is given that is not held, and lists nothing under the previous
// generation.
FileSet::State FileSet::read_state(std::string_view directory) {
    auto text = read_file(join(directory, names().generation));
    if (!text) return {};
    auto parsed = parse_json(*text);
    if (!parsed) return {};
    return read_state_json(*parsed.value);
}

void FileSet::hold(std::string path) {
    std::lock_guard lock(g_held_mutex);
    g_held.insert(std::move(path));
}

bool FileSet::held(std::string_view path) {
    std::lock_guard lock(g_held_mutex);
    return held_locked(path);
}

void FileSet::release_all() {
    std::lock_guard lock(g_held_mutex);
    g_held.clear();
}

// Only the generation file goes; the data files and backups stay. Until the next commit,
// restore_previous() refuses because no state is recorded.
void FileSet::forget(std::string_view directory) {
    ::unlink(join(directory, names().generation).c_str());
}

bool FileSet::commit(std::string_view dir, const std::vector<File>& given, std::string& error) {
    std::vector<File> made;
    const std::vector<File>* list = &given;
    // The list is copied only when some text has to be produced by make(). All texts are then
    // complete before the first checksum or write.
    if (std::any_of(given.begin(), given.end(), [](const File& f) { return static_cast<bool>(f.make); })) {
        made = given;
        for (auto& f : made)
            if (f.make) f.text = f.make();
        list = &made;
    }
    const std::vector<File>& files = *list;
    // Stages 0 to 5 are matched at points along the way, the last three inside finish(). Recovery
    // and restore pass -1, which matches none.
    const long kill_stage = Storage::kill_stage_of_next_durable_write(6);
    const State state = read_state(dir);
    Generation current = state.current.value_or(Generation{});
    State next;
    // Starts as a copy, so files that are held or not in the given list keep their entries. If
    // generation 7 is current, the new one is 8 and its previous one is 7.
    next.current = current;
    next.current->number = current.number + 1;
    // The generation this commit replaces, as its backups will hold it.
    Generation previous;
    previous.number = current.number;

    std::vector<std::pair<std::string, std::string>> temps; // path, text
    std::vector<Rename> renames;
    std::set<std::string, std::less<>> changed;
    for (const auto& f : files) {
        const std::string path = join(dir, f.name);
        if (held(path)) continue;
        const Entry e = entry_of(f.text);
        next.current->files[f.name] = e;
        auto old = current.files.find(f.name);
        // The size on disk is checked as well as the recorded entry: a file recorded with 120
        // bytes but now missing or 80 bytes long is written again even if its text did not change.
        const bool same = old != current.files.end() && old->second == e && size_on_disk(path) == e.size;
        if (same || changed.count(f.name)) continue;
        changed.insert(f.name);
        // What the file holds now becomes its backup: the entry the generation file has for it when
        // the file is that size, else what it really holds. Only a file of the current generation
        // belongs to the previous one: one left by an earlier game (the generations forgotten) does not.
        if (auto size = size_on_disk(path); size && old != current.files.end()) {
            if (old->second.size == *size)
                previous.files[f.name] = old->second;
            else if (auto text = read_file(path))
                previous.files[f.name] = entry_of(*text);
        }
        temps.emplace_back(path + kTempSuffix, f.text);
        // Whether a file exists is noted now, because after the rename there is one in any case.
        // undo_rename() uses it to choose between deleting the new file and putting the old one
        // back.
        renames.push_back({f.name + kTempSuffix, f.name, e, true, size_on_disk(path).has_value()});
    }
    // The generation number does not advance and the backups stay as they are, so repeated
    // identical saves do not push out the previous version.
    if (changed.empty()) return true; // nothing differs from what is on disk
    // Files this commit leaves alone: their backup must be the version they have now. Already so
    // when the previous generation had them the same; else refreshed with a copy.
    for (const auto& [name, e] : current.files) {
        if (changed.count(name)) continue;
        const std::string path = join(dir, name);
        if (held(path) || !size_on_disk(path)) continue;
        if (state.previous) {
            auto p = state.previous->files.find(name);
            // Say generation 8 is being made and this file is untouched. If 6 and 7 had it the
            // same, its backup already serves as version 7. If it changed in 7, the backup still
            // holds version 6 and is replaced by a copy below.
            if (p != state.previous->files.end() && p->second == e) {
                previous.files[name] = e;
                continue;
            }
        }
        auto text = read_file(path);
        if (!text) continue;
        // Computed from the text just read, not taken from the generation file, so the entry
        // matches what the backup will hold.
        const Entry actual = entry_of(*text);
        previous.files[name] = actual;
        const std::string backup = Storage::backup_path(path);
        temps.emplace_back(backup + kTempSuffix, *text);
        renames.push_back({name + ".bak" + kTempSuffix, name + ".bak", actual, false, true});
    }
    next.previous = previous;

    for (std::size_t i = 0; i < temps.size(); ++i) {
        // write_synced() removes its own file on failure, so only the earlier temp files are left
        // to delete. Nothing visible has changed at this point.
        if (!write_synced(temps[i].first, temps[i].second, error, kill_stage == 0 && i == 0)) {
            for (std::size_t k = 0; k < i; ++k)
                ::unlink(temps[k].first.c_str());
            return false;
        }
    }
    // The temp names must be durable before a record mentions them, or a power loss could leave a
    // record pointing at files that do not exist.
    sync_dir(dir);
    if (kill_stage == 1) Storage::kill_here("commit: temp files complete, before the record");
    // The list of removes is empty: a commit never deletes a file that is absent from the given
    // list.
    const std::string record = dump_json(record_json(next, renames, {}), Indent::Compact);
    if (!write_atomic(dir, join(dir, names().record), record, error)) {
        for (const auto& t : temps)
            ::unlink(t.first.c_str());
        return false;
    }
    g_bytes += record.size();
    if (kill_stage == 2) Storage::kill_here("commit: record written, before the renames");
    // From here the commit is decided: a failure is finished by the next start's recover().
    return finish(dir, next, renames, {}, kill_stage, error, true);
}

FileSet::Recovery FileSet::recover(std::string_view dir) {
    const std::string record_path = join(dir, names().record);
    Recovery result = Recovery::Nothing;
    if (auto text = read_file(record_path)) {
        auto parsed = parse_json(*text);
        std::vector<Rename> renames;
        std::vector<std::string> removes;
        State next;
        bool usable = false;
        if (parsed && parsed.value->is_object()) {
            next = read_state_json(*parsed.value);
            // Without a readable current generation there is nothing to write into the generation
            // file, so the record cannot be finished.
            usable = next.current.has_value();
            auto list = parsed.value->find("renames");
            if (list == parsed.value->end() || !list->is_array()) usable = false;
            for (const auto& r : usable ? *list : Json::array()) {
                auto e = read_entry(r);
                if (!r.is_object() || !e || !r.contains("from") || !r["from"].is_string() ||
                    !r.contains("to") || !r["to"].is_string()) {
                    usable = false;
                    break;
                }
                renames.push_back({r["from"].get<std::string>(), r["to"].get<std::string>(), *e,
                                   r.value("keep", false), true});
            }
            if (auto gone = parsed.value->find("removes"); gone != parsed.value->end() && gone->is_array())
                for (const auto& n : *gone)
                    if (n.is_string()) removes.push_back(n.get<std::string>());
        }
        // Every file of the commit must be complete, waiting or already in place.
        for (const auto& r : renames) {
            if (!usable) break;
            const std::string from = join(dir, r.from), to = join(dir, r.to);
            // While the temp file exists it must be whole, whatever the target holds. Once it is
            // gone the rename must have happened, so the target itself has to match.
            if (!(Storage::exists(from) ? matches(from, r.entry) : matches(to, r.entry))) usable = false;
        }
        std::string error;
        if (usable && finish(dir, next, renames, removes, -1, error)) {
            Log::warn("上次的存档提交没有做完，已补完：第 " + std::to_string(next.current->number) + " 代");
            result = Recovery::RolledForward;
        } else {
            // Temp files that were already renamed are simply missing here, which fs::remove does
            // not treat as an error.
            for (const auto& r : renames) {
                std::error_code ec;
                fs::remove(Storage::to_path(join(dir, r.from)), ec);
            }
            ::unlink(record_path.c_str());
            sync_dir(dir);
            // error is filled only by finish(), so an empty one means the record did not pass the
            // checks above.
            Log::warn("上次的存档提交不完整，已撤回，存档仍是上一次的" +
                      (error.empty() ? "" : "（" + error + "）"));
            result = Recovery::RolledBack;
        }
    }
    // Temp files of a commit killed before its record (it never happened) go with Storage's
    // cleanup of leftover temp files, which follows.
    return result;
}

bool FileSet::restore_previous(std::string_view dir, std::string& error) {
    const State state = read_state(dir);
    if (!state.previous || !state.current) {
        error = "没有记录上一次存档";
        return false;
    }
    if (state.previous->number == 0 || state.previous->files.empty()) {
        error = "这是这局游戏的第一次存档，没有更早的";
        return false;
    }
    std::vector<std::pair<std::string, std::string>> temps;
    std::vector<Rename> renames;
    // All contents are found and verified before anything is written, so one incomplete file ends
    // the restore with the directory untouched.
    for (const auto& [name, e] : state.previous->files) {
        const std::string path = join(dir, name);
        if (held(path)) continue;
        std::optional<std::string> found;
        // The backup is tried first, then the file itself, which may still hold the wanted
        // version. Size and checksum decide, so a backup of some other version is not used.
        for (const std::string& candidate : {Storage::backup_path(path), path}) {
            if (size_on_disk(candidate) != e.size) continue;
            auto text = read_file(candidate);
            if (text && entry_of(*text) == e) {
                found = std::move(text);
                break;
            }
        }
        if (!found) {
            error = "上一次存档的 " + name + " 不完整";
            return false;
        }
        if (matches(path, e)) continue; // already in place
        temps.emplace_back(path + kTempSuffix, std::move(*found));
        // keep is false because the backups already hold the previous generation, and
        // next.previous goes on describing them. Keeping the replaced file would overwrite them
        // with the version being abandoned.
        renames.push_back({name + kTempSuffix, name, e, false, true});
    }
    // Files that only the abandoned generation has are deleted, so the directory does not mix two
    // generations.
    std::vector<std::string> removes;
    for (const auto& [name, e] : state.current->files)
        if (!state.previous->files.count(name) && !held(join(dir, name))) removes.push_back(name);
    State next;
    // The number still moves forward: restoring 6 while 7 is current gives generation 8 with the
    // files of 6, and 6 stays the previous one.
    next.current = *state.previous;
    next.current->number = state.current->number + 1;
    next.previous = state.previous;
    for (std::size_t i = 0; i < temps.size(); ++i)
        if (!write_synced(temps[i].first, temps[i].second, error)) {
            for (std::size_t k = 0; k < i; ++k)
                ::unlink(temps[k].first.c_str());
            return false;
        }
    if (!write_atomic(dir, join(dir, names().record),
                      dump_json(record_json(next, renames, removes), Indent::Compact), error)) {
        for (const auto& t : temps)
            ::unlink(t.first.c_str());
        return false;
    }
    // No undo is requested, so if a step fails the record remains and the next recover() takes it
    // up.
    return finish(dir, next, renames, removes, -1, error);
}

} // namespace 平台
