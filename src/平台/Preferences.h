#pragma once
#include <string>
#include <string_view>

namespace 平台 {

// The key-value preferences store: typed int, float and string keys, read from memory and persisted
// as a small JSON file in the save directory. The engine flushes it at the end of every frame in
// which something changed and at quit, so several sets in one frame cost one write.
class Preferences {
  public:
    // No game save file has this name.
    static constexpr std::string_view kFileName = "偏好设置.prefs.json";

    // Replaces the in-memory store with the file in the save directory (Storage::save_dir()).
    // A damaged file is logged and moved aside as .corrupt; then the previous version (<name>.bak,
    // which every save keeps) is restored into its place (logged), and only when that is missing or
    // damaged too does the store start empty. A missing file with a .bak is restored the same way.
    static void load();
    // The same for an explicit directory; later saves go there too.
    static void load_from(std::string_view directory);
    // Drops everything in memory without writing; the next access loads from the current save directory.
    static void reset_for_tests();

    // A key stored with another type reads as absent, so the default comes back.
    static int get_int(std::string_view key, int fallback = 0);
    static float get_float(std::string_view key, float fallback = 0.0f);
    static std::string get_string(std::string_view key, std::string_view fallback = "");
    static bool has_key(std::string_view key);

    static void set_int(std::string_view key, int value);
    static void set_float(std::string_view key, float value);
    static void set_string(std::string_view key, std::string_view value);
    // No-op when the key is absent.
    static void delete_key(std::string_view key);
    static void delete_all();

    // Persists now (durable atomic write). False when the write failed; the store stays dirty.
    static bool save();
    // Persists only when something changed since the last persist. Returns true when it wrote.
    static bool flush_if_dirty();
    static bool dirty();

    static std::string file_path();
};

} // namespace 平台
