#pragma once
#include <vector>

namespace 平台 {

// World-space triangles the navigation bake walks on (the terrain and any static ground).
struct NavGeometry {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle, counter-clockwise seen from above
};

// Implemented by components whose geometry belongs in the navigation mesh (the terrain).
class NavGeometrySource {
  public:
    virtual ~NavGeometrySource() = default;
    virtual void append_nav_geometry(NavGeometry& out) const = 0;
};

} // namespace 平台
