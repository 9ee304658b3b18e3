/*
 * Finds the game's Chinese font, opens it with FreeType, and measures and rasterises its
 * characters. The static half tries a series of candidate paths, testing each by really opening
 * the file, and game_font() keeps the one shared result. The instance half works on a single face
 * whose pixel size is shared state, so whatever measures or renders goes through set_size() first.
 * Metrics and advances are cached per size, while bitmaps are rendered anew on each call.
 */
#include "平台/text/Font.h"

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#ifndef LINYE_WEB
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include "平台/Log.h"
#include "平台/Platform.h"
#include "平台/script/StrictParse.h"

namespace 平台 {

// Both caches live as long as the face and are never trimmed. Metrics are keyed by pixel size,
// advances by size and character together.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unordered_map<int, Metrics> metrics;
    std::unordered_map<std::uint64_t, float> advances;
};

namespace {
// A function-local static is built on first use, so a path can be set even while other globals are
// still initialising.
std::string& configured_path() {
    static std::string p;
    return p;
}

// Whether path holds a face this game can draw its texts with; why not in why. A directory, a FIFO
// or a device is never opened (a FIFO would block), and a file FreeType reads must still carry the
// game's Chinese glyphs: a Latin font would draw every text as empty boxes.
bool usable_font(const std::string& path, std::string& why) {
    std::error_code ec;
    if (path.empty()) {
        why = "路径为空";
        return false;
    }
    // With the error_code overload a path that cannot be examined gives a status instead of an
    // exception. Links are followed, so a link to a font file passes.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        why = "文件不存在";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "不是普通文件";
        return false;
    }
    // The check uses a library of its own and closes it again, so testing a candidate leaves
    // nothing behind.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        why = "FreeType 初始化失败";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        why = "不是能读取的字体文件";
    } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || FT_Get_Char_Index(face, U'林') == 0 ||
               FT_Get_Char_Index(face, U'野') == 0) {
        why = "字体里没有中文字形";
    } else {
        // An empty reason is the success result returned below, so each failing branch has to set
        // one.
        why.clear();
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return why.empty();
}

bool readable(const std::string& p) {
    std::string why;
    return usable_font(p, why);
}

#ifdef LINYE_WEB
// A page has no fontconfig: the font is packed into its data, where the fallback below looks.
std::string fontconfig_lookup() {
    return {};
}
#else
// An empty result means no match; usable_font() rejects it like any other empty path.
std::string fontconfig_lookup() {
    if (!FcInit()) return {};
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        // fontconfig always answers with something; only accept the family we asked for.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The strings belong to match, so they are copied before it is destroyed.
            std::string fam = reinterpret_cast<const char*>(family);
            if (fam.find("WenQuanYi") != std::string::npos || fam.find("文泉") != std::string::npos)
                found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
#endif
} // namespace

// The face is released before its library. The null checks cover a Font that open() abandoned
// halfway.
Font::~Font() {
    if (impl_) {
        if (impl_->face) FT_Done_Face(impl_->face);
        if (impl_->library) FT_Done_FreeType(impl_->library);
    }
}

const char* Font::missing_font_message() {
    return "找不到中文字体 WenQuanYi Micro Hei：请安装 Debian 软件包 fonts-wqy-microhei"
           "（sudo apt-get install fonts-wqy-microhei），或用环境变量 LINYE_FONT 指向一个字体文件";
}

void Font::set_game_font_path(std::string path) {
    configured_path() = std::move(path);
}

std::string Font::locate_game_font() {
    // A variable set to an empty string counts as unset and gives no warning.
    if (const char* env = std::getenv("LINYE_FONT"); env && *env) {
        std::string why;
        if (usable_font(env, why)) return env;
        Log::warn("LINYE_FONT 指向的字体不能用（" + why + "）：" + clip_text(env) + "，改用内置字体");
    }
    if (readable(configured_path())) return configured_path();
    std::string fc = fontconfig_lookup();
    if (readable(fc)) return fc;
    const char* fallback =
        kWebBuild ? "/fonts/wqy-microhei.ttc" : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (readable(fallback)) return fallback;
    return {};
}

