/*
 * Builds the meshes of six buildings out of boxes, cylinders, cones and rough spheres, and picks
 * one by name. Each builder stacks its parts upward from y = 0 around the vertical axis, then ends
 * with 落地 or with 适配尺寸 and the building's target size. The parts already come close to that size,
 * so a changed part should be checked against it. The builders hand their work to 共享网格 under the
 * building's name, so that name must be unique.
 */
#include "内容/模型/建筑网格.h"

#include <cmath>

#include "内容/模型/模型工具.h"
#include "内容/模型/调色板.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;

// A box given by its base centre (easier to stack than a centred one).
void 方块(平台::MeshBuilder& b, vec3 底心, vec3 尺寸, vec4 色, vec3 欧拉 = vec3(0.0f)) {
    // Any rotation turns the box about its centre, not its base. The calls here pass only a yaw,
    // which leaves the underside at 底心; a tilted box would not rest there.
    b.add(K::box(尺寸, 色), 底心 + vec3(0.0f, 尺寸.y * 0.5f, 0.0f), 欧拉);
}
} // namespace

平台::MeshPtr 木塔网格() {
    return 共享网格("木塔", [] {
        平台::MeshBuilder b;
        // 边 is 0.5 − 0.065 = 0.435, which puts the outer faces of the posts exactly on the 1 × 1
        // footprint.
        const float 柱 = 0.13f, 边 = 0.5f - 柱 * 0.5f;
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i picks the x side and bit 1 the z side, so 0 to 3 visit the four corners.
            float x = i & 1 ? 边 : -边, z = i & 2 ? 边 : -边;
            方块(b, vec3(x, 0.0f, z), vec3(柱, 2.35f, 柱), 变色(色::深木, static_cast<std::uint32_t>(i)));
        }
        // Diagonal braces on each side.
        for (int s = 0; s < 4; ++s) {
            float yaw = 90.0f * static_cast<float>(s);
            float r = glm::radians(yaw);
            vec3 面(std::sin(r) * 边, 0.0f, std::cos(r) * 边);
            b.add(K::box(vec3(1.05f, 0.07f, 0.05f), 色::木材), 面 + vec3(0.0f, 0.85f, 0.0f),
                  vec3(0.0f, yaw, 50.0f));
            b.add(K::box(vec3(0.86f, 0.08f, 0.05f), 色::浅木), 面 + vec3(0.0f, 1.6f, 0.0f),
                  vec3(0.0f, yaw, 0.0f));
        }
        // Platform with a low railing.
        方块(b, vec3(0.0f, 2.3f, 0.0f), vec3(1.0f, 0.12f, 1.0f), 色::木材);
        for (int s = 0; s < 4; ++s) {
            float yaw = 90.0f * static_cast<float>(s);
            float r = glm::radians(yaw);
            方块(b, vec3(std::sin(r) * 0.46f, 2.42f, std::cos(r) * 0.46f), vec3(0.95f, 0.22f, 0.06f),
                 色::浅木, vec3(0.0f, yaw, 0.0f));
        }
        // Roof on four short posts.
        for (int i = 0; i < 4; ++i) {
            float x = i & 1 ? 0.42f : -0.42f, z = i & 2 ? 0.42f : -0.42f;
            方块(b, vec3(x, 2.42f, z), vec3(0.07f, 0.3f, 0.07f), 色::深木);
        }
        // The radius runs to a corner: 0.7 / √2 ≈ 0.495, so after the 45° turn the square roof
        // nearly matches the platform's half width of 0.5. It starts at 2.6 while the posts reach
        // 2.72, so their tops are buried in it.
        b.add(K::cone(0.7f, 0.4f, 4, 色::深木), vec3(0.0f, 2.6f, 0.0f), vec3(0.0f, 45.0f, 0.0f));
        b.add(K::box(vec3(0.08f, 0.12f, 0.08f), 色::金属), vec3(0.0f, 2.98f, 0.0f));
        平台::MeshData m = b.build("木塔");
        落地(m);
        return m;
    });
}

