/*
 * Supplies what the model builders share: caches for meshes and materials, creation of part
 * objects, and operations that reshape or recolour mesh data. The caches hand out one shared
 * instance per name and keep it for the life of the program. Operations that move points finish by
 * recomputing the bounds, so a following step can rely on them.
 */
#include "内容/模型/模型工具.h"

#include <map>
#include <mutex>

#include "平台/Engine.h"
#include "平台/MathUtil.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Renderer.h"

namespace 内容::模型 {

namespace {
std::mutex 缓存锁;
} // namespace

平台::MeshPtr 共享网格(const std::string& 名称, const std::function<平台::MeshData()>& 构建) {
    // The first builder for a name wins; a later one under the same name is not run. 构建 runs with
    // the lock held, so it must not call 共享网格 or 命名材质, which take the same non-recursive mutex.
    static std::map<std::string, 平台::MeshPtr, std::less<>> 缓存;
    std::lock_guard lock(缓存锁);
    auto it = 缓存.find(名称);
    if (it != 缓存.end()) return it->second;
    平台::MeshData 数据 = 构建();
    数据.name = 名称;
    数据.compute_bounds();
    auto 网格 = std::make_shared<const 平台::MeshData>(std::move(数据));
    缓存.emplace(名称, 网格);
    return 网格;
}

平台::MaterialPtr 标准材质() {
    static const 平台::MaterialPtr 材质 = 平台::Material::make("内容标准", glm::vec4(1.0f));
    return 材质;
}

平台::MaterialPtr 命名材质(const std::string& 名称, glm::vec4 主色) {
    static std::map<std::string, 平台::MaterialPtr, std::less<>> 材质表;
    std::lock_guard lock(缓存锁);
    // 主色 counts just for the first call with a name; a different colour passed later is ignored.
    auto it = 材质表.find(名称);
    if (it != 材质表.end()) return it->second;
    auto 材质 = 平台::Material::make(名称, 主色);
    材质表.emplace(名称, 材质);
    return 材质;
}

平台::Object* 添加部件(平台::Object* 父, const std::string& 名称, 平台::MeshPtr 网格, glm::vec3 位置,
                       glm::vec3 欧拉, 平台::MaterialPtr 材质) {
    auto& e = 平台::engine();
    // A part under a template is created as a template too; a null parent takes the ordinary path.
    平台::Object* 部件 = 父 && 父->is_template() ? e.create_template(名称, 父) : e.create(名称, 父);
    部件->set_local_position(位置);
    if (欧拉 != glm::vec3(0.0f)) 部件->set_local_rotation(平台::MathUtil::euler_to_quat(欧拉));
    if (网格) 部件->add_component<平台::Renderer>(std::move(网格), 材质 ? std::move(材质) : 标准材质());
    return 部件;
}

glm::vec4 变色(glm::vec4 颜色, std::uint32_t 种子, float 幅度) {
    // The seed fixes the shade, so a rebuild gives the same colours. One factor scales red, green
    // and blue alike: with 幅度 0.06, a noise value of 0.5 gives 1.06.
    float n =
        平台::MeshKit::noise(glm::vec3(static_cast<float>(种子) * 0.731f + 0.5f, 0.37f, 0.11f), 种子 + 17u);
    glm::vec3 c = glm::clamp(glm::vec3(颜色) * (1.0f + 幅度 * n * 2.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    return glm::vec4(c, 颜色.a);
}

} // namespace 内容::模型

namespace 内容::模型 {

void 适配尺寸(平台::MeshData& 网格, glm::vec3 尺寸) {
    网格.compute_bounds();
    glm::vec3 现 = 网格.bounds_max - 网格.bounds_min;
    // The floor of 1e-6 avoids dividing by zero on a flat axis. A mesh 2 wide fitted to 1 gets
    // 0.5. 尺寸 must be nonzero on each axis, since the normals are divided by this ratio.
    glm::vec3 比 = 尺寸 / glm::max(现, glm::vec3(1e-6f));
    glm::vec3 中 = (网格.bounds_max + 网格.bounds_min) * 0.5f;
    for (auto& p : 网格.positions) {
        p = (p - glm::vec3(中.x, 网格.bounds_min.y, 中.z)) * 比;
    }
    // Normals of a non-uniform scale follow the inverse scale.
    for (auto& n : 网格.normals)
        n = glm::normalize(n / 比);
    网格.compute_bounds();
}

void 落地(平台::MeshData& 网格) {
    网格.compute_bounds();
    float dy = 网格.bounds_min.y;
    for (auto& p : 网格.positions)
        p.y -= dy;
    网格.compute_bounds();
}

void 居中(平台::MeshData& 网格) {
    网格.compute_bounds();
    glm::vec3 中 = (网格.bounds_max + 网格.bounds_min) * 0.5f;
    for (auto& p : 网格.positions)
        p -= 中;
    网格.compute_bounds();
}

平台::MeshData 半球(float 半径, int 分段, int 环数, glm::vec4 颜色) {
    // A full sphere with an even ring count has an equator; keep the faces above it.
    平台::MeshData 球 = 平台::MeshKit::sphere(半径, 分段, 环数 * 2, 颜色);
    平台::MeshData 半;
    半.name = "半球";
    // Equator points may land a hair below zero by rounding; at radius 0.5 the slack is 0.0005,
    // which keeps their faces. The underside stays open, with no cap.
    const float eps = 半径 * 1e-3f;
    for (std::size_t i = 0; i + 2 < 球.indices.size(); i += 3) {
        bool 上 = true;
        for (int k = 0; k < 3; ++k)
            上 = 上 && 球.positions[球.indices[i + k]].y > -eps;
        if (!上) continue;
        auto base = static_cast<std::uint32_t>(半.positions.size());
        for (int k = 0; k < 3; ++k) {
            auto idx = 球.indices[i + k];
            半.positions.push_back(球.positions[idx]);
            半.normals.push_back(球.normals[idx]);
            半.colors.push_back(球.colors[idx]);
            半.indices.push_back(base + static_cast<std::uint32_t>(k));
        }
    }
    半.compute_bounds();
    return 半;
}

平台::MeshData 按面着色(const 平台::MeshData& 网格,
                        const std::function<glm::vec4(glm::vec3 中心, glm::vec3 法线, int 序号)>& 着色) {
    平台::MeshData out = 平台::MeshKit::flat_shaded(网格);
    // flat_shaded gives each triangle three corners of its own, so a colour set here does not
    // bleed into its neighbours; points 6 to 8 are face 2.
    for (std::size_t i = 0; i + 2 < out.positions.size(); i += 3) {
        glm::vec3 c = (out.positions[i] + out.positions[i + 1] + out.positions[i + 2]) / 3.0f;
        glm::vec4 col = 着色(c, out.normals[i], static_cast<int>(i / 3));
        out.colors[i] = out.colors[i + 1] = out.colors[i + 2] = col;
    }
    return out;
}

} // namespace 内容::模型
