#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace 平台 {

// How hard a write tries to reach the disk. Both kinds are atomic (temp file + rename); only
// Durable pays for fsync of the file and its directory, so files rewritten every frame use Fast.
enum class Durability { Durable, Fast };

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
    static bool write_text(std::string_view path, std::string_view text,
                           Durability durability = Durability::Durable);
    // Renames a damaged file to <path>.corrupt (replacing an older one) so it is never overwritten silently.
    static bool move_aside_corrupt(std::string_view path);

    // Reason for the most recent failed operation of this class.
    static const std::string& last_error();

    static std::filesystem::path to_path(std::string_view utf8);
    static std::string from_path(const std::filesystem::path& path);
};

} // namespace 平台
