/*
 * Turns a seed and settings into a square grid of terrain heights. The constructor repairs
 * unusable settings and derives the noise offsets once; after that the const methods only read
 * them. apply places the terrain and passes on the grid from heights, which calls height for each
 * grid point, so the same position has to serve both the sampling and the placement.
 */
#include "平台/terrain/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

#include "平台/Log.h"
#include "平台/terrain/Terrain.h"

#define STB_PERLIN_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_perlin.h>
#pragma GCC diagnostic pop

namespace 平台 {

namespace {
// Advances s in place, so successive calls on one state yield a sequence.
std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1) and cannot
// round up to 1.
float unit(std::uint64_t& s) {
    return static_cast<float>(splitmix(s) >> 40) / static_cast<float>(1ull << 24);
}
} // namespace

TerrainGenerator::TerrainGenerator(std::uint32_t seed) : TerrainGenerator(seed, Settings{}) {}

TerrainGenerator::TerrainGenerator(std::uint32_t seed, Settings settings) : seed_(seed), settings_(settings) {
    // The lower bound of 2 keeps n - 1 in heights() from being zero.
    if (settings_.resolution < 2 || settings_.resolution > 4097) {
        Log::warn("地形分辨率无效：" + std::to_string(settings_.resolution) + "，改用 129");
        settings_.resolution = 129;
    }
    settings_.octaves = std::clamp(settings_.octaves, 1, 12);
    // The negated comparison also catches NaN, which x <= 0 would let through.
    if (!(settings_.size.x > 0.0f) || !(settings_.size.z > 0.0f)) {
        Log::warn("地形尺寸无效，改用默认尺寸");
        settings_.size = Settings{}.size;
    }
    settings_.size.y = std::max(settings_.size.y, 0.0f);
    // stb's seed picks one of 256 permutations; far offsets into the noise make every seed its own.
    std::uint64_t s = seed;
    // The order of these draws is part of what a seed means: swapping them changes the terrain of
    // existing seeds.
    offset_x_ = unit(s) * 4096.0f;
    offset_z_ = unit(s) * 4096.0f;
    offset_y_ = unit(s) * 64.0f;
}

float TerrainGenerator::height(float x, float z) const {
    const Settings& st = settings_;
    float freq = st.frequency, amp = 1.0f, sum = 0.0f, norm = 0.0f;
    for (int i = 0; i < st.octaves; ++i) {
        // Each octave samples another y slice with another seed, so the octaves do not repeat one
        // pattern at different scales.
        float n = stb_perlin_noise3_seed(x * freq + offset_x_, offset_y_ + 17.0f * static_cast<float>(i),
                                         z * freq + offset_z_, 0, 0, 0, static_cast<int>((seed_ + i) & 0xFF));
        sum += n * amp;
        norm += amp;
        amp *= st.gain;
        freq *= st.lacunarity;
    }
    // Perlin values rarely leave ±0.7: stretch them over the height range.
    float v = std::clamp(0.5f + 0.5f * (sum / norm) / 0.7f, 0.0f, 1.0f);
    float h = v * st.size.y;
    float flat = std::clamp(st.flat_height, 0.0f, 1.0f) * st.size.y;
    float d = std::sqrt(x * x + z * z);
    // Without a blend distance this is a hard step, which avoids dividing by zero. With the
    // defaults, d = 18 gives (18 - 14) / 16 = 0.25.
    float t = st.flat_blend > 0.0f ? std::clamp((d - st.flat_radius) / st.flat_blend, 0.0f, 1.0f)
                                   : (d > st.flat_radius ? 1.0f : 0.0f);
    // Smoothstep flattens the slope at both ends, so no crease shows where the blend begins or
    // stops; 0.25 becomes 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return flat + (h - flat) * t;
}

std::vector<float> TerrainGenerator::heights() const {
    const Settings& st = settings_;
    const int n = st.resolution;
    // n points span n - 1 gaps: 256 units over 129 points is a step of 2, and the last point lies
    // on the far edge.
    const float dx = st.size.x / static_cast<float>(n - 1), dz = st.size.z / static_cast<float>(n - 1);
    std::vector<float> out(static_cast<std::size_t>(n) * n);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            out[static_cast<std::size_t>(iz) * n + ix] = height(st.position.x + static_cast<float>(ix) * dx,
                                                                st.position.z + static_cast<float>(iz) * dz);
    return out;
}

void TerrainGenerator::apply(Terrain& terrain) const {
    terrain.object().set_position(settings_.position);
    terrain.set_size(settings_.size);
    terrain.set_heights(settings_.resolution, heights());
}

} // namespace 平台
