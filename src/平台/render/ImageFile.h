#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "平台/ui/Sprite.h"

namespace 平台 {

// PNG files in and out (stb_image, stb_image_write).
class ImageFile {
  public:
    // RGBA8 with rows bottom-up (as textures and sprites expect); false after a log line when the
    // file is missing or damaged.
    static bool load_rgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
    // Decodes PNG bytes in memory the same way.
    static bool decode_rgba(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                            std::vector<std::uint8_t>& rgba);
    // A sprite from a PNG file; a missing or damaged file gives a 1×1 white sprite (after a log line).
    static SpritePtr load_sprite(const std::string& path);
    // rgba rows top first; false after a log line.
    static bool write_png(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba);
};

} // namespace 平台
