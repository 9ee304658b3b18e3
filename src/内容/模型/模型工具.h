#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "平台/Object.h"
#include "平台/render/Material.h"
#include "平台/render/MeshData.h"

// Shared plumbing of the content models: the mesh cache, the shared material and the part maker.
namespace 内容::模型 {

// Builds the mesh the first time a name is asked for and hands out the same one after that, so
// a thousand trees share one mesh (and one instanced draw).
平台::MeshPtr 共享网格(const std::string& 名称, const std::function<平台::MeshData()>& 构建);

// The white material every content renderer shares: colour lives in the vertices, "_Color" is
// left for tints (build previews).
平台::MaterialPtr 标准材质();
// A named shared material with its own "_Color" (and extra colours for special looks).
平台::MaterialPtr 命名材质(const std::string& 名称, glm::vec4 主色 = glm::vec4(1.0f));

// A child object (a template when the parent is one) placed at 位置 with Euler angles in degrees;
// with a mesh it carries a renderer using 材质 (标准材质 when none is given).
平台::Object* 添加部件(平台::Object* 父, const std::string& 名称, 平台::MeshPtr 网格 = nullptr,
                       glm::vec3 位置 = glm::vec3(0.0f), glm::vec3 欧拉 = glm::vec3(0.0f),
                       平台::MaterialPtr 材质 = nullptr);

// Scales the mesh to exactly 尺寸 and sets it on y = 0, centred over the origin in x and z.
void 适配尺寸(平台::MeshData& 网格, glm::vec3 尺寸);
// Moves the mesh up or down so its lowest point is at y = 0 (the pivot at the base).
void 落地(平台::MeshData& 网格);
// Moves the mesh so its bounds are centred on the origin.
void 居中(平台::MeshData& 网格);
// The upper half of a sphere standing on y = 0 (open below), for domes and helmets.
平台::MeshData 半球(float 半径, int 分段, int 环数, glm::vec4 颜色);
// Recolours each triangle from its centre and face normal (stone speckle, moss on top faces).
平台::MeshData 按面着色(const 平台::MeshData& 网格,
                        const std::function<glm::vec4(glm::vec3 中心, glm::vec3 法线, int 序号)>& 着色);

// A colour nudged by a seeded amount (±幅度 in brightness), so repeated pieces do not look stamped.
glm::vec4 变色(glm::vec4 颜色, std::uint32_t 种子, float 幅度 = 0.06f);

} // namespace 内容::模型
