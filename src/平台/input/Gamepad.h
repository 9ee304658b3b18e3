#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace 平台 {

// Buttons and axes of a game controller by their place (the common layout SDL's mapping database
// gives every pad): South is the bottom face button whatever letter it carries.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
// Sticks read -1..1 with y growing up (pushed forward is +1); triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// Script and recording names: "south", "dpad-up", "left-x", "right-trigger", …
std::string pad_button_name(PadButton b);
std::optional<PadButton> pad_button_from_name(std::string_view name);
std::string pad_axis_name(PadAxis a);
std::optional<PadAxis> pad_axis_from_name(std::string_view name);

} // namespace 平台
