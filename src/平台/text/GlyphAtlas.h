#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace 平台 {

class Font;

// One-channel coverage atlas filled on demand: a glyph is rasterised the first time a text needs
// it at a size, and reused after. The atlas doubles when full (up to max_size square); when even
// that is full it starts over empty (generation goes up and every glyph is rasterised again).
class GlyphAtlas {
  public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0; // in atlas pixels, top-left origin
        int bearing_x = 0, bearing_y = 0;
        float advance = 0.0f;
        bool missing = false; // the font has no such character
    };

    explicit GlyphAtlas(int initial_size = 512, int max_size = 4096);

    // The glyph of c at pixel_size, rasterised now if new.
    const Glyph& glyph(Font& font, char32_t c, int pixel_size);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::size_t glyph_count() const { return glyphs_.size(); }
    int generation() const { return generation_; }
    // Raised by every change of the pixels; the GPU copy re-uploads when it lags.
    std::uint64_t revision() const { return revision_; }
    glm::vec2 uv(int x, int y) const {
        return glm::vec2(static_cast<float>(x) / static_cast<float>(width_),
                         static_cast<float>(y) / static_cast<float>(height_));
    }
    void clear();

  private:
    bool place(int w, int h, int& x, int& y);
    void grow();

    int width_, height_, max_size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    // Shelf packing: rows of glyphs, each as tall as its tallest.
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    int generation_ = 0;
    std::uint64_t revision_ = 1;
    static constexpr int kPad = 1;
};

} // namespace 平台
