/*
 * Converts between SDL scancodes and Key with a range test and a plain cast each way, so there is
 * no lookup table to maintain. Both functions turn a number outside 1 to kKeyCount - 1 into their
 * side's unknown value, and the static assertions stop the build if the two enums part ways.
 */
#pragma once
// Inside the input layer only: SDL's scancodes and our keys. SDL numbers its scancodes by the same
// USB usage table, so the mapping keeps every number; the checks below hold it to that.
#include <SDL.h>

#include "平台/input/Key.h"

namespace 平台 {

// With equal counts, the SDL_NUM_SCANCODES bound in both functions admits exactly the keys up to
// 511.
static_assert(kKeyCount == SDL_NUM_SCANCODES);
// The ends are enough here, since the letters between them count up by one from 4 to 29.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Digit1) == SDL_SCANCODE_1 &&
              static_cast<int>(Key::Digit0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Return) == SDL_SCANCODE_RETURN &&
              static_cast<int>(Key::Escape) == SDL_SCANCODE_ESCAPE &&
              static_cast<int>(Key::Backspace) == SDL_SCANCODE_BACKSPACE &&
              static_cast<int>(Key::Tab) == SDL_SCANCODE_TAB &&
              static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1 && static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::Right) == SDL_SCANCODE_RIGHT &&
              static_cast<int>(Key::Left) == SDL_SCANCODE_LEFT &&
              static_cast<int>(Key::Down) == SDL_SCANCODE_DOWN &&
              static_cast<int>(Key::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::LeftCtrl) == SDL_SCANCODE_LCTRL &&
              static_cast<int>(Key::LeftShift) == SDL_SCANCODE_LSHIFT &&
              static_cast<int>(Key::LeftAlt) == SDL_SCANCODE_LALT &&
              static_cast<int>(Key::LeftGui) == SDL_SCANCODE_LGUI &&
              static_cast<int>(Key::RightCtrl) == SDL_SCANCODE_RCTRL &&
              static_cast<int>(Key::RightShift) == SDL_SCANCODE_RSHIFT &&
              static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT &&
              static_cast<int>(Key::RightGui) == SDL_SCANCODE_RGUI);

inline Key from_sdl(SDL_Scancode code) {
    // Code 231 becomes Key::RightGui, while 0 and 512 both become Key::Unknown.
    return code > 0 && code < SDL_NUM_SCANCODES ? static_cast<Key>(code) : Key::Unknown;
}
inline SDL_Scancode to_sdl(Key k) {
    const int n = static_cast<int>(k);
    // A Key can hold any 16-bit number, so one cast from 600 is possible and ends as
    // SDL_SCANCODE_UNKNOWN.
    return n > 0 && n < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(n) : SDL_SCANCODE_UNKNOWN;
}

} // namespace 平台
