#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/physics/Collider.h"
#include "平台/render/Renderer.h"

// Whatever still stands between the camera and the character (a canopy the camera looks through,
// a trunk it could not get in front of) turns see-through while it does and comes back after.
// One box query along the line of sight per frame; only the renderers that fade are remembered.
class 遮挡淡化 {
  public:
    // Layers whose objects may fade (not the ground: a hill is pulled in front of instead).
    平台::LayerMask 淡化层 = 0;
    // The layer of shapes that sit on a model part: the part's parent (the tree, the rock) fades.
    int 部件层 = -1;
    float 淡化后不透明度 = 0.3f;
    float 每秒变化 = 4.0f; // opacity per second, both ways
    float 视线半宽 = 0.35f;

    // After the camera has moved this frame: from the camera at 起点 to the points it must show.
    void 更新(平台::Vec3 起点, const std::vector<平台::Vec3>& 目标点, float 帧时间);
    // Everything back to opaque (the scene ends, the camera stops following).
    void 全部恢复();
    std::size_t 淡化中数量() const { return 记录.size(); }

  private:
    struct 条目 {
        平台::Handle<平台::Renderer> 渲染;
        bool 挡住 = false;
    };
    void 标记(平台::Object& 拥有者);
    std::vector<条目> 记录;
};
