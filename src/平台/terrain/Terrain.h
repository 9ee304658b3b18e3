#pragma once
#include <memory>
#include <vector>

#include "平台/nav/NavGeometry.h"
#include "平台/physics/Collider.h"
#include "平台/render/Material.h"
#include "平台/render/MeshData.h"

namespace 平台 {

class Renderer;

// A heightfield ground. Its corner is the object's position (rotation and scale are not applied);
// size is (x width, y height range, z depth); heights are measured from the terrain's base and lie
// in [0, size.y]. Samples form a resolution × resolution grid, row by row along z. It collides
// through the same triangles it samples, draws and hands to the navigation bake.
class Terrain : public Behaviour<Terrain, Collider>, public NavGeometrySource {
  public:
    struct Colours {
        Vec4 grass{0.33f, 0.52f, 0.22f, 1.0f};
        Vec4 rock{0.47f, 0.45f, 0.42f, 1.0f};
        Vec4 sand{0.80f, 0.73f, 0.52f, 1.0f};
        // Grass turns towards this colour with height, from high_from to the top of the range (shares
        // of size.y); the same as grass by default, so the ground is one green.
        Vec4 grass_high{0.33f, 0.52f, 0.22f, 1.0f};
        float high_from = 0.3f;
        float sand_height = 1.0f; // from the base: sand below, blending into grass over one unit
        float rock_slope = 35.0f; // degrees: rock on steeper ground
        // Brightness varied per grid sample by up to this share, fixed by the sample's place, so
        // the flat-shaded ground reads as a patchwork; 0 keeps every colour exact.
        float speckle = 0.0f;
    };

    // How the drawn surface is cut up: square chunks of grid cells, each with coarser levels for
    // the distance. Neighbours at different levels meet over skirts hanging down from every inner
    // chunk edge, deep enough to close any gap between the levels; the outer edge has none.
    struct ChunkSettings {
        int cells = 32;            // grid cells along a chunk's side
        int levels = 4;            // the full grid plus coarser ones, each taking every second sample
        float lod_distance = 0.0f; // where the first coarser level starts; 0: 1.5 chunk widths
                                   // (each further level at twice the distance of the one before)
    };

    Terrain();

    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    int resolution() const { return resolution_; }
    const std::vector<float>& heights() const { return heights_; }
    // resolution × resolution samples (index z · resolution + x); bad data logs and goes flat.
    void set_heights(int resolution, std::vector<float> heights);
    float height_at(int ix, int iz) const;
    // Grid spacing along x and z.
    float cell_x() const { return size_.x / static_cast<float>(resolution_ - 1); }
    float cell_z() const { return size_.z / static_cast<float>(resolution_ - 1); }

    // Height above the terrain's base at world (x, z), over the collision triangles; clamps to the edge.
    float sample_height(float x, float z) const;
    // Upward surface normal at world (x, z).
    Vec3 sample_normal(float x, float z) const;

    // The surface in the object's local space, coloured by height and slope.
    std::shared_ptr<MeshData> build_render_mesh() const;
    // The same surface in chunks (object-local space, row by row along z), each carrying its
    // coarser levels as lods. The full level of every chunk has exactly the triangles of
    // build_render_mesh over its cells, plus the skirts.
    std::vector<std::shared_ptr<MeshData>> build_render_chunks(const ChunkSettings& settings) const;
    std::vector<std::shared_ptr<MeshData>> build_render_chunks() const;
    // One child object per chunk ("地形块 x,z", on the terrain's layer) with a renderer that casts
    // no shadow: the gentle hills shade themselves through their normals, and the shadow map is
    // kept for what stands on them. Call once, after the heights are set.
    std::vector<Renderer*> add_chunk_renderers(MaterialPtr material, const ChunkSettings& settings);
    std::vector<Renderer*> add_chunk_renderers(MaterialPtr material);
    // New grass colours (low and high ground): the chunk renderers get freshly coloured meshes, so
    // this is for rare changes (a season), not for every frame. Nothing happens when they are the
    // colours already in use. The heights, the collider and the navigation are untouched.
    void set_grass(Vec4 low, Vec4 high);
    void append_nav_geometry(NavGeometry& out) const override;

    Colours colours;

    Bounds world_bounds() const override;
    bool may_be_dynamic() const override { return false; }

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;
    void shape_pose(const Object& o, Vec3& position, Quat& rotation) const override;

  private:
    // Grid cell and position inside it for a local point, clamped to the terrain.
    void locate(float lx, float lz, int& ix, int& iz, float& fx, float& fz) const;
    Vec3 grid_normal(int ix, int iz) const;
    Vec4 vertex_colour(int ix, int iz, float h, Vec3 normal) const;

    Vec3 size_{100.0f, 20.0f, 100.0f};
    int resolution_ = 2;
    std::vector<float> heights_;
    // What add_chunk_renderers made, for set_grass to recolour.
    std::vector<Handle<Renderer>> chunk_renderers_;
    ChunkSettings chunk_settings_;
};

} // namespace 平台
