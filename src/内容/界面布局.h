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

// The HUD's rows at the top edge, in units from it: the top bar (bars, clock, buttons) ends at
// 68 on a wide screen; a narrow one stacks two rows of it and a row for the first-goal hint and
// the cooking button, ending at 196. Under them runs one band that stays clear of every panel:
// the first-goal hint (wide) and the toast lane stand there while a panel is open.
inline constexpr float k宽屏顶栏高 = 68.0f;
inline constexpr float k窄屏顶栏高 = 132.0f;
inline constexpr float k宽屏提示带中 = 104.0f; // a band 76..132
inline constexpr float k窄屏提示带中 = 222.0f; // a band 200..244
inline constexpr float k提示带高 = 44.0f;
// Every panel stands between this margin over the bottom edge and the band's lower edge.
inline constexpr float k面板下边距 = 8.0f;
inline constexpr float k宽屏面板上边距 = 136.0f;
inline constexpr float k窄屏面板上边距 = 252.0f;

// The backpack window spans this share of the screen's width, and the panel area's height. The
// tip line hangs from its top edge.
inline constexpr float k背包窗口左 = 0.04f, k背包窗口右 = 0.96f;

// The backpack grid inside the window on a wide screen, as a share of the window.
inline constexpr glm::vec2 k宽屏背包格子最小{0.015f, 0.22f};
inline constexpr glm::vec2 k宽屏背包格子最大{0.49f, 0.895f};

} // namespace 内容::界面布局
