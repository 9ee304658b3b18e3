#pragma once
#include <string>

#include "平台/nav/NavGeometry.h"

class dtNavMesh;

namespace 平台 {

struct NavBakeSettings;
struct NavBakeStats;

// Turns world-space triangles into a tiled Detour mesh. Tiles are voxelised independently on a
// few worker threads and added to the mesh afterwards.
class NavMeshBuilder {
  public:
    // A new mesh (free with dtFreeNavMesh), or null with the reason in error.
    static dtNavMesh* build(const NavGeometry& geometry, const NavBakeSettings& settings, NavBakeStats& stats,
                            std::string& error);
};

} // namespace 平台
