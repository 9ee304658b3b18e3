/*
 * Assembles the equipment models from MeshKit primitives coloured by the palette. Each builder
 * gives 共享网格 a name and a lambda that puts the parts together; both blades start with 刀身 and then
 * add their own details. 装备网格 picks a builder by name, and 装备放置方式 gives the slot and local
 * placement for the same names, so a new item needs an entry in both.
 */
#include "内容/模型/装备网格.h"

#include "内容/模型/模型工具.h"
#include "内容/模型/调色板.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;

// Grip, pommel and guard shared by both blades; the blade from y 0.1 up to 长度.
void 刀身(平台::MeshBuilder& b, float 长度, float 宽, vec4 刃色, vec4 柄色, vec4 护手色, float 护手宽) {
    // Offsets here treat a cylinder, frustum or cone as standing on its position, and a box or
    // sphere as centred on it.
    b.add(K::cylinder(0.024f, 0.18f, 6, 柄色), vec3(0.0f, -0.09f, 0.0f));
    b.add(K::icosphere(0.035f, 0, 护手色), vec3(0.0f, -0.1f, 0.0f));
    b.add(K::box(vec3(0.045f, 0.04f, 护手宽), 护手色), vec3(0.0f, 0.1f, 0.0f));
    // The tip takes 1.2 × 宽 of the length. The wooden sword gets 0.72 - 0.12 - 0.084 = 0.516; 长度
    // must exceed 0.12 + 1.2 × 宽 or the box height turns negative.
    float 刃长 = 长度 - 0.12f - 宽 * 1.2f;
    b.add(K::box(vec3(0.022f, 刃长, 宽), 刃色), vec3(0.0f, 0.12f + 刃长 * 0.5f, 0.0f));
    // With four sides, a radius of 0.72 × 宽 gives a base side of about 1.02 × 宽, matching the
    // blade's width.
    b.add(K::cone(宽 * 0.72f, 宽 * 1.2f, 4, 刃色), vec3(0.0f, 0.12f + 刃长, 0.0f), vec3(0.0f, 45.0f, 0.0f),
          vec3(0.022f / 宽, 1.0f, 1.0f));
}
} // namespace

平台::MeshPtr 木刀网格() {
    return 共享网格("木刀", [] {
        平台::MeshBuilder b;
        刀身(b, 0.72f, 0.07f, 色::浅木, 色::深木, 色::木材, 0.17f);
        // A strip of darker grain down the middle of the blade.
        b.add(K::box(vec3(0.026f, 0.45f, 0.012f), 色::木材), vec3(0.0f, 0.37f, 0.0f));
        return b.build("木刀");
    });
}

平台::MeshPtr 暗黑之刃网格() {
    return 共享网格("暗黑之刃", [] {
        平台::MeshBuilder b;
        刀身(b, 0.92f, 0.09f, 色::暗甲, 色::暗甲边, 色::暗紫, 0.24f);
        // Violet edge and barbs along the back of the blade.
        b.add(K::box(vec3(0.026f, 0.6f, 0.014f), 色::暗紫), vec3(0.0f, 0.44f, 0.045f));
        // Barbs sit at y 0.25, 0.43 and 0.61, rooted just inside the blade's edge at z -0.045 so
        // no gap shows.
        for (int i = 0; i < 3; ++i)
            b.add(K::cone(0.03f, 0.08f, 4, 色::暗甲),
                  vec3(0.0f, 0.25f + 0.18f * static_cast<float>(i), -0.04f), vec3(-130.0f, 0.0f, 0.0f),
                  vec3(0.4f, 1.0f, 1.0f));
        // The radius exceeds half the guard's 0.045 thickness, so the stone shows on both faces.
        b.add(K::icosphere(0.03f, 0, 色::红眼), vec3(0.0f, 0.1f, 0.0f));
        return b.build("暗黑之刃");
    });
}

平台::MaterialPtr 暗黑之刃材质() {
    // Built on the first call and then shared, so changing the returned material affects every
    // user of it.
    static const 平台::MaterialPtr 材质 = [] {
        auto m = 命名材质("暗黑之刃", vec4(1.0f));
        m->set_color("_EmissionColor", vec4(0.5f, 0.15f, 0.7f, 1.0f));
        return m;
    }();
    return 材质;
}