平台::MeshPtr 木火堆网格() {
    return 共享网格("木火堆", [] {
        平台::MeshBuilder b;
        for (int i = 0; i < 9; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / 9.0f;
            auto s = static_cast<std::uint32_t>(i);
            // The index seeds both tint and roughness, so the nine stones differ from each other
            // but come out the same on each build.
            b.add(K::icosphere(0.13f, 0, 变色(色::石头, s, 0.12f), 0.2f, 60u + s),
                  vec3(std::cos(a) * 0.37f, 0.08f, std::sin(a) * 0.37f), vec3(0.0f), vec3(1.0f, 0.7f, 1.0f));
        }
        // Ash bed and embers.
        b.add(K::cylinder(0.3f, 0.03f, 8, 色::灰烬));
        b.add(K::icosphere(0.14f, 1, 色::熔岩, 0.3f, 5u), vec3(0.0f, 0.04f, 0.0f), vec3(0.0f),
              vec3(1.0f, 0.4f, 1.0f));
        // Logs leaning together.
        for (int i = 0; i < 5; ++i) {
            float yaw = 72.0f * static_cast<float>(i);
            float r = glm::radians(yaw);
            // Each log starts 0.28 from the centre and leans inward by 38°. Its top moves 0.56 ×
            // sin 38° ≈ 0.34 inward and rises to about 0.44, so the logs cross just past the
            // middle.
            b.add(K::cylinder(0.05f, 0.56f, 5, 变色(色::树皮, static_cast<std::uint32_t>(i), 0.1f)),
                  vec3(std::sin(r) * 0.28f, 0.0f, std::cos(r) * 0.28f), vec3(-38.0f, yaw, 0.0f));
        }
        平台::MeshData m = b.build("木火堆");
        适配尺寸(m, vec3(1.0f, 0.5f, 1.0f));
        return m;
    });
}

平台::MeshPtr 木墙网格() {
    return 共享网格("木墙", [] {
        平台::MeshBuilder b;
        const int 根数 = 5;
        const float 宽 = 1.0f / 根数;
        for (int i = 0; i < 根数; ++i) {
            float x = -0.5f + 宽 * (static_cast<float>(i) + 0.5f);
            float h = i % 2 ? 1.72f : 1.8f;
            vec4 c = 变色(色::木材, static_cast<std::uint32_t>(i) * 7u, 0.08f);
            方块(b, vec3(x, 0.0f, 0.0f), vec3(宽 * 0.94f, h, 0.16f), c);
            // The tip makes up for the plank's height: 1.8 + 0.19 and 1.72 + 0.27 both end at
            // 1.99. The radius again runs to a corner, 0.132 / √2 ≈ 0.093, which matches half of
            // the 0.188 plank width.
            b.add(K::cone(宽 * 0.66f, 2.0f - h - 0.01f, 4, c), vec3(x, h, 0.0f), vec3(0.0f, 45.0f, 0.0f),
                  vec3(1.0f, 1.0f, 0.16f / (宽 * 0.94f)));
        }
        // The planks' faces are at z = ±0.08. Rails 0.07 deep and centred at ±0.115 start right
        // there and end at ±0.15, giving the 0.3 depth asked for below.
        for (float y : {0.35f, 1.35f})
            for (float z : {-0.115f, 0.115f})
                方块(b, vec3(0.0f, y, z), vec3(1.0f, 0.13f, 0.07f), 色::深木);
        平台::MeshData m = b.build("木墙");
        适配尺寸(m, vec3(1.0f, 2.0f, 0.3f));
        return m;
    });
}

平台::MeshPtr 木宝箱网格() {
    return 共享网格("木宝箱", [] {
        平台::MeshBuilder b;
        // The seam strips that follow are 0.01 larger than this box, so they show 0.005 on each
        // side.
        方块(b, vec3(0.0f), vec3(0.96f, 0.55f, 0.66f), 色::木材);
        // Plank seams.
        for (float y : {0.18f, 0.37f})
            方块(b, vec3(0.0f, y, 0.0f), vec3(0.97f, 0.015f, 0.67f), 色::深木);
        // Lid: a flattened half barrel (its lower half hides inside the box).
        b.add(K::cylinder(0.33f, 0.96f, 8, 色::浅木), vec3(-0.48f, 0.55f, 0.0f), vec3(0.0f, 0.0f, -90.0f),
              vec3(0.75f, 1.0f, 1.0f));
        for (float x : {-0.36f, 0.36f}) {
            方块(b, vec3(x, 0.0f, 0.0f), vec3(0.07f, 0.56f, 0.7f), 色::铁暗);
            // The −90° roll lays the cylinder along +x from its base, so starting at x − 0.035
            // centres the 0.07 band. The x scale of 0.75 becomes the lid's height: 0.55 + 0.35 ×
            // 0.75 ≈ 0.81, close to the target 0.8.
            b.add(K::cylinder(0.35f, 0.07f, 8, 色::铁暗), vec3(x - 0.035f, 0.55f, 0.0f),
                  vec3(0.0f, 0.0f, -90.0f), vec3(0.75f, 1.0f, 1.0f));
        }
        方块(b, vec3(0.0f, 0.4f, 0.34f), vec3(0.14f, 0.18f, 0.04f), 色::黄铜);
        平台::MeshData m = b.build("木宝箱");
        适配尺寸(m, vec3(1.0f, 0.8f, 0.7f));
        return m;
    });
}

