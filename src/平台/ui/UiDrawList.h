#pragma once
#include <cstdint>
#include <vector>

#include "平台/ui/Sprite.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

class Object;

// A read-only snapshot of one thing to draw, produced by UiSystem::collect_draw_list after the
// layout pass. Items come canvas by canvas (lowest sort order first, ties by creation order)
// and, inside a canvas, in hierarchy order (depth first, later siblings on top). Everything is
// final: pixel rectangles, colours clamped to [0, 1] and multiplied by the canvas-group alpha.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Object* object = nullptr;
    int canvas_index = 0;   // position of its canvas in this list (changes mark a new layer)
    int canvas_sort = 0;    // the canvas's sort order
    float canvas_scale = 1; // the canvas's UI scale factor (pixels per layout unit)
    UiRect rect;            // screen pixels, origin bottom-left
    glm::vec4 color{1.0f};  // clamped colour × group alpha (for text: the base colour)
    // Inside a mask (a scroll view's viewport): only the part within `clip` shows. Items wholly
    // outside their clip are left out of the list.
    bool clipped = false;
    UiRect clip;

    // Image: sprite none means a plain rectangle in `color`.
    SpritePtr sprite;
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    int fill_origin = 0;
    bool fill_clockwise = true;
    float fill_amount = 1.0f; // [0, 1]; only meaningful when image_type is Filled

    // Text: the runs after rich-text parsing, each colour clamped × group alpha; "\r\n" is already "\n".
    std::vector<TextRun> runs;
    float font_size = 14.0f; // in pixels (the text's font size × canvas scale)
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;          // wrap at the rectangle's width (CJK may break between any two characters)
    float line_spacing = 1.0f; // multiple of the font's line height

    // Sprites never change after they are made, so the same pointer draws the same pixels: two
    // equal lists draw the same UI.
    bool operator==(const UiDrawItem&) const = default;
};

} // namespace 平台
