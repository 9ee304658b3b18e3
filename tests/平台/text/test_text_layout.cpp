#include <algorithm>
#include <map>

#include "support/Harness.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/TextLayout.h"
#include "平台/text/Utf8.h"

using namespace 平台;
using HAlign = TextLayout::HAlign;
using VAlign = TextLayout::VAlign;

namespace {

// gtest builds a new fixture object for each test, so each starts with an empty atlas, while the
// font is shared and only borrowed.
class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = Font::game_font();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use font
        // without checking it.
        ASSERT_NE(font, nullptr) << Font::missing_font_message();
    }
    TextLayout::Result lay(std::vector<TextRun> runs, glm::vec2 box, TextLayout::Style style = {}) {
        return TextLayout::layout(*font, atlas, runs, box, style);
    }
    // The characters of each line, in order.
    static std::vector<std::u32string> lines(const TextLayout::Result& r) {
        // Sized from line_count and not from the quads, so a blank line appears as an empty
        // string. Characters that draw nothing, such as spaces, do not show up here.
        std::vector<std::u32string> out(static_cast<std::size_t>(r.line_count));
        for (auto& q : r.quads)
            out[static_cast<std::size_t>(q.line)] += q.character;
        return out;
    }
    Font* font = nullptr;
    GlyphAtlas atlas{256, 2048};
};

TEST_F(TextLayoutTest, RunColoursFollowTheirCharacters) {
    const glm::vec4 red(1, 0, 0, 1), white(1, 1, 1, 0.5f), gold(1, 0.8f, 0, 1);
    auto r = lay({{"获得", white}, {"木头", red}, {" x3", gold}}, {800, 100});
    ASSERT_EQ(r.quads.size(), 6u); // the space draws nothing
    // Keyed by character, which works only because the six drawn characters all differ.
    std::map<char32_t, glm::vec4> colour;
    for (auto& q : r.quads)
        colour[q.character] = q.color;
    EXPECT_EQ(colour[U'获'], white);
    EXPECT_EQ(colour[U'得'], white);
    EXPECT_EQ(colour[U'木'], red);
    EXPECT_EQ(colour[U'头'], red);
    EXPECT_EQ(colour[U'x'], gold);
    EXPECT_EQ(colour[U'3'], gold);
    // Left to right along one baseline.
    for (std::size_t i = 1; i < r.quads.size(); ++i)
        EXPECT_GT(r.quads[i].min.x, r.quads[i - 1].min.x);
    EXPECT_EQ(r.line_count, 1);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenAnyTwoCharactersLatinAtSpaces) {
    TextLayout::Style s;
    s.pixel_size = 20;
    // At 3.5 advances per line, the eight characters split into 3, 3 and 2.
    float cjk = font->advance(U'林', 20);
    // Room for three ideographs and a bit.
    auto r = lay({{"林野求生木头石头", {1, 1, 1, 1}}}, {cjk * 3.5f, 500}, s);
    auto l = lines(r);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], U"林野求");
    EXPECT_EQ(l[1], U"生木头");
    EXPECT_EQ(l[2], U"石头");
    // One pixel of slack allows for rounding and for ink that reaches past its advance.
    for (auto& q : r.quads)
        EXPECT_LE(q.max.x, cjk * 3.5f + 1.0f);

    // Measures the first word with its space. One and a half times that is too narrow for two of
    // the words, so each gets its own line.
    float word = 0;
    for (char32_t c : std::u32string(U"alpha "))
        word += font->advance(c, 20);
    auto w = lay({{"alpha beta gamma", {1, 1, 1, 1}}}, {word * 1.5f, 500}, s);
    auto wl = lines(w);
    ASSERT_EQ(wl.size(), 3u);
    EXPECT_EQ(wl[0], U"alpha");
    EXPECT_EQ(wl[1], U"beta");
    EXPECT_EQ(wl[2], U"gamma");
    // A word longer than the line is cut inside.
    auto longw = lay({{"abcdefghijklmnop", {1, 1, 1, 1}}}, {word, 500}, s);
    // Sixteen letters cannot fit in the width of five letters and a space, and there is no space
    // to break at.
    EXPECT_GT(longw.line_count, 1);
    // Mixed: Latin word then CJK may break at the boundary.
    auto mixed = lay({{"HP生命值", {1, 1, 1, 1}}},
                     {font->advance(U'H', 20) + font->advance(U'P', 20) + cjk * 1.2f, 500}, s);
    // The width holds HP and 1.2 ideographs, so 生 stays on the first line and 命 moves down. No
    // break is forced between HP and 生.
    auto ml = lines(mixed);
    ASSERT_GE(ml.size(), 2u);
    EXPECT_EQ(ml[0], U"HP生");
    // Without wrapping everything stays on one line.
    s.wrap = false;
    EXPECT_EQ(lay({{"林野求生木头石头", {1, 1, 1, 1}}}, {cjk * 3.5f, 500}, s).line_count, 1);
}

