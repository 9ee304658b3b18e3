/*
 * Builds the small meshes of dropped items from spheres, cylinders and boxes, and serves them by
 * item name. A table pairs names with builder functions; a lookup scans it and passes the match to
 * 构建, which runs the builder, centres the result and stores it in the cache of 共享网格. A later
 * request for the same name gets the stored mesh without running the builder again. A name outside
 * the table ends in a crate built the same way, while the bullet sphere and its material use the
 * shared caches but skip the table.
 */
#include "内容/模型/掉落物网格.h"

#include <functional>
#include <map>
#include <set>

#include "内容/模型/模型工具.h"
#include "内容/模型/调色板.h"
#include "平台/Log.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;
using 构建器 = std::function<void(平台::MeshBuilder&)>;

void 木头(平台::MeshBuilder& b) {
    // Cylinders grow from their base along +y, so -90 degrees about z lays the log along +x:
    // starting at x -0.18 with length 0.36, it ends at 0.18.
    b.add(K::cylinder(0.08f, 0.36f, 7, 色::树皮), vec3(-0.18f, 0.0f, 0.0f), vec3(0.0f, 0.0f, -90.0f));
    // The end discs are 0.005 thick and start at -0.182 and 0.178, so they poke 0.002 and 0.003
    // past the log; faces in one plane would flicker against the bark.
    for (float x : {-0.182f, 0.178f})
        b.add(K::cylinder(0.065f, 0.005f, 7, 色::浅木), vec3(x, 0.0f, 0.0f), vec3(0.0f, 0.0f, -90.0f));
    b.add(K::cylinder(0.025f, 0.08f, 4, 色::树皮), vec3(0.02f, 0.05f, 0.03f), vec3(40.0f, 0.0f, 0.0f));
}
void 橡胶(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.13f, 1, 色::橡胶, 0.2f, 3u), vec3(0.0f), vec3(0.0f), vec3(1.2f, 0.8f, 1.0f));
    b.add(K::icosphere(0.07f, 1, 变色(色::橡胶, 1u, 0.2f), 0.1f, 4u), vec3(0.1f, 0.07f, 0.04f));
}
void 碎石(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.11f, 0, 色::石头, 0.25f, 7u), vec3(-0.06f, 0.0f, 0.02f));
    b.add(K::icosphere(0.08f, 0, 色::亮石, 0.25f, 8u), vec3(0.1f, -0.02f, -0.05f));
    b.add(K::icosphere(0.07f, 0, 色::暗石, 0.25f, 9u), vec3(0.04f, -0.03f, 0.11f));
}
void 地狱石(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.11f, 0, 色::地狱石暗, 0.15f, 2u), vec3(0.0f, -0.05f, 0.0f));
    b.add(K::icosphere(0.1f, 0, 色::地狱石), vec3(0.0f, 0.05f, 0.0f), vec3(0.0f), vec3(0.6f, 1.6f, 0.6f));
    b.add(K::icosphere(0.07f, 0, 色::熔岩), vec3(0.09f, 0.02f, 0.03f), vec3(0.0f, 0.0f, -30.0f),
          vec3(0.6f, 1.5f, 0.6f));
    b.add(K::icosphere(0.06f, 0, 色::地狱石), vec3(-0.08f, 0.0f, -0.04f), vec3(20.0f, 0.0f, 30.0f),
          vec3(0.6f, 1.5f, 0.6f));
}
void 无形刀(平台::MeshBuilder& b) {
    // Lying flat, pointing along +x.
    b.add(K::box(vec3(0.26f, 0.015f, 0.06f), 色::无形刀), vec3(0.05f, 0.0f, 0.0f));
    b.add(K::cone(0.03f, 0.06f, 4, 色::无形刀), vec3(0.18f, 0.0f, 0.0f), vec3(0.0f, 0.0f, -90.0f),
          vec3(1.0f, 1.0f, 0.3f));
    b.add(K::box(vec3(0.025f, 0.03f, 0.13f), 色::金属), vec3(-0.09f, 0.0f, 0.0f));
    b.add(K::box(vec3(0.09f, 0.025f, 0.03f), 色::深木), vec3(-0.145f, 0.0f, 0.0f));
}
void 金丹(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.14f, 2, 色::金丹), vec3(0.0f));
    b.add(K::icosphere(0.07f, 1, 色::火焰芯), vec3(0.06f, 0.06f, 0.06f));
}
void 树苗(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.12f, 1, 色::深树皮, 0.15f, 5u), vec3(0.0f, -0.08f, 0.0f), vec3(0.0f),
          vec3(1.0f, 0.45f, 1.0f));
    b.add(K::cylinder(0.018f, 0.26f, 4, 色::树皮), vec3(0.0f, -0.1f, 0.0f));
    // The leaf tiers climb by 0.05, turn by 120 degrees and shrink: y 0.06, 0.11 and 0.16 at scale
    // 1, 0.85 and 0.7.
    for (int i = 0; i < 3; ++i)
        b.add(K::icosphere(0.07f, 0, i == 1 ? 色::亮树叶 : 色::树叶), vec3(0.0f, 0.06f + 0.05f * i, 0.0f),
              vec3(0.0f, 120.0f * i, 0.0f), vec3(1.6f, 0.4f, 0.8f) * (1.0f - 0.15f * i));
}
void 苹果(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.13f, 1, 色::苹果红), vec3(0.0f), vec3(0.0f), vec3(1.0f, 0.92f, 1.0f));
    b.add(K::cylinder(0.012f, 0.07f, 4, 色::树皮), vec3(0.0f, 0.1f, 0.0f), vec3(0.0f, 0.0f, 12.0f));
    b.add(K::box(vec3(0.07f, 0.01f, 0.035f), 色::树叶), vec3(0.04f, 0.15f, 0.0f), vec3(0.0f, 0.0f, 25.0f));
}
void 石头种子(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.12f, 1, 色::亮石, 0.08f, 12u), vec3(0.0f), vec3(0.0f), vec3(1.0f, 1.3f, 1.0f));
    b.add(K::icosphere(0.04f, 0, 色::青苔), vec3(0.06f, 0.08f, 0.07f));
}
void 玉米种子(平台::MeshBuilder& b) {
    // A little sack of seed tied at the neck.
    b.add(K::icosphere(0.13f, 1, 色::绳子, 0.08f, 14u), vec3(0.0f), vec3(0.0f), vec3(1.0f, 0.9f, 1.0f));
    b.add(K::frustum(0.04f, 0.07f, 0.08f, 6, 色::绳子), vec3(0.0f, 0.1f, 0.0f));
    b.add(K::cylinder(0.045f, 0.02f, 6, 色::深木), vec3(0.0f, 0.1f, 0.0f));
    for (int i = 0; i < 3; ++i)
        b.add(K::icosphere(0.025f, 0, 色::玉米黄), vec3(-0.03f + 0.03f * i, 0.18f, 0.01f * i));
}
void 玉米(平台::MeshBuilder& b) {
    b.add(K::frustum(0.065f, 0.045f, 0.26f, 7, 色::玉米黄), vec3(-0.14f, 0.0f, 0.0f),
          vec3(0.0f, 0.0f, -90.0f));
    b.add(K::cone(0.045f, 0.07f, 7, 色::玉米黄), vec3(0.12f, 0.0f, 0.0f), vec3(0.0f, 0.0f, -90.0f));
    for (int i = 0; i < 2; ++i)
        b.add(K::box(vec3(0.2f, 0.012f, 0.06f), 色::玉米叶), vec3(-0.12f, 0.0f, i ? 0.06f : -0.06f),
              vec3(0.0f, i ? 18.0f : -18.0f, 0.0f));
}
void 肉(平台::MeshBuilder& b) {
    b.add(K::icosphere(0.12f, 1, 色::生肉, 0.12f, 21u), vec3(0.04f, 0.0f, 0.0f), vec3(0.0f),
          vec3(1.3f, 0.85f, 1.0f));
    b.add(K::cylinder(0.025f, 0.14f, 5, 色::骨白), vec3(-0.08f, 0.0f, 0.0f), vec3(0.0f, 0.0f, 90.0f));
    b.add(K::icosphere(0.035f, 0, 色::骨白), vec3(-0.22f, 0.02f, 0.0f));
    b.add(K::icosphere(0.035f, 0, 色::骨白), vec3(-0.22f, -0.02f, 0.0f));
}
void 货币(平台::MeshBuilder& b) {
    // Coins are 0.03 thick but rise by 0.032, which leaves a thin gap between them. The third
    // spans y 0.014 to 0.044, and the brass mark at 0.046 repeats its x and z offset, so move them
    // together.
    for (int i = 0; i < 3; ++i)
        b.add(K::cylinder(0.12f, 0.03f, 10, 变色(色::金币, static_cast<std::uint32_t>(i), 0.06f)),
              vec3(0.015f * i, 0.032f * i - 0.05f, -0.01f * i));
    b.add(K::box(vec3(0.06f, 0.005f, 0.06f), 色::黄铜), vec3(0.03f, 0.046f, -0.02f), vec3(0.0f, 45.0f, 0.0f));
}
void 普通宝箱(平台::MeshBuilder& b) {
    b.add(K::box(vec3(0.34f, 0.17f, 0.24f), 色::木材), vec3(0.0f, -0.03f, 0.0f));
    // The lid's axis sits at y 0.055, the top of the box (-0.03 + 0.085), so its lower half is
    // hidden inside. The 0.7 scale flattens its height, because local x lies along y after the
    // turn.
    b.add(K::cylinder(0.12f, 0.34f, 6, 色::浅木), vec3(-0.17f, 0.055f, 0.0f), vec3(0.0f, 0.0f, -90.0f),
          vec3(0.7f, 1.0f, 1.0f));
    for (float x : {-0.12f, 0.12f})
        b.add(K::box(vec3(0.03f, 0.28f, 0.25f), 色::铁暗), vec3(x, 0.0f, 0.0f));
    b.add(K::box(vec3(0.05f, 0.06f, 0.02f), 色::黄铜), vec3(0.0f, 0.04f, 0.125f));
}
void 木箱(平台::MeshBuilder& b) {
    b.add(K::box(vec3(0.28f), 色::木材));
    b.add(K::box(vec3(0.29f, 0.04f, 0.29f), 色::深木));
}

