/*
 * Turns a hash of the object's position into scale, rotation and mesh choice once at start, and
 * reads a crop's scale every frame to pick its stage mesh. Both work through the child "模型" and
 * its renderer. The position must be final before on_start, since nothing here recomputes the look
 * later.
 */
#include "内容/模型/自然变化.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "平台/render/Renderer.h"
#include "脚本/种植/种植属性.h"

namespace 内容::模型 {

float 自然变化::散列(平台::Vec3 位置, std::uint32_t 盐) {
    // Centimetres: a position read back from a save hashes like the one that was written.
    auto 格 = [](float v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 100.0f)));
    };
    std::uint32_t k = 格(位置.x) * 73856093u ^ 格(位置.z) * 19349663u ^ 盐 * 83492791u;
    k ^= k >> 15;
    k *= 2246822519u;
    k ^= k >> 13;
    k *= 3266489917u;
    k ^= k >> 16;
    // Keeping 24 bits fits a float exactly, so the largest result is 16777215/16777216, below 1.
    return static_cast<float>(k >> 8) / 16777216.0f;
}

void 自然变化::on_start() {
    auto* 模型 = object().find_child("模型");
    if (!模型) return;
    const 平台::Vec3 p = object().position();
    const float 大小 = 最小缩放 + (最大缩放 - 最小缩放) * 散列(p, 1u);
    const float 高矮 = 1.0f + 扁平 * (散列(p, 2u) * 2.0f - 1.0f);
    模型->set_local_scale(平台::Vec3(大小, 大小 * 高矮, 大小));
    const float 朝向 = 散列(p, 3u) * 6.2831853f;
    const float 倾向 = 散列(p, 4u) * 6.2831853f;
    const float 倾角 = glm::radians(最大倾斜) * 散列(p, 5u);
    const 平台::Quat 转 = glm::angleAxis(倾角, 平台::Vec3(std::cos(倾向), 0.0f, std::sin(倾向))) *
                          glm::angleAxis(朝向, 平台::Vec3(0.0f, 1.0f, 0.0f));
    // The turn is added to the rotation already there, so a second run would turn it again; the
    // scale is simply overwritten.
    模型->set_local_rotation(转 * 模型->local_rotation());
    if (!变体.empty())
        if (auto* r = 模型->get_component<平台::Renderer>()) {
            const auto i = std::min(变体.size() - 1,
                                    static_cast<std::size_t>(散列(p, 6u) * static_cast<float>(变体.size())));
            if (变体[i]) r->set_mesh(变体[i]);
        }
}

void 作物外观::更新() {
    if (阶段网格.empty()) return;
    const int 阶段 = std::clamp(static_cast<int>(种植属性::阶段(object().local_scale().x)), 0,
                                static_cast<int>(阶段网格.size()) - 1);
    if (阶段 == 显示的阶段) return;
    auto* 模型 = object().find_child("模型");
    auto* r = 模型 ? 模型->get_component<平台::Renderer>() : nullptr;
    if (!r) return;
    // Recorded only once a renderer is found, so a missing child is tried again next frame.
    显示的阶段 = 阶段;
    if (const auto& m = 阶段网格[static_cast<std::size_t>(阶段)]) r->set_mesh(m);
}

} // namespace 内容::模型
