/*
 * Gathers placed copies of mesh parts into one mesh. Each add transforms a part and appends it,
 * keeping normals and colours in step with the positions; build then returns a named copy with its
 * bounds computed. The builder's own mesh is left as it was, so more parts can be added and build
 * called again.
 */
#include "平台/mesh/MeshBuilder.h"

#include "平台/MathUtil.h"
#include "平台/mesh/MeshKit.h"

#include <glm/gtc/matrix_transform.hpp>

namespace 平台 {

MeshBuilder& MeshBuilder::add(const MeshData& part, const glm::mat4& transform,
                              std::optional<glm::vec4> color) {
    MeshData placed = MeshKit::transformed(part, transform);
    // Taken before the positions are appended, because the part's indices count from its own first
    // vertex: with 4 vertices already stored, index 2 becomes 6.
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    std::size_t n = placed.positions.size();
    mesh_.positions.insert(mesh_.positions.end(), placed.positions.begin(), placed.positions.end());
    // A part without a full set of normals gets straight-up ones. The resize relies on the
    // positions having been appended already.
    if (placed.normals.size() == n)
        mesh_.normals.insert(mesh_.normals.end(), placed.normals.begin(), placed.normals.end());
    else
        mesh_.normals.resize(mesh_.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    // A given colour wins over the part's own, and vertices with neither become white.
    for (std::size_t i = 0; i < n; ++i)
        mesh_.colors.push_back(color ? *color
                                     : (i < placed.colors.size() ? placed.colors[i] : MeshKit::kWhite));
    for (auto idx : placed.indices)
        if (idx < n) mesh_.indices.push_back(base + idx);
    return *this;
}

MeshBuilder& MeshBuilder::add(const MeshData& part, glm::vec3 position, glm::vec3 euler_degrees,
                              glm::vec3 scale, std::optional<glm::vec4> color) {
    // The matrices apply from right to left: scale first, then rotation, then the move, so
    // position is not affected by scale.
    glm::mat4 m =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(MathUtil::euler_to_quat(euler_degrees));
    m = glm::scale(m, scale);
    return add(part, m, color);
}

MeshData MeshBuilder::build(std::string name, bool flat) const {
    // Flat shading works from the stored mesh into the result, so the same builder can give both a
    // flat and a smooth version.
    MeshData out = flat ? MeshKit::flat_shaded(mesh_) : mesh_;
    out.name = std::move(name);
    out.compute_bounds();
    return out;
}

MeshPtr MeshBuilder::build_shared(std::string name, bool flat) const {
    return std::make_shared<const MeshData>(build(std::move(name), flat));
}

} // namespace 平台
