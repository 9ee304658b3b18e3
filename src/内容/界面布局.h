#pragma once
// The measures the screens share, and that the tests read to find where things land: the screens
// are laid out for one reference screen, which each canvas scales to the real one.
#include <glm/glm.hpp>

namespace 内容::界面布局 {

// Every screen is laid out for 1280 × 720.
inline constexpr glm::vec2 k参考分辨率{1280.0f, 720.0f};

// The grids of the backpack and of the chests: five columns of square cells.
inline constexpr int k网格列数 = 5;
inline constexpr float k格子边长 = 84.0f;
inline constexpr float k格子间距 = 8.0f;
inline constexpr float k网格内边距 = 12.0f;

// The backpack window, as a share of the screen: below the HUD's top bar. The tip line hangs from
// its top edge.
inline constexpr glm::vec2 k背包窗口最小{0.04f, 0.03f};
inline constexpr glm::vec2 k背包窗口最大{0.96f, 0.895f};

// The backpack grid inside the window on a wide screen, as a share of the window.
inline constexpr glm::vec2 k宽屏背包格子最小{0.015f, 0.25f};
inline constexpr glm::vec2 k宽屏背包格子最大{0.49f, 0.89f};

} // namespace 内容::界面布局
