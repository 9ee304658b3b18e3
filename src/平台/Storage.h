#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {

// How hard a write tries to reach the disk. Both kinds are atomic (temp file + rename); only
// Durable pays for fsync of the file and its directory, so files rewritten every frame use Fast.
enum class Durability { Durable, Fast };

// Whether a write keeps the file it replaces as <name>.bak, one generation back. Only the autosave
// asks for it: a file rewritten every frame would make its backup as new as itself.
enum class Backup { None, KeepPrevious };

// Whole-file UTF-8 storage under the per-application save directory. Paths are UTF-8 strings.
class Storage {
  public:
    // Names the per-application save directory the platform gives out when no directory is set.
    // Called before the first save_dir(); without it that directory is "save" under the current one.
    static void set_app_name(std::string organisation, std::string application);
    // The save directory, never with a trailing separator: game code appends names to it directly.
    static std::string save_dir();
    // Overrides the save directory (--save-dir, LINYE_SAVE_DIR) and creates it when missing.
    // A trailing separator is dropped. False (and the old directory kept) when it cannot be created.
    static bool set_save_dir(std::string_view path);
    // True once the directory has been chosen (set, or first asked for).
    static bool save_dir_chosen();
    // Tests: forget the choice, so the next save_dir() asks SDL again.
    static void forget_save_dir_for_tests();

    // a + "/" + b, without doubling a separator already at the end of a.
    static std::string join(std::string_view a, std::string_view b);
    static bool exists(std::string_view path);

    // The whole file as text, a leading UTF-8 byte-order mark removed; none when it cannot be read.
    static std::optional<std::string> read_text(std::string_view path);
    // Writes <path>.tmp beside the target, then renames it over the target. On any failure the old
    // file is kept, the temp file removed and false returned; last_error() says why.
    // With Backup::KeepPrevious the old file becomes <path>.bak once the temp file is complete, just
    // before the rename; the target never goes missing on the way (a hard link, where the disk has
    // them). A backup that cannot be made is logged and does not fail the write.
    static bool write_text(std::string_view path, std::string_view text,
                           Durability durability = Durability::Durable, Backup backup = Backup::None);
    // While one lives, the warnings write_text would log on this thread are kept for
    // take_deferred_warnings() instead: the background writer's worker hands them to the main
    // thread, which owns the log's sinks.
    class DeferWarnings {
      public:
        DeferWarnings();
        ~DeferWarnings();
        DeferWarnings(const DeferWarnings&) = delete;
        DeferWarnings& operator=(const DeferWarnings&) = delete;
    };
    // The warnings kept on this thread since the last call, oldest first.
    static std::vector<std::string> take_deferred_warnings();

    // <path>.bak, where write_text keeps the previous version.
    static std::string backup_path(std::string_view path);
    // Removes the "<name>.tmp" files a killed process left in the directory (one log line each) and
    // returns how many went. Choosing a save directory does this, so every start begins clean,
    // right after a commit of the file set a kill left halfway has been finished (FileSet::recover).
    static int remove_leftover_temp_files(std::string_view directory);
    // Renames a damaged file to <path>.corrupt (replacing an older one) so it is never overwritten silently.
    static bool move_aside_corrupt(std::string_view path);

    // A debugging aid for the kill test: with LINYE_DEBUG_KILL_AT_WRITE=N in the environment the
    // process kills itself (SIGKILL) inside the N-th durable write, at a stage chosen by N % 3:
    // 0 with half of the temp file written, 1 with the temp file complete, 2 with the backup made
    // too, just before the rename. Durable writes are counted only while the variable is set.
    // A commit of a file set (FileSet) counts as one durable write, and dies at one of its own steps
    // (see FileSet::commit), chosen by N % 6.
    static constexpr const char* kKillAtWriteVariable = "LINYE_DEBUG_KILL_AT_WRITE";
    // For the commit's own steps: the stage (0 .. stages - 1) at which this durable write is to
    // die, or -1. Counts one durable write.
    static long kill_stage_of_next_durable_write(long stages);
    // Dies at once (SIGKILL), after one line on stderr naming where, for the kill test to count.
    [[noreturn]] static void kill_here(const char* where);

    // Reason for the most recent failed operation of this class.
    static const std::string& last_error();

    static std::filesystem::path to_path(std::string_view utf8);
    static std::string from_path(const std::filesystem::path& path);

    // Writes all of text to an open file descriptor, through short writes and interruptions.
    static bool write_all(int fd, std::string_view text);
};

} // namespace 平台