// The vector keeps the order written here, which 掉落物名称 passes on. 木箱 is left out because it is the
// fallback for unknown names, not an item.
const std::vector<std::pair<std::string, 构建器>>& 构建表() {
    static const std::vector<std::pair<std::string, 构建器>> 表 = {
        {"木头", 木头}, {"橡胶", 橡胶}, {"碎石", 碎石}, {"地狱石", 地狱石},     {"无形刀", 无形刀},
        {"金丹", 金丹}, {"树苗", 树苗}, {"苹果", 苹果}, {"石头种子", 石头种子}, {"玉米种子", 玉米种子},
        {"玉米", 玉米}, {"肉", 肉},     {"货币", 货币}, {"普通宝箱", 普通宝箱},
    };
    return 表;
}

// The prefix keeps pickup keys apart from other meshes in the same cache, so 木头 is stored and
// finally named 掉落_木头. Capturing f by reference works because 共享网格 runs the lambda before it
// returns.
平台::MeshPtr 构建(const std::string& 名称, const 构建器& f) {
    return 共享网格("掉落_" + 名称, [&] {
        平台::MeshBuilder b;
        f(b);
        平台::MeshData m = b.build(名称);
        居中(m);
        return m;
    });
}
} // namespace

const std::vector<std::string>& 掉落物名称() {
    static const std::vector<std::string> 名称 = [] {
        std::vector<std::string> v;
        for (auto& [n, f] : 构建表())
            v.push_back(n);
        return v;
    }();
    return 名称;
}

平台::MeshPtr 掉落物网格(std::string_view 物品名称) {
    for (auto& [n, f] : 构建表())
        if (n == 物品名称) return 构建(n, f);
    // insert reports true just for a new name, so a missing item that is asked for repeatedly logs
    // one line.
    static std::set<std::string, std::less<>> 已警告;
    if (已警告.insert(std::string(物品名称)).second)
        平台::Log::warn("掉落物没有专用模型，使用木箱：" + std::string(物品名称));
    return 构建("木箱", 木箱);
}

// The icosphere already surrounds the origin, so this skips the 居中 step that pickups go through.
平台::MeshPtr 子弹光球网格() {
    return 共享网格("木塔子弹", [] {
        平台::MeshBuilder b;
        b.add(K::icosphere(0.15f, 2, 色::火焰芯));
        平台::MeshData m = b.build("木塔子弹");
        return m;
    });
}

平台::MaterialPtr 子弹材质() {
    return 命名材质("子弹光", glm::vec4(2.2f, 1.9f, 1.3f, 1.0f));
}

} // namespace 内容::模型
