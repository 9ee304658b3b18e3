#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace 平台 {

// A mesh asset in the object's local space: shared by every renderer and collider that uses it,
// uploaded to the GPU once by the renderer.
struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;     // per vertex; empty means compute flat normals
    std::vector<glm::vec4> colors;      // per vertex RGBA; empty means white
    std::vector<std::uint32_t> indices; // triangles
    glm::vec3 bounds_min{0.0f};
    glm::vec3 bounds_max{0.0f};

    void compute_bounds() {
        if (positions.empty()) return;
        bounds_min = bounds_max = positions[0];
        for (auto& p : positions) {
            bounds_min = glm::min(bounds_min, p);
            bounds_max = glm::max(bounds_max, p);
        }
    }
};

using MeshPtr = std::shared_ptr<const MeshData>;

} // namespace 平台
