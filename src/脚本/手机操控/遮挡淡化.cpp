/*
 * Each update clears the marks, sets them again from box queries towards the target points, then
 * steps the remembered renderers' opacity and forgets those fully opaque again. The records carry
 * over between calls, so a fade advances only while updates keep coming.
 */
#include "脚本/手机操控/遮挡淡化.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "平台/MathUtil.h"
#include "平台/physics/Physics.h"

void 遮挡淡化::更新(平台::Vec3 起点, const std::vector<平台::Vec3>& 目标点, float 帧时间) {
    for (auto& e : 记录)
        e.挡住 = false;
    if (淡化层 != 0) {
        for (const 平台::Vec3& 终点 : 目标点) {
            const 平台::Vec3 差 = 终点 - 起点;
            const float 长度 = glm::length(差);
            // The last few centimetres are the character itself.
            const float 半长 = (长度 - 0.2f) * 0.5f;
            // Also keeps a zero length out of the division below.
            if (半长 <= 0.0f) continue;
            const 平台::Vec3 方向 = 差 / 长度;
            const 平台::Quat 朝向 = 平台::MathUtil::look_along(方向);
            // At distance 5 the half length is 2.4, so the box spans 0 to 4.8 from the start.
            const 平台::Vec3 中心 = 起点 + 方向 * 半长;
            for (平台::Collider* c : 平台::Physics::get().overlap_box(
                     中心, 平台::Vec3(视线半宽, 视线半宽, 半长), 朝向, 淡化层, true)) {
                平台::Object* 对象 = c->object_ptr();
                if (!对象) continue;
                if (对象->layer() == 部件层 && 对象->parent()) 对象 = 对象->parent();
                标记(*对象);
            }
        }
    }
    const float 步 = 每秒变化 * std::max(帧时间, 0.0f);
    for (auto& e : 记录) {
        平台::Renderer* r = e.渲染.get();
        if (!r) continue;
        const float 目标 = e.挡住 ? 淡化后不透明度 : 1.0f;
        const float 现在 = r->opacity();
        // The goal caps the step: at 0.02 s it is 0.08, so 1.0 reaches 0.3 in nine updates.
        r->set_opacity(现在 < 目标 ? std::min(目标, 现在 + 步) : std::max(目标, 现在 - 步));
    }
    std::erase_if(记录, [](const 条目& e) { return !e.渲染 || (!e.挡住 && e.渲染->opacity() >= 1.0f); });
}

void 遮挡淡化::标记(平台::Object& 拥有者) {
    for (平台::Renderer* r : 拥有者.get_components_in_children<平台::Renderer>()) {
        auto it = std::find_if(记录.begin(), 记录.end(), [r](const 条目& e) { return e.渲染.get() == r; });
        // One entry per renderer, however many shapes or sight lines hit it; a duplicate would
        // step its opacity twice.
        if (it == 记录.end()) {
            记录.push_back({平台::Handle<平台::Renderer>(r), true});
        } else {
            it->挡住 = true;
        }
    }
}

void 遮挡淡化::全部恢复() {
    for (auto& e : 记录)
        if (auto* r = e.渲染.get()) r->set_opacity(1.0f);
    记录.clear();
}
