#include "平台/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "平台/CharConv.h"
#include "平台/Log.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"

namespace 平台 {
namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::ordered_json;

struct PrefsState {
    bool loaded = false;
    std::optional<std::string> directory; // none: follow Storage::save_dir()
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool last_save_failed = false;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

std::string path_in(const std::string& dir) {
    return dir + "/" + std::string(Preferences::kFileName);
}

// Store floats as the shortest decimal that reads back as the same float.
double float_to_json_number(float f) {
    char buf[32];
    auto res = 平台::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

bool parse_into(const std::string& text, std::map<std::string, Value, std::less<>>& out, std::string& error) {
    // The shared parse: a duplicate key (a second "存档" would silently decide whether the game can
    // be continued) is damage, and the error quotes only a little of the text.
    JsonParse parsed = parse_json(text);
    if (!parsed) {
        error = std::move(parsed.error);
        return false;
    }
    json doc = std::move(*parsed.value);
    if (!doc.is_object()) {
        error = "顶层不是对象";
        return false;
    }
    for (const char* section : {"int", "float", "string"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            error = std::string("\"") + section + "\" 不是对象";
            return false;
        }
    }
    auto each = [&](const char* section, auto&& accept) {
        auto it = doc.find(section);
        if (it == doc.end()) return;
        for (auto& [key, v] : it->items())
            if (!accept(key, v)) Log::warn("偏好设置中的键 \"" + key + "\" 类型不符，已忽略");
    };
    each("int", [&](const std::string& key, const json& v) {
        if (!v.is_number_integer()) return false;
        // A number past 2^63 is unsigned in the parser; read as signed it would wrap into range.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            return false;
        auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return false;
        out[key] = static_cast<int>(n);
        return true;
    });
    each("float", [&](const std::string& key, const json& v) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // Past the float range it would read as infinity, which the next save cannot write.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        out[key] = static_cast<float>(d);
        return true;
    });
    each("string", [&](const std::string& key, const json& v) {
        if (!v.is_string()) return false;
        out[key] = v.get<std::string>();
        return true;
    });
    return true;
}

// The text of path parsed into out, or false with what is wrong in error.
bool read_into(const std::string& path, std::map<std::string, Value, std::less<>>& out, std::string& error) {
    auto text = Storage::read_text(path);
    if (!text) {
        error = Storage::last_error();
        return false;
    }
    if (parse_into(*text, out, error)) return true;
    out.clear();
    return false;
}

// The previous version, once the file itself is missing or set aside: read, then put back in the
// file's place so the next save's backup starts from it. The .bak stays until that save replaces it.
// The same order as a damaged save file's restore, so a bad disk block costs one write of settings,
// not the saved-game flag that shows "continue".
bool restore_from_backup(const std::string& path, std::map<std::string, Value, std::less<>>& out) {
    const std::string backup = Storage::backup_path(path);
    if (!Storage::exists(backup)) return false;
    std::string error;
    if (!read_into(backup, out, error)) {
        Log::error("偏好设置的上一版 " + backup + " 也无法使用：" + error);
        return false;
    }
    if (Storage::exists(path)) {
        // The damaged file could not be moved aside: leave it, read the backup where it is.
        Log::warn("偏好设置已从上一版恢复：" + backup + "（未能放回原处）");
        return true;
    }
    auto text = Storage::read_text(backup);
    if (text && Storage::write_text(path, *text)) {
        Log::warn("偏好设置已从上一版恢复：" + backup + " → " + path);
    } else {
        Log::error("无法把 " + backup + " 放回 " + path + "（" + Storage::last_error() +
                   "），直接读取上一版");
    }
    return true;
}

void load_dir(const std::string& dir) {
    auto& s = state();
    s.values.clear();
    s.dirty = false;
    s.last_save_failed = false;
    s.loaded = true;
    const std::string path = path_in(dir);
    if (!Storage::exists(path)) {
        // A disk without hard links stopped between a save's two renames leaves only the backup.
        if (!Storage::exists(Storage::backup_path(path))) return;
        Log::error("偏好设置文件不存在，但有上一版：" + Storage::backup_path(path));
        if (!restore_from_backup(path, s.values)) Log::error("偏好设置改用空设置: " + path);
        return;
    }
    std::string error;
    if (read_into(path, s.values, error)) return;
    // One error line for the damage; it names the fallback when there is no backup to try.
    const bool has_backup = Storage::exists(Storage::backup_path(path));
    const std::string then = has_backup ? "，尝试上一版" : "，改用空设置";
    if (Storage::move_aside_corrupt(path)) {
        Log::error("偏好设置文件已损坏，已移至 " + path + ".corrupt" + then + " (" + error + ")");
    } else {
        Log::error("偏好设置文件已损坏 (" + error + ")，但无法移至 " + path + ".corrupt（" +
                   Storage::last_error() + "）" + then);
    }
    if (has_backup && !restore_from_backup(path, s.values)) Log::error("偏好设置改用空设置: " + path);
}

PrefsState& ready() {
    auto& s = state();
    if (!s.loaded) load_dir(s.directory ? *s.directory : Storage::save_dir());
    return s;
}

template <class T> const T* find_typed(std::string_view key) {
    auto& s = ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void put(std::string_view key, Value value) {
    auto& s = ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
        s.dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        s.dirty = true;
    }
}

} // namespace

void Preferences::load() {
    state().directory.reset();
    load_dir(Storage::save_dir());
}

void Preferences::load_from(std::string_view directory) {
    state().directory = std::string(directory);
    load_dir(*state().directory);
}

void Preferences::reset_for_tests() {
    auto& s = state();
    s.values.clear();
    s.directory.reset();
    s.dirty = false;
    s.last_save_failed = false;
    s.loaded = false;
}

int Preferences::get_int(std::string_view key, int fallback) {
    const int* v = find_typed<int>(key);
    return v ? *v : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) {
    const float* v = find_typed<float>(key);
    return v ? *v : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) {
    const std::string* v = find_typed<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Preferences::has_key(std::string_view key) {
    auto& s = ready();
    return s.values.find(key) != s.values.end();
}

void Preferences::set_int(std::string_view key, int value) {
    put(key, value);
}

void Preferences::set_float(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::error("偏好设置 \"" + std::string(key) + "\" 的值不是有限数，改存 0");
        value = 0.0f;
    }
    put(key, value);
}

void Preferences::set_string(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

void Preferences::delete_key(std::string_view key) {
    auto& s = ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Preferences::delete_all() {
    auto& s = ready();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

std::string Preferences::file_path() {
    auto& s = state();
    return path_in(s.directory ? *s.directory : Storage::save_dir());
}

bool Preferences::save() {
    auto& s = ready();
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    for (auto& [key, value] : s.values) {
        if (auto* i = std::get_if<int>(&value))
            doc["int"][key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            doc["float"][key] = float_to_json_number(*f);
        else
            doc["string"][key] = std::get<std::string>(value);
    }
    const std::string text = doc.dump(4, ' ', false, json::error_handler_t::replace);
    // The previous version stays as <name>.bak, as the autosave's files keep theirs: the preferences
    // hold the saved-game flag, which a damaged file would otherwise lose with every setting.
    if (!Storage::write_text(file_path(), text, Durability::Durable, Backup::KeepPrevious)) {
        // Stay dirty so the next frame retries; report only the first failure of a streak.
        s.dirty = true;
        if (!s.last_save_failed) Log::error("偏好设置保存失败: " + Storage::last_error());
        s.last_save_failed = true;
        return false;
    }
    s.dirty = false;
    s.last_save_failed = false;
    return true;
}

bool Preferences::flush_if_dirty() {
    auto& s = state();
    if (!s.loaded || !s.dirty) return false;
    return save();
}

bool Preferences::dirty() {
    return state().dirty;
}

} // namespace 平台
