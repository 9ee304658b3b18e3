#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {

// A set of files in one directory that changes only as a whole: each commit is one generation, and
// a process killed at any instant leaves on disk either the whole previous generation or the whole
// new one. A commit writes every changed file's text to "<name>.next" and syncs it, then writes the
// commit record (the new generation's sizes and checksums, and the renames still to do) atomically,
// renames the temp files into place, writes the generation file and removes the record. recover()
// at start finishes a commit whose record is there (every temp file it names is complete by then)
// and removes the temp files of one that never got its record.
//
// The version each file had in the previous generation is kept as "<name>.bak" and described by the
// generation file's "previous" part: a file a commit replaces becomes its own backup (a hard link,
// no data written), and a file the previous commit changed and this one did not gets its backup
// refreshed with a copy, so that the backups always form the whole previous generation.
class FileSet {
  public:
    // The record and generation file names in the directory (set once by the game, before any commit).
    static void set_names(std::string record, std::string generation);
    static const std::string& record_name();
    static const std::string& generation_name();

    struct File {
        std::string name; // within the directory
        std::string text;
        // When set, the text is made by this on the thread that commits (the background writer's),
        // from a copy of the data taken on the main thread: a large file's text costs the main
        // thread nothing. It must touch nothing the main thread changes.
        std::function<std::string()> make = {};
    };
    struct Entry {
        std::uint64_t size = 0;
        std::uint64_t checksum = 0;
        bool operator==(const Entry&) const = default;
    };
    struct Generation {
        std::uint64_t number = 0;
        std::map<std::string, Entry> files;
    };
    struct State {
        std::optional<Generation> current;  // what the files are now
        std::optional<Generation> previous; // what their .bak copies are
    };

    // Writes the files as the next generation. False (and error set) when it failed before the
    // record was written: nothing changed on disk then. Blocking: the background writer's worker
    // calls it. Files held (hold()) are left out.
    static bool commit(std::string_view directory, const std::vector<File>& files, std::string& error);

    enum class Recovery { Nothing, RolledForward, RolledBack };
    // Finishes or undoes a commit a killed process left halfway, before anything reads the files;
    // logs what it did. Storage runs it whenever a save directory is chosen, before it removes the
    // temp files a killed process left.
    static Recovery recover(std::string_view directory);

    // The generation file as it stands (both parts missing when there is none or it is unusable).
    static State read_state(std::string_view directory);

    // Puts the whole previous generation back in place as a new generation (with the backups left as
    // they are, so the previous generation stays the same). Only when every file of it is found
    // intact (its .bak, or the file itself where unchanged); a file the previous generation did not
    // have is removed. False, nothing changed and error saying why otherwise. Files held are
    // neither checked nor touched.
    static bool restore_previous(std::string_view directory, std::string& error);

    // Forgets the directory's generations (a new game): the generation file goes.
    static void forget(std::string_view directory);

    // A file that must not be written or replaced for now (it could not be read: for lack of
    // permission, say). Full paths.
    static void hold(std::string path);
    static bool held(std::string_view path);
    static void release_all();

    static std::uint64_t checksum(std::string_view text);
    // Bytes written by commits since the start (the data files, their copies and the records).
    static std::uint64_t bytes_written();
    // The temp file of a commit for name.
    // Storage's own temp name: a temp file left without a record is removed with the others when
    // the save directory is chosen, right after recover().
    static constexpr const char* kTempSuffix = ".tmp";
};

} // namespace 平台
