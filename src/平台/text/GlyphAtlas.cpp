/*
 * Packs glyph bitmaps into one shared pixel buffer and remembers where each one lies. glyph
 * answers from the map when it can; otherwise it renders through Font, asks place for room, grows
 * or clears the atlas until that is settled, and copies the rows in. revision_ tells users that
 * the pixels changed, generation_ that stored places are no longer valid.
 */
#include "平台/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "平台/text/Font.h"

namespace 平台 {

GlyphAtlas::GlyphAtlas(int initial_size, int max_size)
    : width_(std::max(initial_size, 16)), height_(std::max(initial_size, 16)),
      max_size_(std::max(max_size, std::max(initial_size, 16))) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

// References returned by glyph() dangle after this, and coordinates copied from them point at
// erased pixels; the raised generation is how holders notice.
void GlyphAtlas::clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
    ++generation_;
    ++revision_;
}

// Reserves kPad empty pixels to the right of and below each glyph. x and y are written only on
// success. In a 64 wide atlas a glyph 20 wide fits at shelf_x_ 43 (43 + 21 = 64), but at 44 it
// starts the next shelf.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + kPad > width_ || h + kPad > height_) return false;
    if (shelf_x_ + w + kPad > width_) { // next shelf
        shelf_y_ += shelf_h_;
        shelf_x_ = 0;
        shelf_h_ = 0;
    }
    if (shelf_y_ + h + kPad > height_) return false;
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += w + kPad;
    shelf_h_ = std::max(shelf_h_, h + kPad);
    return true;
}

void GlyphAtlas::grow() {
    // Glyphs keep their pixel places (the rows are copied over); the current shelf simply runs on.
    int nw = width_, nh = height_;
    // Height doubles first, then width: 512×512, 512×1024, 1024×1024.
    if (height_ > width_)
        nw = width_ * 2;
    else
        nh = height_ * 2;
    std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh), 0);
    // Copied row by row because a wider atlas changes where each row starts.
    for (int row = 0; row < height_; ++row)
        std::memcpy(&next[static_cast<std::size_t>(row) * static_cast<std::size_t>(nw)],
                    &pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)],
                    static_cast<std::size_t>(width_));
    pixels_.swap(next);
    width_ = nw;
    height_ = nh;
    // generation_ stays, since the pixel places still hold; normalised UVs do change with the
    // size.
    ++revision_;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(Font& font, char32_t c, int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, 512);
    std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | c;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    auto bmp = font.render(c, pixel_size);
    // Missing characters are cached as well, with no area but with an advance, so text keeps a gap
    // for them.
    if (!bmp) {
        g.missing = true;
        g.advance = font.advance(c, pixel_size);
        return glyphs_.emplace(key, g).first->second;
    }
    g.width = bmp->width;
    g.height = bmp->height;
    g.bearing_x = bmp->bearing_x;
    g.bearing_y = bmp->bearing_y;
    g.advance = bmp->advance;
    // Glyphs without pixels, such as spaces, take no room in the atlas.
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        while (!place(g.width, g.height, x, y)) {
            if (width_ >= max_size_ && height_ >= max_size_) {
                clear(); // callers holding glyphs of the old generation re-request them
                if (!place(g.width, g.height, x, y)) {
                    g.width = g.height = 0; // larger than the whole atlas: draw nothing
                    break;
                }
                break;
            }
            grow();
        }
        // For a glyph that fits nowhere, x and y are still 0 and the zero height makes the loop
        // copy nothing.
        g.x = x;
        g.y = y;
        for (int row = 0; row < g.height; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)],
                        &bmp->alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width)],
                        static_cast<std::size_t>(g.width));
        ++revision_;
    }
    return glyphs_.emplace(key, g).first->second;
}

} // namespace 平台
