#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "平台/ui/UiTypes.h"

namespace 平台 {

class Font;
class GlyphAtlas;

// Lays coloured runs of UTF-8 text into a rectangle: lines break at "\n" ("\r\n" and "\r" count
// as one break) and, with wrapping on, before a word that does not fit, between any two CJK
// characters, or inside a word longer than a line. No line starts with closing punctuation (，。、
// ）」… and their ASCII forms) or ends with opening punctuation (（「《…): the character before
// the break goes down with it, so lines keep within the width; only where nothing can go down (a
// box a character or two wide) does the mark hang past the edge. Spaces at a wrap are dropped.
class TextLayout {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    using Run = TextRun;
    struct Style {
        int pixel_size = 24;
        HAlign h_align = HAlign::Left;
        VAlign v_align = VAlign::Top;
        bool wrap = true;
        float line_spacing = 1.0f;
    };
    // One glyph quad, in the rectangle's space: origin at its bottom left, y up, pixels.
    struct Quad {
        glm::vec2 min, max; // screen-space corners
        // Atlas pixels (top-left origin), not UVs: the atlas may grow between layout and drawing.
        glm::vec2 atlas_min, atlas_max;
        glm::vec4 color;
        char32_t character;
        int line;
    };
    struct Result {
        std::vector<Quad> quads;
        int line_count = 0;
        glm::vec2 size{0.0f}; // widest line × total height
        float line_height = 0.0f;
    };

    // Places runs in a box of the given size (height only used for vertical alignment).
    static Result layout(Font& font, GlyphAtlas& atlas, const std::vector<Run>& runs, glm::vec2 box,
                         const Style& style);
};

} // namespace 平台
