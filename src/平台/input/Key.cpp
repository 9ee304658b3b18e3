#include "平台/input/Key.h"

#include <SDL.h>

#include "平台/internal/input/SdlKeys.h"
#include "平台/script/StrictParse.h"

namespace 平台 {

std::string key_name(Key k) {
    const SDL_Scancode code = to_sdl(k);
    const char* n = SDL_GetScancodeName(code);
    // A name with its own key reads back; others (unnamed or shared) go by number.
    if (n && *n && SDL_GetScancodeFromName(n) == code && n[0] != '#') return n;
    return std::string("#") += std::to_string(static_cast<int>(k));
}

std::optional<Key> key_from_name(std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        long long v = 0;
        if (!parse_integer(name.substr(1), 1, kKeyCount - 1, v)) return std::nullopt;
        return static_cast<Key>(v);
    }
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return from_sdl(code);
}

} // namespace 平台
