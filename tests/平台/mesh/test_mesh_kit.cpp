/*
 * Checks the procedural meshes from MeshKit and the way MeshBuilder joins them, by their geometry
 * alone. The three helpers carry most of the work: one compares triangle winding with the stored
 * normals, one compares bounds, and one looks for gaps in the surface. The tests build a mesh,
 * compare its size with a count worked out by hand and pass it to the helpers that suit its shape.
 * Meshes are expected flat shaded, with three vertices of their own for each triangle.
 */
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

using namespace 平台;
using glm::vec3;
using glm::vec4;

namespace {

// Every triangle's winding agrees with its stored normals, the normals are unit length and,
// for a convex shape around centre, point away from it.
void expect_well_formed(const MeshData& m, vec3 centre, bool convex, const std::string& what) {
    // The sizes come first because the loop reads normals with position indices. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    ASSERT_EQ(m.colors.size(), m.positions.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        // A triangle without area has no direction: normalising gives NaN, which fails the
        // comparisons below.
        vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) {
            vec3 n = m.normals[m.indices[i + static_cast<std::size_t>(k)]];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
            EXPECT_GT(glm::dot(face, n), 0.999f) << what << " triangle " << i / 3; // flat shading
        }
        if (convex) {
            // The line from the centre to the triangle's middle must run with the face normal.
            // That holds all round only for shapes without dents, hence the flag.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << what << " triangle " << i / 3;
        }
    }
}

void expect_bounds(const MeshData& m, vec3 lo, vec3 hi, const std::string& what) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.bounds_min[k], lo[k], 1e-4f) << what << " axis " << k;
        EXPECT_NEAR(m.bounds_max[k], hi[k], 1e-4f) << what << " axis " << k;
    }
}

// Closed surface: every edge (by position) is shared by exactly two triangles.
bool closed(const MeshData& m) {
    // Vertices are split, so neighbouring triangles share no indices and corners must be matched
    // by place. Rounding to 1/10000 absorbs float noise: 0.5 becomes 5000.
    auto key = [](vec3 p) {
        return std::make_tuple(static_cast<long>(std::lround(p.x * 1e4)),
                               static_cast<long>(std::lround(p.y * 1e4)),
                               static_cast<long>(std::lround(p.z * 1e4)));
    };
    std::map<std::pair<decltype(key(vec3())), decltype(key(vec3()))>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            auto a = key(m.positions[m.indices[i + static_cast<std::size_t>(k)]]);
            auto b = key(m.positions[m.indices[i + static_cast<std::size_t>((k + 1) % 3)]]);
            // Two neighbours walk their common edge in opposite directions; ordering the ends puts
            // both in one entry.
            edges[std::minmax(a, b)]++;
        }
    // A count of 1 is an open border, and 3 or more means surplus faces. A mesh without triangles
    // passes as closed.
    for (auto& [e, n] : edges)
        if (n != 2) return false;
    return true;
}

TEST(MeshKit, PrimitivesCountsBoundsAndNormals) {
    const vec4 red(1, 0, 0, 1);
    // Triangles by hand: a cylinder has two on the wall and one in each cap per segment, a cone
    // one on the side and one in the base. The sphere has 12 at each pole and four bands of 24
    // between, 120 in all. The icosphere splits its 20 faces in four twice, giving 320. The cone's
    // z bound is 2 × sin 60° = 1.7321, since a hexagon with corners on x falls short of the radius
    // on z.
    struct Case {
        std::string name;
        MeshData mesh;
        std::size_t triangles;
        vec3 lo, hi, centre;
    } cases[] = {
        {"box", MeshKit::box(vec3(2, 4, 6), red), 12, {-1, -2, -3}, {1, 2, 3}, vec3(0)},
        {"cylinder", MeshKit::cylinder(1.0f, 3.0f, 8, red), 8 * 4, {-1, 0, -1}, {1, 3, 1}, {0, 1.5f, 0}},
        {"cone", MeshKit::cone(2.0f, 1.0f, 6, red), 6 * 2, {-2, 0, -1.7321f}, {2, 1, 1.7321f}, {0, 0.5f, 0}},
        {"sphere",
         MeshKit::sphere(1.5f, 12, 6, red),
         12 * 2 + 12 * 4 * 2,
         {-1.5f, -1.5f, -1.5f},
         {1.5f, 1.5f, 1.5f},
         vec3(0)},
        {"icosphere", MeshKit::icosphere(2.0f, 2, red), 20 * 16, {-2, -2, -2}, {2, 2, 2}, vec3(0)},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.mesh.indices.size(), c.triangles * 3) << c.name;
        EXPECT_EQ(c.mesh.positions.size(), c.triangles * 3) << c.name; // split vertices
        expect_well_formed(c.mesh, c.centre, true, c.name);
        if (c.name != "icosphere") expect_bounds(c.mesh, c.lo, c.hi, c.name);
        EXPECT_TRUE(closed(c.mesh)) << c.name;
        EXPECT_EQ(c.mesh.colors.front(), red) << c.name;
    }
    // Index 4 is the icosphere's place in the table above, so keep the two in step. Its radius is
    // checked here in place of its bounds.
    for (auto& p : cases[4].mesh.positions)
        EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
}

