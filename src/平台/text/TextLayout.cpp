#include "平台/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/Utf8.h"

namespace 平台 {

namespace {

// Carries its own colour, so a word moved to the next line keeps its colours even across a run
// boundary.
struct Char {
    char32_t c;
    glm::vec4 color;
    float advance = 0.0f;
};

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Punctuation that closes what it follows: a line never starts with it. The ASCII forms count where
// they sit beside CJK text ("木头:10", "需要货币[5]"); between Latin letters no break falls anyway.
constexpr std::u32string_view k_closing = U"，。、；：？！）」』】》〉〕］｝％…‥”’,.;:?!)]}%";
// Punctuation that opens what follows it: a line never ends with it.
constexpr std::u32string_view k_opening = U"（「『【《〈〔［｛“‘([{";

bool no_line_start(char32_t c) {
    return k_closing.find(c) != std::u32string_view::npos;
}
bool no_line_end(char32_t c) {
    return k_opening.find(c) != std::u32string_view::npos;
}

// Where a break may fall by the script alone: after a space, beside a CJK character.
bool script_allows_break(char32_t a, char32_t b) {
    return is_space(a) || Utf8::is_cjk(a) || Utf8::is_cjk(b);
}

// May a line break fall between a and b? Not before closing or after opening punctuation.
bool can_break_between(char32_t a, char32_t b) {
    return script_allows_break(a, b) && !no_line_start(b) && !no_line_end(a);
}

std::vector<Char> flatten(const std::vector<TextLayout::Run>& runs) {
    std::vector<Char> out;
    // Lives across runs, so a "\r" ending one run and a "\n" starting the next still make one
    // break. It holds the character as read, before "\r" is replaced, or the pair would go
    // unnoticed.
    char32_t prev = 0;
    for (auto& r : runs) {
        for (char32_t c : Utf8::decode(r.text)) {
            if (c == U'\n' && prev == U'\r') { // "\r\n" is one break
                prev = c;
                continue;
            }
            prev = c;
            if (c == U'\r') c = U'\n';
            if (c == U'\t') c = U' ';
            out.push_back({c, r.color});
        }
    }
    return out;
}

// The spaces stay in the line; they are only left out of the measure, so they do not push centred
// or right-aligned text aside.
float width_of(const std::vector<Char>& line) {
    std::size_t end = line.size();
    while (end > 0 && is_space(line[end - 1].c))
        --end; // trailing spaces take no room
    float w = 0.0f;
    for (std::size_t i = 0; i < end; ++i)
        w += line[i].advance;
    return w;
}

} // namespace

TextLayout::Result TextLayout::layout(Font& font, GlyphAtlas& atlas, const std::vector<Run>& runs,
                                      glm::vec2 box, const Style& style) {
    for (int attempt = 0;; ++attempt) {
        const int generation = atlas.generation();
        const int size = style.pixel_size < 1 ? 1 : style.pixel_size;
        std::vector<Char> chars = flatten(runs);
        for (auto& ch : chars)
            if (ch.c != U'\n') ch.advance = atlas.glyph(font, ch.c, size).advance;

        // Break into lines.
        std::vector<std::vector<Char>> lines(1);
        float line_w = 0.0f;
        const float limit = box.x;
        // The current line was opened by wrapping, not by "\n": spaces at its start are the break's.
        bool wrapped = false;
        for (const Char& ch : chars) {
            auto& line = lines.back();
            if (ch.c == U'\n') {
                lines.emplace_back();
                line_w = 0.0f;
                wrapped = false;
                continue;
            }
            if (wrapped && line.empty() && is_space(ch.c)) continue;
            if (style.wrap && !line.empty() && line_w + ch.advance > limit + 0.01f) {
                wrapped = true;
                if (is_space(ch.c)) { // a space at the break is swallowed
                    lines.emplace_back();
                    line_w = 0.0f;
                    continue;
                }
                std::size_t cut = line.size();
                if (!can_break_between(line.back().c, ch.c)) {
                    // Back up to the last place a break may fall: the start of the current word,
                    // or before the character that closing punctuation must stay with (and before
                    // opening punctuation, which goes down with what it opens).
                    std::size_t k = line.size() - 1;
                    while (k > 0 && !can_break_between(line[k - 1].c, line[k].c))
                        --k;
                    if (k > 0) {
                        cut = k;
                    } else if (script_allows_break(line.back().c, ch.c)) {
                        // Nowhere to back up to (a line of punctuation in a box a few characters
                        // wide): the punctuation hangs past the edge rather than open a line.
                        line.push_back(ch);
                        line_w += ch.advance;
                        continue;
                    }
                }
                std::vector<Char> carry(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                while (!carry.empty() && is_space(carry.front().c))
                    carry.erase(carry.begin());
                lines.push_back(std::move(carry));
                line_w = 0.0f;
                for (auto& c2 : lines.back())
                    line_w += c2.advance;
            }
            lines.back().push_back(ch);
            line_w += ch.advance;
        }
        // Spaces that ended the text at a break leave no empty line behind.
        if (wrapped && lines.size() > 1 && lines.back().empty()) lines.pop_back();

        Result res;
        Font::Metrics m = font.metrics(size);
        res.line_height = m.line_height * style.line_spacing;
        res.line_count = static_cast<int>(lines.size());
        float total_h = res.line_height * static_cast<float>(lines.size() - 1) + m.ascender + m.descender;
        float top = style.v_align == VAlign::Top      ? box.y
                    : style.v_align == VAlign::Middle ? (box.y + total_h) * 0.5f
                                                      : total_h;
        float widest = 0.0f;
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const auto& line = lines[li];
            float w = width_of(line);
            widest = std::max(widest, w);
            float pen = style.h_align == HAlign::Left     ? 0.0f
                        : style.h_align == HAlign::Center ? (box.x - w) * 0.5f
                                                          : box.x - w;
            float baseline = std::round(top - m.ascender - res.line_height * static_cast<float>(li));
            pen = std::round(pen);
            for (const Char& ch : line) {
                const GlyphAtlas::Glyph& g = atlas.glyph(font, ch.c, size);
                if (g.width > 0 && g.height > 0) {
                    Quad q;
                    q.min = glm::vec2(pen + static_cast<float>(g.bearing_x),
                                      baseline + static_cast<float>(g.bearing_y - g.height));
                    q.max = q.min + glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height));
                    q.atlas_min = glm::vec2(static_cast<float>(g.x), static_cast<float>(g.y));
                    q.atlas_max =
                        glm::vec2(static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height));
                    q.color = ch.color;
                    q.character = ch.c;
                    q.line = static_cast<int>(li);
                    res.quads.push_back(q);
                }
                pen += ch.advance;
            }
        }
        res.size = glm::vec2(widest, total_h);
        // The atlas started over while we were placing: the early glyphs are gone, place again.
        if (atlas.generation() != generation && attempt == 0) continue;
        return res;
    }
}

} // namespace 平台
