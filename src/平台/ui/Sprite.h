#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace 平台 {

// An image asset for UI elements: straight (not premultiplied) RGBA8 pixels, rows bottom-up
// as textures expect. Shared by pointer; the renderer uploads it once per `serial`.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width × height × 4
    std::uint64_t serial = 0;       // unique per created sprite (GPU cache key)

    // A sprite from pixels; a size that does not match the data gives a 1×1 white sprite and a log line.
    static std::shared_ptr<const Sprite> from_pixels(std::string name, int width, int height,
                                                     std::vector<std::uint8_t> rgba);
    // A plain sprite of one colour (components in [0, 1]).
    static std::shared_ptr<const Sprite> solid(std::string name, int width, int height, glm::vec4 color);
    // A white disc on transparent ground (knobs, round icons), antialiased at the rim.
    static std::shared_ptr<const Sprite> disc(std::string name, int diameter);
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace 平台
