/*
 * Builds the campfire's flame from four cones, shared under one name.
 */
#include "内容/模型/建筑火焰网格.h"

#include <cmath>

#include "内容/模型/模型工具.h"
#include "内容/模型/调色板.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

平台::MeshPtr 建筑火焰网格() {
    return 共享网格("建筑火焰", [] {
        using K = 平台::MeshKit;
        平台::MeshBuilder b;
        for (int i = 0; i < 3; ++i) {
            const float 角 = glm::radians(120.0f * static_cast<float>(i));
            // Each tongue leans 12°, which dips its base rim below y = 0; 落地 then brings the
            // finished mesh back to the ground.
            b.add(K::cone(0.09f, 0.32f, 5, 色::火焰),
                  glm::vec3(std::sin(角) * 0.06f, 0.0f, std::cos(角) * 0.06f),
                  glm::vec3(std::sin(角) * 12.0f, 0.0f, -std::cos(角) * 12.0f));
        }
        b.add(K::cone(0.07f, 0.45f, 6, 色::火焰芯));
        平台::MeshData m = b.build("建筑火焰");
        落地(m);
        return m;
    });
}

} // namespace 内容::模型
