#pragma once
#include <cstdint>
#include <vector>

#include "平台/Object.h"

namespace 平台 {

class Terrain;

// Rolling hills from seeded fractal Perlin noise, levelled into a flat area around the world
// origin. The same seed and settings always give the same heights.
class TerrainGenerator {
  public:
    struct Settings {
        Vec3 position{-128.0f, 0.0f, -128.0f}; // world corner of the terrain
        Vec3 size{256.0f, 24.0f, 256.0f};
        int resolution = 129;
        float frequency = 1.0f / 64.0f; // of the first octave, per world unit
        int octaves = 5;
        float lacunarity = 2.0f;
        float gain = 0.5f;
        float flat_radius = 14.0f; // fully flat within this distance of the origin (x, z)
        float flat_blend = 16.0f;  // then blending into the hills over this distance
        float flat_height = 0.25f; // height of the flat area, as a fraction of size.y
    };

    explicit TerrainGenerator(std::uint32_t seed);
    TerrainGenerator(std::uint32_t seed, Settings settings);

    const Settings& settings() const { return settings_; }
    std::uint32_t seed() const { return seed_; }
    // Height above the base at world (x, z), before sampling into the grid.
    float height(float x, float z) const;
    // The grid, resolution × resolution, row by row along z.
    std::vector<float> heights() const;
    // Places the terrain's object at the corner and gives it the size and heights.
    void apply(Terrain& terrain) const;

  private:
    std::uint32_t seed_;
    Settings settings_;
    float offset_x_ = 0.0f, offset_z_ = 0.0f, offset_y_ = 0.0f;
};

} // namespace 平台