TEST_F(TextLayoutTest, BreaksAndLinePositions) {
    TextLayout::Style s;
    s.pixel_size = 24;
    // The pair \r\n counts as one break, and \n or \r alone as one each. That makes four breaks
    // and five lines, where splitting the pair would give six.
    auto r = lay({{"第一行\r\n第二行\n\n第四行\r第五", {1, 1, 1, 1}}}, {1000, 400}, s);
    auto l = lines(r);
    ASSERT_EQ(r.line_count, 5);
    EXPECT_EQ(l[0], U"第一行");
    EXPECT_EQ(l[1], U"第二行");
    EXPECT_TRUE(l[2].empty());
    EXPECT_EQ(l[3], U"第四行");
    EXPECT_EQ(l[4], U"第五");
    auto m = font->metrics(24);
    // Top aligned: the first line's glyphs sit just under the top edge, each line one line height lower.
    float top0 = 0, top1 = 0;
    for (auto& q : r.quads) {
        // Both lines contain 第 and 行, so their highest ink should come from the same character and
        // the two tops differ by one line height.
        if (q.line == 0) top0 = std::max(top0, q.max.y);
        if (q.line == 1) top1 = std::max(top1, q.max.y);
    }
    EXPECT_LE(top0, 400.0f + 0.5f);
    EXPECT_GT(top0, 400.0f - m.ascender - 1.0f);
    EXPECT_NEAR(top0 - top1, r.line_height, 1.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheBox) {
    const glm::vec2 box(600, 200);
    struct Case {
        HAlign h;
        VAlign v;
        // Free space is the box size minus the text size. Vertically the fraction places the
        // bottom of the block, so Top is 1 and Bottom is 0.
        float expect_left, expect_bottom; // fractions of the free space
    } cases[] = {{HAlign::Left, VAlign::Top, 0.0f, 1.0f},
                 {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                 {HAlign::Right, VAlign::Bottom, 1.0f, 0.0f},
                 {HAlign::Center, VAlign::Top, 0.5f, 1.0f}};
    for (auto& c : cases) {
        TextLayout::Style s;
        s.pixel_size = 30;
        s.h_align = c.h;
        s.v_align = c.v;
        auto r = lay({{"营火", {1, 1, 1, 1}}}, box, s);
        ASSERT_EQ(r.quads.size(), 2u);
        float left = r.quads[0].min.x, right = r.quads[1].max.x;
        float free_x = box.x - r.size.x;
        // The tolerance covers the small gap between where the text starts and where the glyph's
        // ink begins.
        EXPECT_NEAR(left, free_x * c.expect_left, 4.0f) << static_cast<int>(c.h);
        EXPECT_LE(right, box.x + 0.5f);
        float bottom = std::min(r.quads[0].min.y, r.quads[1].min.y);
        float top = std::max(r.quads[0].max.y, r.quads[1].max.y);
        EXPECT_GE(bottom, -0.5f);
        EXPECT_LE(top, box.y + 0.5f);
        // A block 40 high in this box of 200 would have its bottom at 160 for Top, 80 for Middle
        // and 0 for Bottom.
        float line_bottom = (box.y - r.size.y) * c.expect_bottom;
        EXPECT_NEAR(bottom, line_bottom + font->metrics(30).descender, 8.0f) << static_cast<int>(c.v);
    }
}

// Lines of the game's own texts, at the widths its narrow boxes have: no line starts with closing
// punctuation or ends with opening punctuation, every glyph stays inside the box, and no character
// is lost or repeated on the way.
TEST_F(TextLayoutTest, ChinesePunctuationNeverOpensOrClosesALineWrongly) {
    const std::u32string closing = U"，。、；：？！）」』】》…,.;:?!)]}%";
    const std::u32string opening = U"（「『【《([{";
    const char* texts[] = {
        "砍树可以获得木头和橡胶，偶尔还有树苗和苹果",
        "饥饿值为零时会持续掉血，记得吃东西",
        "击杀生物可以获得属性点，点击加点按钮提升属性",
        "种下的作物会慢慢长大，长得越大收获越多",
        "可以存放十五格物品的木箱，点击箱子就能打开。",
        "打开后可以获得十到二十货币，还有机会获得普通药水。",
        "通用货币，用来在商店购买物品（使用会浪费一枚）。",
        "珍贵的丹药，服用后恢复大量生命，也是锻造暗黑之刃的材料。",
        "目标 4/8：在制作栏做一把木刀（木头7、碎石2）",
        "目标 6/8：天黑前做一个木火堆（木头10、橡胶2）放下",
        "目标 8/8：守在火堆旁打退来敌，饿了就吃，活到天亮",
        "发现有存档，确认要开始新游戏吗？",
        "木头:10  橡胶:2  ",
        "需要货币[25]",
        "属性点：2（下一点 46%）",
        "「背包」已满……请先丢弃一些东西！",
    };
    auto strip = [](std::u32string s) {
        std::erase_if(s, [](char32_t c) { return c == U' ' || c == U'\u3000'; });
        return s;
    };
    int checked_breaks = 0;
    for (float width : {120.0f, 160.0f, 200.0f}) {
        for (int px : {18, 20, 24}) {
            TextLayout::Style s;
            s.pixel_size = px;
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(static_cast<int>(width)) +
                             " px, size " + std::to_string(px));
                auto r = lay({{text, {1, 1, 1, 1}}}, {width, 500}, s);
                auto l = lines(r);
                std::u32string joined;
                for (std::size_t i = 0; i < l.size(); ++i) {
                    ASSERT_FALSE(l[i].empty()) << "line " << i;
                    if (i > 0) {
                        EXPECT_EQ(closing.find(l[i].front()), std::u32string::npos)
                            << "line " << i << " starts with " << Utf8::encode(l[i].front());
                        ++checked_breaks;
                    }
                    if (i + 1 < l.size()) {
                        EXPECT_EQ(opening.find(l[i].back()), std::u32string::npos)
                            << "line " << i << " ends with " << Utf8::encode(l[i].back());
                    }
                    joined += l[i];
                }
                EXPECT_EQ(joined, strip(Utf8::decode(text)));
                for (auto& q : r.quads)
                    EXPECT_LE(q.max.x, width + 1.0f) << Utf8::encode(q.character);
            }
        }
    }
    EXPECT_GT(checked_breaks, 100) << "the widths must make the texts wrap";
}

