#include "内容/模型/自然网格.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "内容/模型/模型工具.h"
#include "内容/模型/调色板.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;

// Grey with lighter and darker faces and moss where a face looks up.
平台::MeshData 石面(const 平台::MeshData& m, std::uint32_t 种子, bool 青苔) {
    return 按面着色(m, [&](vec3 c, vec3 n, int i) {
        float t = K::noise(c * 3.1f, 种子) * 0.5f + 0.5f;
        vec4 col = glm::mix(色::暗石, 色::亮石, t);
        if (青苔 && n.y > 0.72f && K::noise(c * 2.3f, 种子 + 5u) > -0.2f)
            col = 变色(色::青苔, 种子 + static_cast<std::uint32_t>(i));
        return col;
    });
}
} // namespace

namespace {
// Lowest point of the tree before it is set on the ground: its far levels move by the same amount
// so they stand exactly where the full tree stands.
float 落地前高度(const 平台::MeshData& m) {
    float y = m.positions.empty() ? 0.0f : m.positions[0].y;
    for (auto& p : m.positions)
        y = std::min(y, p.y);
    return y;
}

// Three tiers of foliage, each a little lighter than the one below. The lowest hangs above the
// character's head (1.8 m) and the camera pulled in beside it, even on the smallest tree (scaled
// 0.85): one standing at the trunk to fell it is seen, not hidden in the leaves.
struct 树叶层 {
    float y, r, h;
    vec4 c;
};
const 树叶层 树叶层们[] = {
    {2.5f, 1.6f, 2.2f, 色::暗树叶}, {3.6f, 1.25f, 1.9f, 色::树叶}, {4.6f, 0.85f, 1.5f, 色::亮树叶}};
constexpr float k树干高 = 3.6f;

// The same tree from a distance: the tiers without their skirts and with fewer sides, no roots.
// Beyond the shadow's reach, where a tree is a hundred pixels tall or less, the silhouette and
// colours are what remains of it.
平台::MeshPtr 远处大树(int 边数, bool 有树干, float 抬高, const char* 名称) {
    平台::MeshBuilder b;
    if (有树干) b.add(K::frustum(0.34f, 0.2f, k树干高, std::max(3, 边数 - 2), 色::树皮));
    int k = 0;
    for (auto& l : 树叶层们)
        b.add(K::cone(l.r, l.h, 边数, l.c), vec3(0.0f, l.y, 0.0f),
              vec3(0.0f, 22.5f * static_cast<float>(k++), 0.0f));
    平台::MeshData m = b.build(名称);
    for (auto& p : m.positions)
        p.y -= 抬高;
    m.compute_bounds();
    return std::make_shared<const 平台::MeshData>(std::move(m));
}

// A boulder of plain icosahedra, fitted to the same box as the full one.
平台::MeshPtr 远处岩石(bool 有小块, const char* 名称) {
    平台::MeshBuilder b;
    b.add(K::icosphere(1.0f, 0, 色::石头, 0.22f, 11u));
    if (有小块) b.add(K::icosphere(0.55f, 0, 色::石头, 0.25f, 29u), vec3(0.55f, -0.3f, 0.35f));
    平台::MeshData m = 石面(b.build(名称), 7u, true);
    适配尺寸(m, vec3(1.6f, 1.2f, 1.6f));
    return std::make_shared<const 平台::MeshData>(std::move(m));
}
} // namespace

