#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "平台/Engine.h"
#include "平台/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace 平台 {

class NavAgent;

// How the walkable surface is voxelised and which agent it is shaped for. The mesh is eroded by
// agent_radius, so every agent walks on the same mesh whatever its own radius.
struct NavBakeSettings {
    float cell_size = 0.3f;   // horizontal voxel size (m)
    float cell_height = 0.2f; // vertical voxel size (m)
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float agent_climb = 0.6f;      // highest ledge still walked over (m)
    float max_slope = 45.0f;       // degrees
    int tile_size = 96;            // cells per tile edge; tiles are baked in parallel
    int threads = 0;               // 0: one per hardware thread (at most 8)
    float max_edge_length = 12.0f; // m
    float max_simplification_error = 1.3f;
    float min_region_area = 8.0f;         // in cells, square root (islands smaller than this² cells go)
    float merge_region_area = 20.0f;      // in cells, square root
    float detail_sample_distance = 6.0f;  // in cells
    float detail_sample_max_error = 1.0f; // in vertical cells
    int max_agents = 256;
    float join_reach = 5.0f; // an agent joins the mesh only if a point lies this close
};

struct NavBakeStats {
    int tiles = 0; // tiles holding polygons
    int polygons = 0;
    int triangles_in = 0;
    double seconds = 0.0;
};

// The navigation mesh of the current scene and the crowd of agents walking it.
//
// The mesh is baked on request: call bake() once the scene's static ground exists (the game does
// it when its game scene has loaded). bake() gathers the triangles of every active, enabled
// component implementing NavGeometrySource. Agents enabled before the bake wait and join when it
// ends; agents still waiting at the next navigation step with no mesh give up with their warning.
// A scene switch drops the mesh: the new scene bakes its own.
class Navigation : public Module {
  public:
    // The engine's navigation module, created and added on first use.
    static Navigation& get();

    Navigation();
    ~Navigation() override;

    NavBakeSettings& settings() { return settings_; }
    const NavBakeSettings& settings() const { return settings_; }

    // Bakes from the scene's geometry sources. False (with a log line) when there is nothing to
    // walk on; the old mesh is dropped either way. Agents rejoin the new mesh and re-request
    // their destinations.
    bool bake();
    // Bakes from the given world-space triangles (benchmarks, tools).
    bool bake(const NavGeometry& geometry);
    void clear();
    bool baked() const { return mesh_ != nullptr; }
    const NavBakeStats& last_bake() const { return stats_; }

    // The point of the mesh nearest to pos within radius (a sphere), or none.
    std::optional<Vec3> nearest_point(Vec3 pos, float radius) const;

    // An enabled agent that has stood off the mesh this long (navigation time, while a mesh
    // exists) counts as stranded.
    static constexpr float kStrandedSeconds = 5.0f;
    // Agents stranded right now.
    int stranded_now() const;
    // Times an agent became stranded since the module was made (each stay off the mesh once).
    long long stranded_total() const { return stranded_total_; }

    void step_navigation(float dt) override;
    void scene_unloaded() override;
    void shutdown() override;

  private:
    friend class NavAgent;
    void attach(NavAgent* agent);
    void detach(NavAgent* agent);
    // Puts the agent on the mesh at the nearest point to where its object stands.
    void join(NavAgent* agent);
    void leave(NavAgent* agent);
    void request(NavAgent* agent);
    void forget_target(NavAgent* agent);
    void update_params(NavAgent* agent);
    void halt(NavAgent* agent);
    bool pending(const NavAgent* agent) const;
    float remaining(const NavAgent* agent) const;
    Vec3 velocity(const NavAgent* agent) const;
    void drop_mesh();
    void build_crowd();

    NavBakeSettings settings_;
    NavBakeStats stats_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Handle<NavAgent>> agents_; // enabled agents, joined or waiting
    long long stranded_total_ = 0;
};

} // namespace 平台