平台::MeshPtr 照明塔网格() {
    return 共享网格("照明塔", [] {
        平台::MeshBuilder b;
        方块(b, vec3(0.0f), vec3(1.0f, 0.3f, 1.0f), 色::暗石);
        方块(b, vec3(0.0f, 0.3f, 0.0f), vec3(0.7f, 0.2f, 0.7f), 色::石头);
        方块(b, vec3(0.0f, 0.5f, 0.0f), vec3(0.24f, 2.9f, 0.24f), 色::深木);
        // Struts from the footing to the post.
        for (int s = 0; s < 4; ++s) {
            float yaw = 90.0f * static_cast<float>(s);
            float r = glm::radians(yaw);
            // The strut is centred at 0.92 and leans 18° inward: its foot is about 0.375 from the
            // axis, just inside the footing's top at 0.5, and its head ends within the post.
            b.add(K::box(vec3(0.07f, 1.0f, 0.07f), 色::木材),
                  vec3(std::sin(r) * 0.22f, 0.92f, std::cos(r) * 0.22f), vec3(-18.0f, yaw, 0.0f));
        }
        // Lantern: floor, glowing core, corner bars and a cap.
        方块(b, vec3(0.0f, 3.35f, 0.0f), vec3(0.6f, 0.08f, 0.6f), 色::铁暗);
        方块(b, vec3(0.0f, 3.43f, 0.0f), vec3(0.38f, 0.36f, 0.38f), 色::灯光);
        for (int i = 0; i < 4; ++i) {
            float x = i & 1 ? 0.25f : -0.25f, z = i & 2 ? 0.25f : -0.25f;
            方块(b, vec3(x, 3.43f, z), vec3(0.05f, 0.38f, 0.05f), 色::铁暗);
        }
        // The cap closes the stack at 3.8 + 0.2 = 4.0, the tower's target height.
        b.add(K::cone(0.5f, 0.2f, 4, 色::铁暗), vec3(0.0f, 3.8f, 0.0f), vec3(0.0f, 45.0f, 0.0f));
        平台::MeshData m = b.build("照明塔");
        适配尺寸(m, vec3(1.0f, 4.0f, 1.0f));
        return m;
    });
}

平台::MeshPtr 熔炉网格() {
    return 共享网格("熔炉", [] {
        平台::MeshBuilder b;
        // Three courses of stone blocks.
        int n = 0;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // n counts blocks across all three loops, so each has its own tint seed;
                    // reordering the loops would move the tints around.
                    vec4 c = 变色(色::石头, static_cast<std::uint32_t>(n++) * 5u, 0.12f);
                    // Blocks are 0.01 smaller than their spacing of 0.5 and 0.4, which leaves the
                    // joints visible.
                    方块(b,
                         vec3(-0.5f + 0.5f * static_cast<float>(i), 0.4f * static_cast<float>(row),
                              -0.5f + 0.5f * static_cast<float>(j)),
                         vec3(0.49f, 0.39f, 0.49f), c);
                }
        方块(b, vec3(0.0f, 1.2f, 0.0f), vec3(1.4f, 0.08f, 1.4f), 色::暗石);
        // The glowing mouth and the grate above it.
        b.add(K::box(vec3(0.5f, 0.36f, 0.04f), 色::熔岩), vec3(0.0f, 0.3f, 0.74f));
        b.add(K::box(vec3(0.6f, 0.06f, 0.06f), 色::铁暗), vec3(0.0f, 0.52f, 0.75f));
        // The chimney stands on the slab's top, 1.2 + 0.08 = 1.28, and ends at the target height
        // of 1.5.
        方块(b, vec3(0.25f, 1.28f, -0.25f), vec3(0.38f, 0.22f, 0.38f), 色::暗石);
        平台::MeshData m = b.build("熔炉");
        适配尺寸(m, vec3(1.5f, 1.5f, 1.5f));
        return m;
    });
}

// An unknown name returns null without logging anything, so the caller has to check.
平台::MeshPtr 建筑网格(std::string_view 名称) {
    if (名称 == "木塔") return 木塔网格();
    if (名称 == "木火堆") return 木火堆网格();
    if (名称 == "木墙") return 木墙网格();
    if (名称 == "木宝箱") return 木宝箱网格();
    if (名称 == "照明塔") return 照明塔网格();
    if (名称 == "熔炉") return 熔炉网格();
    return nullptr;
}

} // namespace 内容::模型