平台::MeshPtr 大树网格() {
    return 共享网格("大树", [] {
        平台::MeshBuilder b;
        b.add(K::frustum(0.34f, 0.2f, k树干高, 7, 色::树皮));
        // Root flares hold the trunk to the ground.
        for (int i = 0; i < 4; ++i) {
            float a = 45.0f + 90.0f * static_cast<float>(i);
            float r = glm::radians(a);
            b.add(K::cone(0.12f, 0.5f, 4, 色::深树皮), vec3(std::sin(r) * 0.28f, 0.0f, std::cos(r) * 0.28f),
                  vec3(-25.0f, a, 0.0f));
        }
        int k = 0;
        for (auto& l : 树叶层们) {
            b.add(K::cone(l.r, l.h, 8, l.c), vec3(0.0f, l.y, 0.0f),
                  vec3(0.0f, 22.5f * static_cast<float>(k++), 0.0f));
            // A darker skirt under each tier gives the layers a readable edge.
            b.add(K::frustum(l.r * 0.98f, l.r * 0.7f, 0.25f, 8,
                             变色(l.c, 3u, 0.15f) * vec4(0.8f, 0.8f, 0.8f, 1.0f)),
                  vec3(0.0f, l.y - 0.02f, 0.0f), vec3(0.0f, 22.5f * static_cast<float>(k), 0.0f));
        }
        平台::MeshData m = b.build("大树");
        const float 抬高 = 落地前高度(m);
        落地(m);
        // Forests are seen out to the fog: far trees are most of the triangles on screen.
        m.lods = {{远处大树(6, true, 抬高, "大树 远"), 40.0f},
                  {远处大树(4, false, 抬高, "大树 更远"), 110.0f}};
        return m;
    });
}

平台::MeshPtr 岩石网格() {
    return 共享网格("岩石", [] {
        平台::MeshBuilder b;
        b.add(K::icosphere(1.0f, 1, 色::石头, 0.22f, 11u));
        b.add(K::icosphere(0.55f, 1, 色::石头, 0.25f, 29u), vec3(0.55f, -0.3f, 0.35f));
        平台::MeshData m = 石面(b.build("岩石"), 7u, true);
        适配尺寸(m, vec3(1.6f, 1.2f, 1.6f));
        m.lods = {{远处岩石(true, "岩石 远"), 30.0f}, {远处岩石(false, "岩石 更远"), 90.0f}};
        return m;
    });
}

namespace {
// A young plant is paler and yellower; 0 leaves the colour as it is.
vec4 嫩色(vec4 c, float 嫩) {
    return glm::mix(c, vec4(0.72f, 0.86f, 0.42f, c.a), 嫩);
}

平台::MeshData 玉米(int 阶段) {
    const float 嫩 = 阶段 == 0 ? 0.6f : 0.0f;
    平台::MeshBuilder b;
    b.add(K::frustum(0.06f, 0.04f, 1.3f, 6, 嫩色(色::玉米叶, 嫩)));
    // Long leaves arching out around the stalk.
    for (int i = 0; i < 6; ++i) {
        float yaw = 137.5f * static_cast<float>(i);
        float y = 0.15f + 0.17f * static_cast<float>(i);
        vec4 c = 嫩色(变色(i % 2 ? 色::玉米叶 : 色::深草, static_cast<std::uint32_t>(i), 0.08f), 嫩);
        b.add(K::box(vec3(0.11f, 0.015f, 0.36f), c),
              glm::translate(glm::mat4(1.0f), vec3(0.0f, y, 0.0f)) *
                  glm::mat4_cast(glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0))) *
                  glm::mat4_cast(glm::angleAxis(glm::radians(-28.0f), vec3(1, 0, 0))) *
                  glm::translate(glm::mat4(1.0f), vec3(0.0f, 0.0f, 0.16f)));
    }
    // Two ears in their husks, once grown.
    const vec4 穗色 = 阶段 >= 3 ? 色::玉米黄 : glm::mix(色::玉米叶, 色::玉米黄, 0.35f);
    for (int i = 0; i < (阶段 >= 2 ? 2 : 0); ++i) {
        float yaw = 90.0f + 180.0f * static_cast<float>(i);
        float y = 0.62f + 0.18f * static_cast<float>(i);
        glm::mat4 base = glm::translate(glm::mat4(1.0f), vec3(0.0f, y, 0.0f)) *
                         glm::mat4_cast(glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0))) *
                         glm::mat4_cast(glm::angleAxis(glm::radians(-25.0f), vec3(1, 0, 0))) *
                         glm::translate(glm::mat4(1.0f), vec3(0.0f, 0.0f, 0.06f));
        b.add(K::frustum(0.05f, 0.035f, 0.24f, 6, 穗色), base);
        b.add(K::cone(0.035f, 0.08f, 6, 穗色), base * glm::translate(glm::mat4(1.0f), vec3(0, 0.24f, 0)));
        b.add(K::frustum(0.058f, 0.02f, 0.14f, 6, 色::玉米叶), base);
    }
    // The tassel from the second stage on, green until the ears are ripe.
    for (int i = 0; i < (阶段 >= 1 ? 3 : 0); ++i)
        b.add(K::cone(0.02f, 0.22f, 4, 阶段 >= 3 ? 色::种子 : 色::玉米叶), vec3(0.0f, 1.28f, 0.0f),
              vec3(18.0f, 120.0f * static_cast<float>(i), 0.0f));
    平台::MeshData m = b.build("玉米苗");
    适配尺寸(m, vec3(0.6f, 1.5f, 0.6f));
    return m;
}

