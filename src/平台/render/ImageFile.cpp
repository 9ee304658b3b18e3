/*
 * Moves RGBA8 pixels between PNG data and byte vectors through stb, whose implementations are
 * compiled into this source and so must not be defined in a second one. Both loaders decode with
 * stb and hand the buffer to take, which flips the rows, copies them out and frees it. Failures
 * are logged and reported as false.
 */
#include "平台/render/ImageFile.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "平台/Log.h"

namespace 平台 {

namespace {
bool take(stbi_uc* data, int w, int h, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // Returns before touching the outputs, so a failed load leaves the caller's size and pixels as
    // they were.
    if (!data) return false;
    width = w;
    height = h;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    rgba.resize(row * static_cast<std::size_t>(h));
    // With h = 3, file row 0 goes to output row 2 and row 1 stays in the middle.
    for (int y = 0; y < h; ++y) // files run top-down
        std::memcpy(&rgba[static_cast<std::size_t>(h - 1 - y) * row],
                    data + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(data);
    return true;
}
} // namespace

bool ImageFile::load_rgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels whatever the file holds, which take relies on for its row
    // size; n receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!take(data, w, h, width, height, rgba)) {
        Log::warn("无法读取图片 " + path + "：" +
                  (stbi_failure_reason() ? stbi_failure_reason() : "未知错误"));
        return false;
    }
    return true;
}

bool ImageFile::decode_rgba(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                            std::vector<std::uint8_t>& rgba) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!take(data, w, h, width, height, rgba)) {
        Log::warn(std::string("无法解码图片：") +
                  (stbi_failure_reason() ? stbi_failure_reason() : "未知错误"));
        return false;
    }
    return true;
}

SpritePtr ImageFile::load_sprite(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!load_rgba(path, w, h, rgba)) return Sprite::solid(path, 1, 1, glm::vec4(1.0f));
    return Sprite::from_pixels(path, w, h, std::move(rgba));
}

bool ImageFile::write_png(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba) {
    // The signs are tested first because a negative size would become huge when cast. A 2×2 image
    // needs 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::error("截图数据不完整，无法写入：" + path);
        return false;
    }
    // Rows are written in the order given, so pixels from load_rgba must be flipped first.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("无法写入图片：" + path);
        return false;
    }
    return true;
}

} // namespace 平台
