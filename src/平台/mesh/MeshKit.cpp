/*
 * Builds and reworks triangle meshes stored as parallel position, normal and colour arrays plus an
 * index list. The box, frustum and sphere send corners through FlatWriter, which settles winding
 * and normals from a point inside the shape, so they may pass corners in either direction. The
 * icosphere goes its own way because noise can leave it non-convex: it subdivides and displaces
 * shared vertices first, then splits them into flat triangles. Functions that create or move
 * vertices finish with compute_bounds, so a new generator must do so too. Nothing is shared
 * between calls, and input meshes are left unchanged.
 */
#include "平台/mesh/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace 平台 {

namespace {

using Vec3 = glm::vec3;
using Vec4 = glm::vec4;

// Appends flat triangles, turning each so its face normal points away from the centre of the
// (convex) shape being built.
struct FlatWriter {
    MeshData& m;
    Vec3 centre;
    Vec4 color;

    void tri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // The cross product's length is twice the area, so coincident or collinear corners give
        // about zero. Dropping them avoids a division by zero, and a shape of radius 0 ends up
        // with no triangles.
        if (len < 1e-12f) return; // degenerate
        n /= len;
        // Example: the -z face of a box of size 2 starts with (-1,-1,-1), (1,-1,-1), (1,1,-1),
        // whose normal is (0,0,1). The centroid has z = -1, so the dot product is -1 and both the
        // order and the normal are reversed. The test relies on centre lying on the inner side of
        // the face.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec3 p : {a, b, c}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    // Corners must run around the outline in either direction, because the split is along a-c.
    // Crosswise order would make the two triangles overlap.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// Mixes a lattice point and seed into 32 bits using unsigned arithmetic, where overflow wraps and
// negative coordinates convert predictably. The rotations between axes make order count, so
// (1,2,0) and (2,1,0) are not simply interchangeable.
std::uint32_t hash3(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps 24 bits because a float holds integers of that size exactly: 0 maps to -1 and 0xFFFFFF to
// 1, with both ends reachable.
float lattice(int x, int y, int z, std::uint32_t seed) {
    return static_cast<float>(hash3(x, y, z, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

} // namespace

float MeshKit::noise(Vec3 p, std::uint32_t seed) {
    // Floor, not truncation, keeps cells continuous below zero: -0.25 belongs to cell -1 with t =
    // 0.75, while a plain cast would put it in cell 0.
    Vec3 f = glm::floor(p);
    Vec3 t = p - f;
    // Eases t so the slope is zero at both cell borders, which hides creases between cells; t =
    // 0.25 becomes 0.15625.
    Vec3 s = t * t * (3.0f - 2.0f * t);
    int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    auto L = [&](int dx, int dy, int dz) { return lattice(x + dx, y + dy, z + dz, seed); };
    float x00 = glm::mix(L(0, 0, 0), L(1, 0, 0), s.x);
    float x10 = glm::mix(L(0, 1, 0), L(1, 1, 0), s.x);
    float x01 = glm::mix(L(0, 0, 1), L(1, 0, 1), s.x);
    float x11 = glm::mix(L(0, 1, 1), L(1, 1, 1), s.x);
    // Blends the eight corner values along x, then y, then z. Weights stay within 0 and 1, so the
    // result keeps to the range of the corners.
    return glm::mix(glm::mix(x00, x10, s.y), glm::mix(x01, x11, s.y), s.z);
}

MeshData MeshKit::box(Vec3 size, Vec4 color) {
    MeshData m;
    m.name = "box";
    Vec3 h = glm::abs(size) * 0.5f;
    FlatWriter w{m, Vec3(0.0f), color};
    Vec3 c[8];
    // The bits of i pick the signs of x, y and z: i = 5 (binary 101) is (+x, -y, +z). The face
    // lists below depend on this numbering and go around the outline, hence 0, 1, 3, 2.
    for (int i = 0; i < 8; ++i)
        c[i] = Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    w.quad(c[0], c[1], c[3], c[2]); // -z
    w.quad(c[4], c[5], c[7], c[6]); // +z
    w.quad(c[0], c[1], c[5], c[4]); // -y
    w.quad(c[2], c[3], c[7], c[6]); // +y
    w.quad(c[0], c[2], c[6], c[4]); // -x
    w.quad(c[1], c[3], c[7], c[5]); // +x
    m.compute_bounds();
    return m;
}

MeshData MeshKit::frustum(float bottom_radius, float top_radius, float height, int segments, Vec4 color) {
    MeshData m;
    m.name = top_radius <= 0.0f ? "cone" : "cylinder";
    segments = std::max(segments, 3);
    bottom_radius = std::max(bottom_radius, 0.0f);
    top_radius = std::max(top_radius, 0.0f);
    // Half height on the axis lies inside the solid for the sides and both caps, as FlatWriter
    // needs.
    FlatWriter w{m, Vec3(0.0f, height * 0.5f, 0.0f), color};
    Vec3 bottom_centre(0.0f), top_centre(0.0f, height, 0.0f);
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        Vec3 b0 = d0 * bottom_radius, b1 = d1 * bottom_radius;
        Vec3 t0 = d0 * top_radius + top_centre, t1 = d1 * top_radius + top_centre;
        // A zero radius shrinks one edge of the side quad to a point, leaving one triangle. With
        // 12 segments a cylinder has 12 × 4 = 48 triangles and a cone 12 × 2 = 24. If both radii
        // are zero, the last branch yields degenerate triangles that tri drops.
        if (top_radius > 0.0f && bottom_radius > 0.0f)
            w.quad(b0, b1, t1, t0);
        else if (top_radius > 0.0f)
            w.tri(bottom_centre, t1, t0);
        else
            w.tri(b0, b1, top_centre);
        if (bottom_radius > 0.0f) w.tri(bottom_centre, b0, b1);
        if (top_radius > 0.0f) w.tri(top_centre, t0, t1);
    }
    m.compute_bounds();
    return m;
}

MeshData MeshKit::cylinder(float radius, float height, int segments, Vec4 color) {
    return frustum(radius, radius, height, segments, color);
}

MeshData MeshKit::cone(float radius, float height, int segments, Vec4 color) {
    return frustum(radius, 0.0f, height, segments, color);
}

MeshData MeshKit::sphere(float radius, int segments, int rings, Vec4 color) {
    MeshData m;
    m.name = "sphere";
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    FlatWriter w{m, Vec3(0.0f), color};
    // Ring 0 is the +y pole and ring number rings the -y pole; seg runs around the y axis.
    auto at = [&](int ring, int seg) {
        float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        float phi = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        return radius *
               Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // In the first ring a and b are both the pole, in the last c and d are, so one
            // triangle per segment is enough there. With 8 segments and 4 rings that makes 8 + 32
            // + 8 = 48 triangles.
            if (r == 0)
                w.tri(a, c, d);
            else if (r == rings - 1)
                w.tri(a, b, c);
            else
                w.quad(a, b, c, d);
        }
    m.compute_bounds();
    return m;
}

MeshData MeshKit::icosphere(float radius, int subdivisions, Vec4 color, float noise_amount,
                            std::uint32_t seed) {
    // Each level multiplies the faces by four: 20 at level 0, 20480 at level 5, which is 61440
    // vertices after splitting.
    subdivisions = std::clamp(subdivisions, 0, 5);
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v)
        p = glm::normalize(p);
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<unsigned, unsigned>, unsigned> mid;
        auto midpoint = [&](unsigned a, unsigned b) {
            // Two neighbouring faces walk their common edge in opposite directions; sorting the
            // ends gives them one key and so one midpoint. Separate midpoints would break the
            // sharing that displacement relies on.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            unsigned idx = static_cast<unsigned>(v.size() - 1);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<glm::uvec3> next;
        next.reserve(faces.size() * 4);
        for (auto f : faces) {
            unsigned a = midpoint(f.x, f.y), b = midpoint(f.y, f.z), c = midpoint(f.z, f.x);
            // Three corner triangles and the middle one, all keeping the parent's direction of
            // travel.
            next.insert(next.end(), {{f.x, a, c}, {f.y, b, a}, {f.z, c, b}, {a, b, c}});
        }
        faces.swap(next);
    }
    // Displace shared vertices once so neighbouring faces stay closed.
    std::vector<Vec3> shaped(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The starting vertices each have a zero component; the offset moves those off the lattice
        // planes of the noise.
        float n = noise_amount != 0.0f ? noise(v[i] * 1.7f + Vec3(0.31f, 0.17f, 0.53f), seed) : 0.0f;
        // With radius 2, amount 0.2 and n = -0.5 the vertex lands at 2 × 0.9 = 1.8 from the
        // centre.
        shaped[i] = v[i] * radius * (1.0f + noise_amount * n);
    }
    MeshData m;
    m.name = "icosphere";
    for (auto f : faces) {
        // Orient by the undisplaced sphere, where outward is certain.
        Vec3 a = v[f.x], b = v[f.y], c = v[f.z];
        bool flip = glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f;
        Vec3 pa = shaped[f.x], pb = shaped[flip ? f.z : f.y], pc = shaped[flip ? f.y : f.z];
        Vec3 nrm = glm::cross(pb - pa, pc - pa);
        float len = glm::length(nrm);
        // A triangle collapsed by displacement or a zero radius is kept, unlike in FlatWriter, and
        // takes the direction from the centre as its normal.
        nrm = len > 1e-12f ? nrm / len : glm::normalize(a + b + c);
        auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec3 p : {pa, pb, pc}) {
            m.positions.push_back(p);
            m.normals.push_back(nrm);
            m.colors.push_back(color);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.compute_bounds();
    return m;
}

MeshData MeshKit::transformed(const MeshData& mesh, const glm::mat4& mtx) {
    MeshData out = mesh;
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale
    // (2,1,1) a normal along (1,1,0) turns toward (0.5,1,0). The 3×3 part must be invertible, so
    // no axis may be scaled to zero.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(mtx)));
    for (auto& p : out.positions)
        p = Vec3(mtx * Vec4(p, 1.0f));
    for (auto& n : out.normals) {
        Vec3 t = nm * n;
        float len = glm::length(t);
        n = len > 1e-12f ? t / len : n;
    }
    // A mirroring transform turns the winding inside out; swap to keep fronts outside.
    if (glm::determinant(glm::mat3(mtx)) < 0.0f)
        for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3)
            std::swap(out.indices[i + 1], out.indices[i + 2]);
    out.compute_bounds();
    return out;
}

MeshData MeshKit::colored(const MeshData& mesh, Vec4 color) {
    MeshData out = mesh;
    // Sized by positions, so a mesh that had no colours gets a full set. Positions are untouched
    // and the copied bounds still hold.
    out.colors.assign(out.positions.size(), color);
    return out;
}

// Takes the winding as given and ignores the input normals. A cube with 8 shared vertices and 36
// indices comes out with 36 vertices; one or two leftover indices at the end are ignored.
MeshData MeshKit::flat_shaded(const MeshData& mesh) {
    MeshData out;
    out.name = mesh.name;
    out.positions.reserve(mesh.indices.size());
    out.normals.reserve(mesh.indices.size());
    out.colors.reserve(mesh.indices.size());
    out.indices.reserve(mesh.indices.size());
    const std::size_t n = mesh.positions.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t id[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        if (id[0] >= n || id[1] >= n || id[2] >= n) continue; // damaged index: skip the triangle
        Vec3 a = mesh.positions[id[0]], b = mesh.positions[id[1]], c = mesh.positions[id[2]];
        Vec3 nrm = glm::cross(b - a, c - a);
        float len = glm::length(nrm);
        // A collapsed triangle stays in the mesh with an upward normal, which avoids dividing by
        // zero.
        nrm = len > 1e-12f ? nrm / len : Vec3(0.0f, 1.0f, 0.0f);
        auto base = static_cast<std::uint32_t>(out.positions.size());
        for (int k = 0; k < 3; ++k) {
            out.positions.push_back(mesh.positions[id[k]]);
            out.normals.push_back(nrm);
            // The colour list may be shorter than the positions or empty; vertices beyond its end
            // become white.
            out.colors.push_back(id[k] < mesh.colors.size() ? mesh.colors[id[k]] : kWhite);
            out.indices.push_back(base + static_cast<std::uint32_t>(k));
        }
    }
    out.compute_bounds();
    return out;
}

} // namespace 平台
