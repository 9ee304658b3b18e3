#pragma once
#include <cstdint>
#include <functional>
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

// Moves every item so its rectangle starts on a whole device pixel, its size kept (a text wraps as
// it did). A slide of a fraction of a pixel a frame then changes the list, and the picture, only
// when it crosses a pixel, and text lands on the pixel grid. Drawing only: layout keeps its
// fractional positions.
void snap_to_pixels(std::vector<UiDrawItem>& items);

// Whole device pixels, origin bottom-left: [x, x + width) × [y, y + height).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels that can differ between the picture of `before` and that of `after`, both drawn over
// the same background: the union of the old and new bounds of every item that differs, compared
// position by position (an item past the end of the other list differs), widened by a pixel and
// cut to the screen. A pixel outside it is covered by the same items in the same order in both
// lists, so it looks the same. `before_bounds[i]` is what item i of `before` drew; `bounds_of`
// gives what an item of `after` draws, asked only for the items that differ. `after_bounds`
// receives the bounds of every item of `after`. Empty when nothing on screen can change.
PixelRect damaged_area(const std::vector<UiDrawItem>& before, const std::vector<UiRect>& before_bounds,
                       const std::vector<UiDrawItem>& after,
                       const std::function<UiRect(const UiDrawItem&)>& bounds_of,
                       std::vector<UiRect>& after_bounds, int screen_width, int screen_height);

// Whether one item hides whatever lies below it over the whole area: a plain rectangle (no sprite,
// not a fill) of full opacity whose bounds (`bounds[i]`, clip included) cover the area. Then the
// picture there does not depend on the background.
bool covered_opaquely(const std::vector<UiDrawItem>& items, const std::vector<UiRect>& bounds,
                      const PixelRect& area);

} // namespace 平台
