#pragma once
#include "平台/Engine.h"

namespace 内容 {

// The menu's backdrop: the world's own forest in the day's light, slowly orbited by the menu's
// camera. It only turns the camera; the window stops drawing by itself while it is hidden.
class 菜单背景 : public 平台::Behaviour<菜单背景> {
  public:
    // The point circled, the circle's radius and the camera's height above the point, in metres.
    平台::Vec3 中心{0.0f, 0.0f, 0.0f};
    float 半径 = 30.0f;
    float 高度 = 8.0f;
    // Degrees per real second: a full turn in four minutes.
    float 转速 = 1.5f;
    float 角度 = 200.0f;

    // Builds the ground, the trees and rocks around the spawn, the sun and the orbiting camera.
    static void 构建();

    void on_start() override { 摆好(); }
    void on_frame() override;

  private:
    void 摆好();
};

} // namespace 内容
