#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "平台/render/MeshData.h"

namespace 平台 {

// Procedural low-poly shapes for modelling content in code. Every shape comes flat shaded (each
// triangle has its own three vertices and its face normal) with one vertex colour.
// Winding: seen from the front a triangle runs clockwise, and cross(b − a, c − a) points out.
class MeshKit {
  public:
    using Vec3 = glm::vec3;
    using Vec4 = glm::vec4;
    static constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // Centred on the origin.
    static MeshData box(Vec3 size, Vec4 color = kWhite);
    // Standing on y = 0 up to y = height, with caps; segments at least 3.
    static MeshData cylinder(float radius, float height, int segments, Vec4 color = kWhite);
    static MeshData cone(float radius, float height, int segments, Vec4 color = kWhite);
    // A cylinder with different bottom and top radii (a top radius of 0 makes a cone).
    static MeshData frustum(float bottom_radius, float top_radius, float height, int segments,
                            Vec4 color = kWhite);
    // Centred on the origin; segments around at least 3, rings at least 2.
    static MeshData sphere(float radius, int segments, int rings, Vec4 color = kWhite);
    // Centred on the origin, subdivisions 0..5. Each vertex moves along its direction by
    // radius × noise × n, n in [-1, 1] from smooth noise seeded by seed (same seed, same shape).
    static MeshData icosphere(float radius, int subdivisions, Vec4 color = kWhite, float noise = 0.0f,
                              std::uint32_t seed = 0);

    // Positions by m, normals by its inverse transpose (renormalised).
    static MeshData transformed(const MeshData& mesh, const glm::mat4& m);
    // Every vertex colour set to color.
    static MeshData colored(const MeshData& mesh, Vec4 color);
    // Splits shared vertices so each triangle has its own, with its face normal.
    static MeshData flat_shaded(const MeshData& mesh);
    // Smooth noise in [-1, 1] at p (the displacement of icosphere).
    static float noise(Vec3 p, std::uint32_t seed);
};

} // namespace 平台
