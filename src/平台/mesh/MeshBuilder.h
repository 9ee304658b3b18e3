#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "平台/render/MeshData.h"

namespace 平台 {

// Merges parts into one mesh: each part placed by a transform and optionally recoloured, so a
// tree is one trunk and a few crowns in one draw.
class MeshBuilder {
  public:
    MeshBuilder& add(const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f),
                     std::optional<glm::vec4> color = std::nullopt);
    // Convenience: translate, rotate (Euler degrees as MathUtil), scale.
    MeshBuilder& add(const MeshData& part, glm::vec3 position, glm::vec3 euler_degrees = glm::vec3(0.0f),
                     glm::vec3 scale = glm::vec3(1.0f), std::optional<glm::vec4> color = std::nullopt);
    std::size_t vertex_count() const { return mesh_.positions.size(); }
    // The merged mesh with its bounds; flat = split shared vertices and use face normals.
    MeshData build(std::string name, bool flat = false) const;
    MeshPtr build_shared(std::string name, bool flat = false) const;

  private:
    MeshData mesh_;
};

} // namespace 平台
