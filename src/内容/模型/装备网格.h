#pragma once
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "平台/render/Material.h"
#include "平台/render/MeshData.h"

// Equipment models, sized for the slot positions of the skeleton figure. Hand-held ones have
// their grip at the origin and point along +y (the slot placement turns them forward); worn ones
// stand on y = 0 (helmet rim, bottom edge of the breastplate).
namespace 内容::模型 {

平台::MeshPtr 木刀网格();     // wooden sword, blade ≈0.6, edge along z
平台::MeshPtr 暗黑之刃网格(); // a longer jagged black blade with a violet edge
平台::MeshPtr 火把网格();     // stick with a wrapped head and a small carved flame
平台::MeshPtr 木盔网格();     // a planked dome fitting over the skull
平台::MeshPtr 木甲网格();     // a planked breastplate with back and shoulder straps

// The dark blade's material: white "_Color" plus an "_EmissionColor" in violet.
平台::MaterialPtr 暗黑之刃材质();
// Where the flame effect and light of the torch go, in the torch's own space.
inline constexpr glm::vec3 火把火焰位置{0.0f, 0.5f, 0.0f};

// By equipment name (木刀, 暗黑之刃, 火把, 木盔, 木甲); none for another name.
平台::MeshPtr 装备网格(std::string_view 名称);

// The local placement of an equipment model under its slot position.
struct 装备放置 {
    const char* 挂点; // "武器挂点", "头部挂点" or "身体挂点"
    glm::vec3 位置;
    glm::vec3 欧拉; // degrees
};
std::optional<装备放置> 装备放置方式(std::string_view 名称);

} // namespace 内容::模型
