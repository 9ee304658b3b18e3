#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace 平台 {

struct MeshData;

// A cheaper stand-in drawn instead of its mesh from a distance on.
struct MeshLod {
    std::shared_ptr<const MeshData> mesh;
    float distance = 0.0f; // from the camera to the nearest point of the mesh's bounding sphere
};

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
    // Levels of detail by rising distance. Only the renderer reads them: colliders and the
    // navigation bake always see this mesh.
    std::vector<MeshLod> lods;

    // The level to draw at a distance: -1 for this mesh, else an index into lods.
    int lod_for(float distance) const {
        int pick = -1;
        for (std::size_t i = 0; i < lods.size(); ++i)
            if (lods[i].mesh && distance >= lods[i].distance) pick = static_cast<int>(i);
        return pick;
    }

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
