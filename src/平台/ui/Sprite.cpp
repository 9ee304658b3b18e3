/*
 * Builds shared read-only RGBA images from given pixels, one colour or a computed disc. The last
 * two fill a buffer and hand it to from_pixels, which checks its size and stamps each sprite with
 * a fresh serial.
 */
#include "平台/ui/Sprite.h"

#include <atomic>
#include <cmath>

#include "平台/Log.h"

namespace 平台 {

namespace {
std::uint64_t next_serial() {
    // Atomic, so sprites made on different threads still get different numbers; counting starts at
    // 1, leaving 0 to a default-made Sprite.
    static std::atomic<std::uint64_t> n{1};
    return n++;
}
std::uint8_t to_byte(float f) {
    return static_cast<std::uint8_t>(std::lround((f < 0 ? 0 : (f > 1 ? 1 : f)) * 255.0f));
}
} // namespace

std::shared_ptr<const Sprite> Sprite::from_pixels(std::string name, int width, int height,
                                                  std::vector<std::uint8_t> rgba) {
    auto s = std::make_shared<Sprite>();
    s->serial = next_serial();
    // Widening before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::warn("图片数据大小不符，改用白色：" + name);
        width = height = 1;
        rgba = {255, 255, 255, 255};
    }
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    s->rgba = std::move(rgba);
    return s;
}

std::shared_ptr<const Sprite> Sprite::solid(std::string name, int width, int height, glm::vec4 c) {
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = to_byte(c.r);
        px[i + 1] = to_byte(c.g);
        px[i + 2] = to_byte(c.b);
        px[i + 3] = to_byte(c.a);
    }
    return from_pixels(std::move(name), width, height, std::move(px));
}

std::shared_ptr<const Sprite> Sprite::disc(std::string name, int d) {
    if (d <= 0) d = 1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(d) * d * 4, 255);
    float r = d * 0.5f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Colour stays white and only alpha varies. For d = 4 the corner pixel's centre lies
            // 2.12 from the middle, so 2 - 2.12 + 0.5 = 0.38 gives alpha 97.
            px[(static_cast<std::size_t>(y) * d + x) * 4 + 3] = to_byte(r - dist + 0.5f);
        }
    return from_pixels(std::move(name), d, d, std::move(px));
}

} // namespace 平台
