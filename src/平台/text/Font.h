#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace 平台 {

// A FreeType face. The game's face is the CJK font of the Debian package fonts-wqy-microhei,
// found through LINYE_FONT, a path set in code, or fontconfig.
class Font {
  public:
    struct Bitmap {
        int width = 0, height = 0;
        int bearing_x = 0; // pen to the bitmap's left edge
        int bearing_y = 0; // baseline up to the bitmap's top edge
        float advance = 0.0f;
        std::vector<std::uint8_t> alpha; // width × height, top row first
    };
    struct Metrics {
        float ascender = 0.0f;  // baseline to the top of the line
        float descender = 0.0f; // baseline down to the bottom (positive)
        float line_height = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens a font file (face index 0); none (after one error line) when it cannot be read.
    static std::unique_ptr<Font> open(const std::string& path);
    // The game's font, opened once; none (after one error line naming the package) when missing.
    static Font* game_font();
    // Where the game's font is: LINYE_FONT, then set_game_font_path, then fontconfig; empty
    // when no WenQuanYi Micro Hei can be found. A LINYE_FONT that is no usable font (missing, not a
    // regular file, not a font, no Chinese glyphs) is one warning, and the search goes on.
    static std::string locate_game_font();
    static void set_game_font_path(std::string path);
    static const char* missing_font_message();

    const std::string& path() const { return path_; }
    bool has_glyph(char32_t c) const;
    Metrics metrics(int pixel_size);
    float advance(char32_t c, int pixel_size);
    // Rasterises one character; none when the face has no glyph for it.
    std::optional<Bitmap> render(char32_t c, int pixel_size);
    // How many glyphs were rasterised so far (the atlas's reuse is tested through this).
    std::uint64_t render_count() const { return render_count_; }

  private:
    Font() = default;
    bool set_size(int pixel_size);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int current_size_ = 0;
    std::uint64_t render_count_ = 0;
};

} // namespace 平台
