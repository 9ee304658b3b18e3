#pragma once
#include <cstdint>
#include <unordered_map>

#include "平台/Engine.h"
#include "平台/physics/Physics.h"
#include "平台/render/MeshData.h"

// The grid drawn on the ground around the building preview: the cell lines of build mode's grid,
// laid over the terrain, fading out a few cells away. The preview snaps to the cells' centres, so
// the lines show where it will stand and where a neighbour would meet it.
class 放置格线 : public 平台::Behaviour<放置格线> {
  public:
    // Cells drawn on each side of the preview's own cell.
    int 格数 = 4;
    float 线宽 = 0.05f;
    // Height of the lines over the ground, so the terrain does not cover them.
    float 离地 = 0.05f;
    // The material tint; its alpha below 1 draws the lines see-through, each fading to the edge.
    平台::Vec4 颜色{1.0f, 1.0f, 1.0f, 0.75f};
    // The layers the lines lie on (the ground the preview is placed on).
    平台::LayerMask 贴合层 = 0;

    // Shows the lines around the grid cell holding 位置. The mesh is built again only when the cell
    // or the size changed.
    void 显示在(平台::Vec3 位置, float 网格大小);
    void 隐藏();

    bool 显示中() const;
    // The centre of the cell the lines are drawn around.
    平台::Vec3 中心() const { return 中心_; }
    const 平台::MeshData* 当前网格() const { return 网格_.get(); }

  private:
    // The ground height at a point of the lattice of half cells (cached while the lines show).
    float 地面高度(std::int64_t 列, std::int64_t 行, float 参考高度);
    // The lines around the current cell, following the ground, as a mesh centred on 中心_.
    std::shared_ptr<平台::MeshData> 构建网格(float 参考高度);
    // Shows the mesh at 中心_ with the lines' material.
    void 挂上(std::shared_ptr<const 平台::MeshData> 网格);

    std::shared_ptr<const 平台::MeshData> 网格_;
    平台::Vec3 中心_{0.0f};
    std::int64_t 格列_ = 0, 格行_ = 0;
    float 大小_ = 0.0f;
    float 缓存大小_ = 0.0f;
    std::unordered_map<std::int64_t, float> 高度缓存_;
};
