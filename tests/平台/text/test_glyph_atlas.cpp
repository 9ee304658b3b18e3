/*
 * Checks that GlyphAtlas packs rasterised glyphs into one sheet, grows it when needed, reuses what
 * it holds and starts over once the largest size is full, and that Font finds its file. The tests
 * need the game font installed. They share one Font, whose render count carries on from test to
 * test, so they compare it with an earlier reading and not with a fixed number. Each test has its
 * own atlas.
 */
#include <cstdlib>
#include <set>

#include "support/Harness.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/Utf8.h"

using namespace 平台;

namespace {

// Throws because gtest's ASSERT macros work only in functions that return void. The caller borrows
// the font and must not delete it.
Font& game_font() {
    Font* f = Font::game_font();
    if (!f) throw std::runtime_error(Font::missing_font_message());
    return *f;
}

// Some characters repeat, such as 头 and 生, so tests that count glyphs must count distinct ones.
const char* kHanzi = "林野求生木头石头背包合成建筑物种植宝箱商店营火工作台饥饿生命白天夜晚春夏秋冬攻击跳跃"
                     "确认取消放置铁矿草药浆果兔子野狼骷髅头盔盔甲火把钱币药水存档菜单继续开始";

TEST(GlyphAtlas, GrowsOnDemandAndReusesGlyphs) {
    Font& font = game_font();
    GlyphAtlas atlas(64, 1024);
    std::u32string chars = Utf8::decode(kHanzi);
    ASSERT_GE(chars.size(), 60u);

    // Remember the coverage of the first glyph to check it survives the growth.
    const GlyphAtlas::Glyph first = atlas.glyph(font, chars[0], 24);
    // Without pixels here, the before and after comparison would match two empty lists.
    ASSERT_GT(first.width, 0);
    std::vector<std::uint8_t> before;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            before.push_back(
                atlas.pixels()[static_cast<std::size_t>((first.y + y) * atlas.width() + first.x + x)]);

    for (char32_t c : chars)
        atlas.glyph(font, c, 24);
    EXPECT_GT(atlas.width() * atlas.height(), 64 * 64);
    EXPECT_LE(atlas.width(), 1024);
    EXPECT_EQ(atlas.generation(), 0); // grew, never started over
    // Repeated characters share one entry, so the set gives the expected count.
    const std::size_t distinct = std::set<char32_t>(chars.begin(), chars.end()).size();
    EXPECT_EQ(atlas.glyph_count(), distinct);

    // The width is read again because growth changes the row length: the pixel at (3, 2) is at
    // index 131 in a sheet 64 wide but at 259 in one 128 wide.
    std::vector<std::uint8_t> after;
    const GlyphAtlas::Glyph& again = atlas.glyph(font, chars[0], 24);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    for (int y = 0; y < again.height; ++y)
        for (int x = 0; x < again.width; ++x)
            after.push_back(
                atlas.pixels()[static_cast<std::size_t>((again.y + y) * atlas.width() + again.x + x)]);
    EXPECT_EQ(before, after);

    // Asking again rasterises nothing; another size is another glyph.
    auto renders = font.render_count();
    auto revision = atlas.revision();
    for (char32_t c : chars)
        atlas.glyph(font, c, 24);
    EXPECT_EQ(font.render_count(), renders);
    EXPECT_EQ(atlas.revision(), revision);
    // The pixel size is part of a glyph's identity, so this adds exactly one render and one entry.
    atlas.glyph(font, chars[0], 32);
    EXPECT_EQ(font.render_count(), renders + 1);
    EXPECT_EQ(atlas.glyph_count(), distinct + 1);
}

TEST(GlyphAtlas, StartsOverWhenFullAtItsLargestAndGlyphsDoNotOverlap) {
    Font& font = game_font();
    // At 40 pixels a 128 by 128 sheet holds only about nine full glyphs, so the list overfills it.
    GlyphAtlas atlas(64, 128);
    std::u32string chars = Utf8::decode(kHanzi);
    for (char32_t c : chars)
        atlas.glyph(font, c, 40);
    EXPECT_EQ(atlas.width(), 128);
    EXPECT_EQ(atlas.height(), 128);
    EXPECT_GE(atlas.generation(), 1);
    EXPECT_LT(atlas.glyph_count(), chars.size());

    // Within one generation no two glyph rectangles overlap.
    GlyphAtlas roomy(256, 256);
    std::vector<GlyphAtlas::Glyph> placed;
    for (int i = 0; i < 20; ++i)
        placed.push_back(roomy.glyph(font, chars[static_cast<std::size_t>(i)], 20));
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            auto& a = placed[i];
            auto& b = placed[j];
            // Two rectangles are apart if one ends where the other begins, or earlier, on either
            // axis. Touching edges are allowed.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            // The first 20 characters hold 头 twice, at indexes 5 and 7, and both must have the
            // same place.
            if (chars[i] == chars[j]) {
                EXPECT_TRUE(a.x == b.x && a.y == b.y); // the same glyph, reused
                continue;
            }
            EXPECT_TRUE(apart || a.width == 0 || b.width == 0) << i << " vs " << j;
        }
}

TEST(GlyphAtlas, MissingCharactersTakeNoRoom) {
    Font& font = game_font();
    GlyphAtlas atlas(64, 128);
    const auto& g = atlas.glyph(font, U'\U0010FFFD', 24); // private use: not in the font
    EXPECT_TRUE(g.missing);
    EXPECT_EQ(g.width, 0);
    // A space is in the font, so it is not missing even though it paints nothing, and text needs
    // its advance to move on.
    const auto& space = atlas.glyph(font, U' ', 24);
    EXPECT_FALSE(space.missing);
    EXPECT_GT(space.advance, 0.0f);
}

TEST(Font, LocatesTheGameFontAndNamesThePackageWhenMissing) {
    std::string path = Font::locate_game_font();
    ASSERT_FALSE(path.empty()) << Font::missing_font_message();
    EXPECT_NE(path.find("wqy"), std::string::npos);
    EXPECT_NE(std::string(Font::missing_font_message()).find("fonts-wqy-microhei"), std::string::npos);
    EXPECT_EQ(Font::open("/nonexistent/font.ttf"), nullptr);
    // A LINYE_FONT that points nowhere is reported and the search goes on.
    Log::begin_capture();
    // The variable affects the whole process, so it is removed right after the call. The checks in
    // between are EXPECTs, which do not return early and skip that.
    setenv("LINYE_FONT", "/nonexistent/font.ttf", 1);
    EXPECT_EQ(Font::locate_game_font(), path);
    unsetenv("LINYE_FONT");
    EXPECT_TRUE(Log::contains("LINYE_FONT"));
    Log::end_capture();
}

} // namespace
