/*
 * Exercises the glyph atlas with the game's real font, then the choice of the font file itself.
 * The atlas tests request characters through glyph() and watch the effect in the atlas size, its
 * pixels, its glyph_count, revision and generation, and the font's render_count. The font tests
 * point LINYE_FONT at unusable paths and expect one logged warning and the built-in font, first by
 * calling locate_game_font directly and then by starting the whole game. The variable belongs to
 * the whole process, so each direct call is followed at once by unsetenv.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/Executable.h"
#include "support/Harness.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/Utf8.h"

using namespace 平台;

namespace {

// Throws when no font is found, so the test fails with the message about the missing font instead
// of dereferencing null. The tests get the font by reference, so its render_count is compared with
// an earlier reading, not with a fixed number.
Font& game_font() {
    Font* f = Font::game_font();
    if (!f) throw std::runtime_error(Font::missing_font_message());
    return *f;
}

// Some characters repeat, such as 头 in 木头 and 石头, so the number of distinct glyphs is smaller than
// the length of the string.
const char* kHanzi = "林野求生木头石头背包合成建筑物种植宝箱商店营火工作台饥饿生命白天夜晚春夏秋冬攻击跳跃"
                     "确认取消放置铁矿草药浆果兔子野狼骷髅头盔盔甲火把钱币药水存档菜单继续开始";

TEST(GlyphAtlas, GrowsOnDemandAndReusesGlyphs) {
    Font& font = game_font();
    // Starts at 64 by 64 and may grow to 1024 a side.
    GlyphAtlas atlas(64, 1024);
    std::u32string chars = Utf8::decode(kHanzi);
    ASSERT_GE(chars.size(), 60u);

    // Remember the coverage of the first glyph to check it survives the growth.
    const GlyphAtlas::Glyph first = atlas.glyph(font, chars[0], 24);
    ASSERT_GT(first.width, 0);
    // Pixels are stored row by row, one coverage byte each, so the index depends on the atlas
    // width at the time of reading.
    std::vector<std::uint8_t> before;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            before.push_back(
                atlas.pixels()[static_cast<std::size_t>((first.y + y) * atlas.width() + first.x + x)]);

    for (char32_t c : chars)
        atlas.glyph(font, c, 24);
    // Over 60 characters at size 24 need very roughly 60 * 24 * 24 = 34560 pixels, against 4096 at
    // the start, so growth is unavoidable.
    EXPECT_GT(atlas.width() * atlas.height(), 64 * 64);
    EXPECT_LE(atlas.width(), 1024);
    EXPECT_EQ(atlas.generation(), 0); // grew, never started over
    const std::size_t distinct = std::set<char32_t>(chars.begin(), chars.end()).size();
    EXPECT_EQ(atlas.glyph_count(), distinct);

    // The same rectangle is read again with the present width. Growth must keep both the glyph's
    // position and its pixels, or placements handed out earlier would point at the wrong place.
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
    // Taken before the repeat requests: looking up glyphs that are already placed must neither
    // render nor advance the revision.
    auto revision = atlas.revision();
    for (char32_t c : chars)
        atlas.glyph(font, c, 24);
    EXPECT_EQ(font.render_count(), renders);
    EXPECT_EQ(atlas.revision(), revision);
    atlas.glyph(font, chars[0], 32);
    EXPECT_EQ(font.render_count(), renders + 1);
    EXPECT_EQ(atlas.glyph_count(), distinct + 1);
}

TEST(GlyphAtlas, StartsOverWhenFullAtItsLargestAndGlyphsDoNotOverlap) {
    Font& font = game_font();
    // The limit of 128 by 128 is 16384 pixels, room for only about ten glyphs at size 40, so the
    // atlas has to start over along the way.
    GlyphAtlas atlas(64, 128);
    std::u32string chars = Utf8::decode(kHanzi);
    for (char32_t c : chars)
        atlas.glyph(font, c, 40);
    EXPECT_EQ(atlas.width(), 128);
    EXPECT_EQ(atlas.height(), 128);
    EXPECT_GE(atlas.generation(), 1);
    // The count covers only glyphs placed since the last restart, so it falls short of the number
    // requested.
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
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching counts as apart: x 0 with width 10 next to x 10 passes.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            // This does happen in the first 20 characters: indexes 5 and 7 are both 头, and both
            // must give the same position.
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
    // A space is a glyph the font has, unlike the character above, and it must still move the pen
    // forward.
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
}

// A LINYE_FONT that is no usable font, of whatever kind, is one warning and the game's own font;
// /etc/passwd once ended the game.
TEST(Font, ABadLinyeFontWarnsAndTheBuiltInFontIsUsed) {
    const std::string builtin = Font::locate_game_font();
    ASSERT_FALSE(builtin.empty()) << Font::missing_font_message();
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/字体测试-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/空.ttf").flush();
    std::ofstream(dir + "/半个.ttf", std::ios::binary) << "\x00\x01\x00\x00\x00\x10";
    // Opening a pipe for reading normally blocks until a writer appears, so the check has to turn
    // it down by file type, without reading it.
    ASSERT_EQ(::mkfifo((dir + "/管道.ttf").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* why;
    };
    // Each path is paired with the reason the warning must give: the file is absent, is not a
    // regular file, or cannot be read as a font.
    std::vector<Case> cases = {
        {"/nonexistent/font.ttf", "文件不存在"},
        {"/etc/passwd", "不是能读取的字体文件"},
        {dir, "不是普通文件"},
        {"/dev/zero", "不是普通文件"},
        {dir + "/管道.ttf", "不是普通文件"},
        {dir + "/空.ttf", "不是能读取的字体文件"},
        {dir + "/半个.ttf", "不是能读取的字体文件"},
    };
    // A font without the game's Chinese glyphs would draw every text as boxes (when one is installed).
    for (const char* latin : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(latin)) cases.push_back({latin, "字体里没有中文字形"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Log::begin_capture();
        setenv("LINYE_FONT", c.path.c_str(), 1);
        const std::string found = Font::locate_game_font();
        unsetenv("LINYE_FONT");
        EXPECT_EQ(found, builtin);
        // Exactly one captured line may mention the variable, so a bad path is not reported twice.
        EXPECT_EQ(Log::count("LINYE_FONT"), 1);
        EXPECT_TRUE(Log::contains(c.why));
        EXPECT_TRUE(Log::contains("改用内置字体"));
        Log::end_capture();
        EXPECT_NE(Font::open(found), nullptr);
    }
    // The built-in font itself named through LINYE_FONT is taken without a word.
    Log::begin_capture();
    setenv("LINYE_FONT", builtin.c_str(), 1);
    EXPECT_EQ(Font::locate_game_font(), builtin);
    unsetenv("LINYE_FONT");
    EXPECT_FALSE(Log::contains("LINYE_FONT"));
    Log::end_capture();
    std::filesystem::remove_all(dir);
}

// The window opens with the built-in font when LINYE_FONT names no font (/etc/passwd once exited 1).
TEST(Font, TheWindowedGameStartsWithTheBuiltInFontUnderABadLinyeFont) {
    // Needs both the built game and xvfb-run, which supplies a virtual display; without either one
    // the test is skipped, not failed.
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY not set";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    for (const std::string bad : {"/etc/passwd", "/tmp", "/dev/zero"}) {
        SCOPED_TRACE(bad);
        测试::TempDir save;
        // The script quits after three frames, so exit status 0 shows that the window opened and
        // the game ended normally.
        const auto r = 测试::run_game({.args = "--mute --window 320x240",
                                       .save_dir = save.path(),
                                       .script = "frames 3\nquit\n",
                                       .env = "LINYE_FONT=" + 测试::quote(bad),
                                       .wrapper = "xvfb-run -a -s '-screen 0 320x240x24'",
                                       .stderr_only = true});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("改用内置字体"), std::string::npos) << r.output;
    }
}

} // namespace
