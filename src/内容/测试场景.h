#pragma once

namespace 内容 {

// A small scene for the script player's tests ("--scene 测试场景"): a button, a covered button,
// a slider, a text, a drag area and a component that logs the input it reads.
void 注册测试场景();

} // namespace 内容