// The character before a closing mark goes down with it, and an opening mark goes down with what it
// opens; in a box too narrow for either, the mark hangs rather than open a line.
TEST_F(TextLayoutTest, PunctuationTakesItsNeighbourToTheNextLine) {
    TextLayout::Style s;
    s.pixel_size = 20;
    const float cjk = font->advance(U'林', 20);
    const float box = cjk * 3.5f; // three ideographs a line
    struct Case {
        const char* text;
        std::vector<std::u32string> expect;
    } cases[] = {
        {"林野求，生木", {U"林野", U"求，生", U"木"}}, {"林野求。", {U"林野", U"求。"}},
        {"林野（求生）", {U"林野", U"（求", U"生）"}}, {"林野求……", {U"林野", U"求……"}},
        {"林野求生木头", {U"林野求", U"生木头"}}, // no punctuation: breaks as before
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(lay({{c.text, {1, 1, 1, 1}}}, {box, 500}, s)), c.expect);
    }
    // One ideograph a line: "林，" hangs its comma, "（林" keeps its bracket.
    auto narrow = lines(lay({{"林，（野", {1, 1, 1, 1}}}, {cjk * 1.2f, 500}, s));
    EXPECT_EQ(narrow, (std::vector<std::u32string>{U"林，", U"（野"}));
}

TEST(Utf8, DecodesAndReplacesDamagedBytes) {
    EXPECT_EQ(Utf8::decode("a林😀"), U"a林😀");
    // These are the first two of the three bytes of 林, and each stray byte becomes its own
    // replacement character.
    EXPECT_EQ(Utf8::decode(std::string("a\xE6\x9E", 3)), U"a\uFFFD\uFFFD"); // cut short
    // The byte FF never occurs in valid UTF-8.
    EXPECT_EQ(Utf8::decode("\xFF"), U"\uFFFD");
    EXPECT_EQ(Utf8::encode(U'林'), "林");
    EXPECT_TRUE(Utf8::is_cjk(U'林'));
    EXPECT_TRUE(Utf8::is_cjk(U'，'));
    EXPECT_FALSE(Utf8::is_cjk(U'a'));
}

} // namespace