std::unique_ptr<Font> Font::open(const std::string& path) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    f->path_ = path;
    if (FT_Init_FreeType(&f->impl_->library) != 0) {
        Log::error("FreeType 初始化失败");
        return nullptr;
    }
    if (FT_New_Face(f->impl_->library, path.c_str(), 0, &f->impl_->face) != 0) {
        Log::error("无法读取字体文件：" + path);
        return nullptr;
    }
    FT_Select_Charmap(f->impl_->face, FT_ENCODING_UNICODE);
    return f;
}

Font* Font::game_font() {
    static std::unique_ptr<Font> font;
    // Remembers a failed search too, so the error is logged once. A path set after the first call
    // therefore has no effect here.
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string path = locate_game_font();
        if (path.empty())
            Log::error(missing_font_message());
        else
            font = open(path);
    }
    return font.get();
}

// Sizes below 1 become 1. On failure current_size_ keeps its old value, so the next call tries
// again.
bool Font::set_size(int pixel_size) {
    if (pixel_size < 1) pixel_size = 1;
    if (pixel_size == current_size_) return true;
    if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
    current_size_ = pixel_size;
    return true;
}

bool Font::has_glyph(char32_t c) const {
    return FT_Get_Char_Index(impl_->face, c) != 0;
}

Font::Metrics Font::metrics(int pixel_size) {
    auto it = impl_->metrics.find(pixel_size);
    if (it != impl_->metrics.end()) return it->second;
    Metrics m;
    if (set_size(pixel_size)) {
        // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: 1216
        // becomes 19 and -256 becomes 4. A line height of 22 would then be raised to 23, so that
        // lines do not overlap.
        const auto& sm = impl_->face->size->metrics;
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(-sm.descender) / 64.0f;
        m.line_height = static_cast<float>(sm.height) / 64.0f;
        if (m.line_height < m.ascender + m.descender) m.line_height = m.ascender + m.descender;
    }
    impl_->metrics.emplace(pixel_size, m);
    return m;
}

float Font::advance(char32_t c, int pixel_size) {
    // Size in the upper 32 bits, character in the lower, so the same character at 24 and 32 pixels
    // gets two entries.
    std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | c;
    auto it = impl_->advances.find(key);
    if (it != impl_->advances.end()) return it->second;
    float adv = 0.0f;
    // A character the face lacks has index 0, and its advance is that of the face's missing-glyph
    // shape; render() returns nothing instead.
    FT_UInt index = FT_Get_Char_Index(impl_->face, c);
    if (set_size(pixel_size) && FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) == 0)
        adv = static_cast<float>(impl_->face->glyph->advance.x) / 64.0f;
    impl_->advances.emplace(key, adv);
    return adv;
}

std::optional<Font::Bitmap> Font::render(char32_t c, int pixel_size) {
    FT_UInt index = FT_Get_Char_Index(impl_->face, c);
    if (index == 0 || !set_size(pixel_size)) return std::nullopt;
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_RENDER) != 0) return std::nullopt;
    ++render_count_;
    // The slot is reused by the next glyph load, so everything needed is copied out of it.
    FT_GlyphSlot g = impl_->face->glyph;
    Bitmap b;
    b.width = static_cast<int>(g->bitmap.width);
    b.height = static_cast<int>(g->bitmap.rows);
    b.bearing_x = g->bitmap_left;
    b.bearing_y = g->bitmap_top;
    b.advance = static_cast<float>(g->advance.x) / 64.0f;
    // A space has no pixels but still returns a bitmap, empty and with its advance.
    b.alpha.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width, so the copy drops the
        // padding. Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10
        // reads byte 1, bit 5, and becomes 0 or 255.
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < b.width; ++x)
            b.alpha[static_cast<std::size_t>(y * b.width + x)] =
                g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                           : row[x];
    }
    return b;
}

} // namespace 平台
