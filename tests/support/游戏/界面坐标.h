#pragma once
// Where the screens' parts land on the reference screen, in the pixels the script player's mouse
// takes (from the top-left corner), worked out from the measures the screens are built with.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "内容/界面布局.h"

namespace 测试 {

namespace 布局 = 内容::界面布局;

// The backpack window on the reference screen (a wide one): the panel area's height, its share
// of the width.
inline glm::vec2 背包窗口最小() {
    return {布局::k参考分辨率.x * 布局::k背包窗口左, 布局::k面板下边距};
}
inline glm::vec2 背包窗口大小() {
    return {布局::k参考分辨率.x * (布局::k背包窗口右 - 布局::k背包窗口左),
            布局::k参考分辨率.y - 布局::k面板下边距 - 布局::k宽屏面板上边距};
}
// The window's grid, from its lower-left corner.
inline glm::vec2 背包格子视图最小() {
    return 背包窗口最小() + 背包窗口大小() * 布局::k宽屏背包格子最小;
}
inline glm::vec2 背包格子视图大小() {
    return 背包窗口大小() * (布局::k宽屏背包格子最大 - 布局::k宽屏背包格子最小);
}

// The centre of the grid's cell 格 (counted along the rows), the grid not scrolled.
inline glm::vec2 背包格子中心(int 格) {
    const float 步 = 布局::k格子边长 + 布局::k格子间距;
    const float 首 = 布局::k网格内边距 + 布局::k格子边长 * 0.5f;
    const float 左 = 背包格子视图最小().x;
    const float 顶 = 布局::k参考分辨率.y - (背包格子视图最小().y + 背包格子视图大小().y);
    return {左 + 首 + static_cast<float>(格 % 布局::k网格列数) * 步,
            顶 + 首 + static_cast<float>(格 / 布局::k网格列数) * 步};
}

// How far the grid scrolls when it holds 格数 stacks.
inline float 背包格子滚动范围(int 格数) {
    const int 行数 = (格数 + 布局::k网格列数 - 1) / 布局::k网格列数;
    const float 内容高 = 2.0f * 布局::k网格内边距 + static_cast<float>(行数) * 布局::k格子边长 +
                         static_cast<float>(std::max(行数 - 1, 0)) * 布局::k格子间距;
    return std::max(内容高 - 背包格子视图大小().y, 0.0f);
}

// The script line that clicks the point, in whole pixels.
inline std::string 点击(glm::vec2 点) {
    return "mouse click " + std::to_string(std::lround(点.x)) + " " + std::to_string(std::lround(点.y)) +
           "\n";
}

} // namespace 测试
