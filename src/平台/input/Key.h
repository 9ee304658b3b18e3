#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace 平台 {

// A key by its physical place on the keyboard, whatever the layout prints on it. The numbers are
// those of the USB keyboard usage table, so a script's "#231" means the same key on every machine
// and in every recording. Only the keys code asks for by name are listed; every number from 1 to
// kKeyCount - 1 is a key.
enum class Key : std::uint16_t {
    Unknown = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit1 = 30,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    LeftCtrl = 224,
    LeftShift = 225,
    LeftAlt = 226,
    LeftGui = 227,
    RightCtrl = 228,
    RightShift = 229,
    RightAlt = 230,
    RightGui = 231,
};

constexpr int kKeyCount = 512;

// The key's script name ("W", "Left Shift"), or "#231" for a key with no name of its own.
std::string key_name(Key k);
// A script name or "#N" back to its key; none for an unknown name or a number out of range.
std::optional<Key> key_from_name(std::string_view name);

} // namespace 平台