平台::MeshData 果树(int 阶段) {
    const float 嫩 = 阶段 == 0 ? 0.5f : 0.0f;
    平台::MeshBuilder b;
    b.add(K::frustum(0.3f, 0.2f, 3.6f, 7, 色::树皮));
    // Two boughs reaching into the crown.
    b.add(K::frustum(0.12f, 0.06f, 1.2f, 5, 色::树皮), vec3(0.0f, 2.6f, 0.0f), vec3(0.0f, 0.0f, -40.0f));
    b.add(K::frustum(0.1f, 0.05f, 1.0f, 5, 色::树皮), vec3(0.0f, 2.9f, 0.0f), vec3(35.0f, 0.0f, 20.0f));
    struct 团 {
        vec3 p;
        float r;
        vec4 c;
    };
    const 团 团们[] = {{{0.0f, 4.5f, 0.0f}, 1.35f, 色::树叶},
                       {{0.75f, 3.9f, 0.3f}, 0.9f, 色::暗树叶},
                       {{-0.7f, 4.0f, -0.35f}, 0.95f, 色::树叶},
                       {{0.1f, 5.1f, -0.2f}, 0.85f, 色::亮树叶}};
    std::uint32_t s = 3u;
    for (auto& t : 团们)
        b.add(K::icosphere(t.r, 1, 嫩色(t.c, 嫩), 0.18f, s++), t.p);
    // Apples peeking out of the crown.
    const vec3 果[] = {{0.9f, 3.6f, 0.85f}, {-0.95f, 3.7f, 0.5f}, {0.3f, 4.2f, 1.25f}, {-0.4f, 3.5f, -1.0f}};
    const vec4 果色 = 阶段 >= 3 ? 色::苹果红 : vec4(0.55f, 0.72f, 0.22f, 1.0f);
    if (阶段 >= 2)
        for (auto& p : 果)
            b.add(K::icosphere(0.11f, 1, 果色), p);
    平台::MeshData m = b.build("树");
    落地(m);
    // Keep the full-size tree exactly 6 high so it fills its collider.
    适配尺寸(m, vec3(m.bounds_max.x - m.bounds_min.x, 6.0f, m.bounds_max.z - m.bounds_min.z));
    return m;
}
} // namespace