TEST(MeshKit, NoisyIcosphereIsSeededAndStaysClosed) {
    MeshData a = MeshKit::icosphere(1.0f, 3, MeshKit::kWhite, 0.25f, 7);
    MeshData b = MeshKit::icosphere(1.0f, 3, MeshKit::kWhite, 0.25f, 7);
    MeshData c = MeshKit::icosphere(1.0f, 3, MeshKit::kWhite, 0.25f, 8);
    // Three subdivisions give 20 × 4³ = 1280 triangles.
    ASSERT_EQ(a.positions.size(), 20u * 64u * 3u);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.positions, c.positions);
    EXPECT_TRUE(closed(a)); // shared corners moved together: no cracks
    float lo = 10, hi = 0;
    for (auto& p : a.positions) {
        lo = std::min(lo, glm::length(p));
        hi = std::max(hi, glm::length(p));
    }
    // An amplitude of 0.25 on a radius of 1 keeps corners between 0.75 and 1.25.
    EXPECT_GE(lo, 0.75f - 1e-4f);
    EXPECT_LE(hi, 1.25f + 1e-4f);
    EXPECT_GT(hi - lo, 0.05f); // the noise does move it
    expect_well_formed(a, vec3(0), false, "noisy icosphere");
    for (int i = 0; i < 50; ++i) {
        float n = MeshKit::noise(vec3(i * 0.37f, i * 0.11f, -i * 0.23f), 3);
        EXPECT_GE(n, -1.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST(MeshKit, BuilderMergesPlacedRecolouredParts) {
    const vec4 brown(0.4f, 0.25f, 0.1f, 1), green(0.1f, 0.6f, 0.2f, 1);
    MeshBuilder tree;
    tree.add(MeshKit::cylinder(0.2f, 2.0f, 6), glm::mat4(1.0f), brown);
    // Squashed to 0.8 and raised by 2.5, the crown tops out at 3.3, the upper bound below. Uneven
    // scale tilts the faces, so normals must follow it to pass the check.
    tree.add(MeshKit::icosphere(1.0f, 1), vec3(0, 2.5f, 0), vec3(0), vec3(1, 0.8f, 1), green);
    MeshData m = tree.build("树");
    EXPECT_EQ(m.name, "树");
    EXPECT_EQ(m.positions.size(), 6u * 4 * 3 + 80u * 3);
    EXPECT_EQ(m.colors.front(), brown);
    EXPECT_EQ(m.colors.back(), green);
    expect_bounds(m, vec3(-1, 0, -1), vec3(1, 3.3f, 1), "tree");
    expect_well_formed(m, vec3(0), false, "tree");
    // The second part's indices have to be shifted past the first part's vertices and still stay
    // in range.
    for (auto idx : m.indices)
        ASSERT_LT(idx, m.positions.size());

    // A mirroring transform keeps the fronts outside.
    MeshBuilder mirrored;
    // A negative scale on one axis reverses winding, so the triangles must be turned round to face
    // outwards again.
    mirrored.add(MeshKit::box(vec3(1)), glm::scale(glm::mat4(1.0f), vec3(-1, 1, 1)));
    expect_well_formed(mirrored.build("镜像"), vec3(0), true, "mirrored box");
}

TEST(MeshKit, FlatShadingSplitsSharedVertices) {
    // A shared-vertex quad bent along its diagonal: two faces, two normals once split.
    MeshData bent;
    bent.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 0}};
    bent.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    bent.indices = {0, 1, 2, 0, 2, 3, 0, 2, 99}; // the last triangle is damaged and dropped
    MeshData flat = MeshKit::flat_shaded(bent);
    ASSERT_EQ(flat.positions.size(), 6u);
    // Output corner 4 comes from the fifth index, which is 2, the blue vertex.
    EXPECT_EQ(flat.colors[4], vec4(0, 0, 1, 1)); // colours travel with their corners
    // Both corners were vertex 0 before the split; each now has its own face's normal.
    EXPECT_NE(flat.normals[0], flat.normals[3]);
    expect_well_formed(flat, vec3(0), false, "bent quad");
    expect_bounds(flat, vec3(0), vec3(1), "bent quad");
}

} // namespace
