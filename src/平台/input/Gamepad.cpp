/*
 * Converts pad buttons and axes to their text names and back. Each table is indexed by the enum's
 * number, so its entries must stand in the order of PadButton or PadAxis. A value outside the
 * table gives an empty string, and an unknown name gives nullopt; the match is exact, so "South"
 * does not find "south".
 */
#include "平台/input/Gamepad.h"

#include <array>

namespace 平台 {

namespace {
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {
    "south",          "east",       "west",        "north",   "back",      "start",     "left-shoulder",
    "right-shoulder", "left-stick", "right-stick", "dpad-up", "dpad-down", "dpad-left", "dpad-right"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames = {
    "left-x", "left-y", "right-x", "right-y", "left-trigger", "right-trigger"};
} // namespace

std::string pad_button_name(PadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount ? std::string(kButtonNames[i]) : std::string();
}
std::optional<PadButton> pad_button_from_name(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (kButtonNames[i] == name) return static_cast<PadButton>(i);
    return std::nullopt;
}
std::string pad_axis_name(PadAxis a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < kPadAxisCount ? std::string(kAxisNames[i]) : std::string();
}
std::optional<PadAxis> pad_axis_from_name(std::string_view name) {
    for (int i = 0; i < kPadAxisCount; ++i)
        if (kAxisNames[i] == name) return static_cast<PadAxis>(i);
    return std::nullopt;
}

} // namespace 平台