namespace {
// A copy of the mesh and its far levels with every vertex colour passed through 调色.
平台::MeshPtr 改色副本(const 平台::MeshData& 原, const std::string& 名称,
                       const std::function<vec4(vec4)>& 调色) {
    平台::MeshData m = 原;
    m.name = 名称;
    for (auto& c : m.colors)
        c = 调色(c);
    for (auto& l : m.lods)
        if (l.mesh) l.mesh = 改色副本(*l.mesh, l.mesh->name + " " + 名称, 调色);
    return std::make_shared<const 平台::MeshData>(std::move(m));
}

// Per variant: the leaves' and the stone's colour factor.
const vec3 叶色系数[自然变体数] = {{1.0f, 1.0f, 1.0f}, {1.10f, 1.0f, 0.78f}, {0.80f, 0.90f, 1.10f}};
const vec3 石色系数[自然变体数] = {{1.0f, 1.0f, 1.0f}, {1.10f, 1.02f, 0.90f}, {0.88f, 0.93f, 1.02f}};
} // namespace

平台::MeshPtr 大树网格变体(int 变体) {
    变体 = std::clamp(变体, 0, 自然变体数 - 1);
    平台::MeshPtr 原 = 大树网格();
    if (变体 == 0) return 原;
    const vec3 k = 叶色系数[变体];
    return 共享网格("大树 变体" + std::to_string(变体), [&] {
        auto 新 = 改色副本(*原, "变体" + std::to_string(变体), [k](vec4 c) {
            // Only the leaves: the bark stays bark.
            if (c.g > c.r * 1.15f && c.g > c.b)
                return vec4(glm::clamp(vec3(c) * k, vec3(0.0f), vec3(1.0f)), c.a);
            return c;
        });
        return *新;
    });
}

平台::MeshPtr 岩石网格变体(int 变体) {
    变体 = std::clamp(变体, 0, 自然变体数 - 1);
    平台::MeshPtr 原 = 岩石网格();
    if (变体 == 0) return 原;
    const vec3 k = 石色系数[变体];
    return 共享网格("岩石 变体" + std::to_string(变体), [&] {
        auto 新 = 改色副本(*原, "变体" + std::to_string(变体), [k](vec4 c) {
            return vec4(glm::clamp(vec3(c) * k, vec3(0.0f), vec3(1.0f)), c.a);
        });
        return *新;
    });
}

平台::MeshPtr 玉米苗网格() {
    return 共享网格("玉米苗", [] { return 玉米(作物阶段数 - 1); });
}

平台::MeshPtr 树作物网格() {
    return 共享网格("树", [] { return 果树(作物阶段数 - 1); });
}

平台::MeshPtr 玉米苗阶段网格(int 阶段) {
    阶段 = std::clamp(阶段, 0, 作物阶段数 - 1);
    if (阶段 == 作物阶段数 - 1) return 玉米苗网格();
    return 共享网格("玉米苗 阶段" + std::to_string(阶段), [阶段] { return 玉米(阶段); });
}

平台::MeshPtr 树作物阶段网格(int 阶段) {
    阶段 = std::clamp(阶段, 0, 作物阶段数 - 1);
    if (阶段 == 作物阶段数 - 1) return 树作物网格();
    return 共享网格("树 阶段" + std::to_string(阶段), [阶段] { return 果树(阶段); });
}

平台::MeshPtr 石头作物网格() {
    return 共享网格("石头", [] {
        平台::MeshBuilder b;
        b.add(K::icosphere(0.55f, 1, 色::石头, 0.2f, 41u), vec3(0.0f, 0.0f, 0.0f), vec3(0.0f),
              vec3(1.0f, 0.9f, 1.0f));
        b.add(K::icosphere(0.4f, 1, 色::石头, 0.25f, 43u), vec3(0.45f, -0.2f, 0.3f));
        b.add(K::icosphere(0.35f, 1, 色::石头, 0.25f, 47u), vec3(-0.4f, -0.25f, 0.35f));
        b.add(K::icosphere(0.3f, 0, 色::石头, 0.2f, 53u), vec3(-0.15f, -0.3f, -0.5f));
        平台::MeshData m = 石面(b.build("石头"), 13u, false);
        适配尺寸(m, vec3(1.5f, 1.0f, 1.5f));
        return m;
    });
}

} // namespace 内容::模型
