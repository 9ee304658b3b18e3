#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/render/MeshData.h"

namespace 内容::模型 {

// Gives a world tree or rock its own size, turn, lean and colouring, all from a hash of where it
// stands: the saved position gives the same look after a continue, and nothing of it is saved.
// Only the child "模型" changes; the collider and what the game reads stay those of the template.
class 自然变化 : public 平台::Behaviour<自然变化> {
  public:
    std::vector<平台::MeshPtr> 变体; // one is picked; shared meshes keep one instanced draw each
    float 最小缩放 = 0.85f;
    float 最大缩放 = 1.15f;
    float 最大倾斜 = 5.0f; // degrees off the vertical
    float 扁平 = 0.0f;     // up to this share taller or flatter than wide (rocks)

    void on_start() override;

    // A number in [0, 1) from the position and a salt, the same on every run.
    static float 散列(平台::Vec3 位置, std::uint32_t 盐);
};

// Shows a crop's growth stage (from its scale, as its harvest reads it) by swapping the child
// "模型"'s mesh among the stage meshes; the mesh changes only when the stage does.
class 作物外观 : public 平台::Behaviour<作物外观> {
  public:
    std::vector<平台::MeshPtr> 阶段网格; // by 种植属性::成熟阶段

    void on_start() override { 更新(); }
    void on_frame() override { 更新(); }

  private:
    void 更新();
    int 显示的阶段 = -1;
};

} // namespace 内容::模型