平台::MeshPtr 火把网格() {
    return 共享网格("火把", [] {
        平台::MeshBuilder b;
        b.add(K::frustum(0.022f, 0.03f, 0.44f, 6, 色::木材), vec3(0.0f, -0.12f, 0.0f));
        b.add(K::frustum(0.045f, 0.05f, 0.12f, 6, 色::绳子), vec3(0.0f, 0.28f, 0.0f));
        b.add(K::cylinder(0.04f, 0.03f, 6, 色::灰烬), vec3(0.0f, 0.4f, 0.0f));
        b.add(K::cone(0.045f, 0.16f, 5, 色::火焰), vec3(0.0f, 0.43f, 0.0f));
        b.add(K::cone(0.025f, 0.1f, 5, 色::火焰芯), vec3(0.0f, 0.44f, 0.012f));
        return b.build("火把");
    });
}

平台::MeshPtr 木盔网格() {
    return 共享网格("木盔", [] {
        平台::MeshBuilder b;
        // The flattened dome peaks near 0.152, so the crest, spanning 0.12 to 0.17, is partly sunk
        // into it.
        b.add(半球(0.165f, 10, 4, 色::木材), vec3(0.0f), vec3(0.0f), vec3(1.0f, 0.92f, 1.0f));
        b.add(K::frustum(0.178f, 0.172f, 0.05f, 10, 色::深木));
        // A crest plank from front to back.
        b.add(K::box(vec3(0.04f, 0.05f, 0.3f), 色::深木), vec3(0.0f, 0.145f, 0.0f));
        平台::MeshData m = b.build("木盔");
        落地(m);
        return m;
    });
}

平台::MeshPtr 木甲网格() {
    return 共享网格("木甲", [] {
        平台::MeshBuilder b;
        // Front and back planks, three each, slightly different shades.
        for (int side = 0; side < 2; ++side) {
            float z = side ? -0.14f : 0.14f;
            for (int i = 0; i < 3; ++i) {
                float x = -0.14f + 0.14f * static_cast<float>(i);
                // The plank index runs from 0 to 5, so each plank passes 变色 a different number,
                // from 0 to 15.
                vec4 c = 变色(色::木材, static_cast<std::uint32_t>(side * 3 + i) * 3u, 0.08f);
                b.add(K::box(vec3(0.135f, 0.36f, 0.035f), c), vec3(x, 0.18f, z));
            }
        }
        // Side panels, a belt and shoulder straps.
        for (float x : {-0.2f, 0.2f}) {
            // Reaches z ±0.13, past the planks' inner faces at ±0.1225, which closes the corners.
            b.add(K::box(vec3(0.035f, 0.3f, 0.26f), 色::深木), vec3(x, 0.16f, 0.0f));
            b.add(K::box(vec3(0.07f, 0.035f, 0.32f), 色::绳子), vec3(x * 0.75f, 0.4f, 0.0f));
        }
        b.add(K::box(vec3(0.44f, 0.05f, 0.31f), 色::深木), vec3(0.0f, 0.025f, 0.0f));
        // Spans z 0.155 to 0.165, so it stands out beyond the planks' front at 0.1575.
        b.add(K::box(vec3(0.06f, 0.05f, 0.01f), 色::黄铜), vec3(0.0f, 0.025f, 0.16f));
        平台::MeshData m = b.build("木甲");
        落地(m);
        return m;
    });
}

平台::MeshPtr 装备网格(std::string_view 名称) {
    if (名称 == "木刀") return 木刀网格();
    if (名称 == "暗黑之刃") return 暗黑之刃网格();
    if (名称 == "火把") return 火把网格();
    if (名称 == "木盔") return 木盔网格();
    if (名称 == "木甲") return 木甲网格();
    return nullptr;
}

std::optional<装备放置> 装备放置方式(std::string_view 名称) {
    // The grip is each blade's origin, so both share one placement despite their different
    // lengths.
    if (名称 == "木刀" || 名称 == "暗黑之刃")
        return 装备放置{"武器挂点", vec3(0.0f, 0.0f, 0.05f), vec3(0.0f, 0.0f, 90.0f)};
    if (名称 == "火把") return 装备放置{"武器挂点", vec3(0.0f, 0.05f, 0.05f), vec3(-90.0f, 0.0f, 0.0f)};
    if (名称 == "木盔") return 装备放置{"头部挂点", vec3(0.0f, 0.14f, 0.0f), vec3(0.0f)};
    if (名称 == "木甲") return 装备放置{"身体挂点", vec3(0.0f), vec3(0.0f)};
    return std::nullopt;
}

} // namespace 内容::模型
