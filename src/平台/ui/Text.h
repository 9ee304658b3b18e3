#pragma once
#include "平台/ChangeStamp.h"
#include <string>
#include <vector>

#include "平台/ui/Graphic.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

// A string drawn in the element's rectangle. With rich text on, <color=NAME> and
// <color=#RRGGBB[AA]> … </color> colour their stretch and are not shown.
class Text : public Behaviour<Text, Graphic> {
  public:
    const std::string& text() const { return text_; }
    void set_text(std::string t) { set_ui_field(text_, std::move(t)); }
    float font_size() const { return font_size_; }
    void set_font_size(float s) { set_ui_field(font_size_, s > 1.0f ? s : 1.0f); }
    TextAlign align() const { return align_; }
    void set_align(TextAlign a) { set_ui_field(align_, a); }
    bool wrap() const { return wrap_; }
    void set_wrap(bool w) { set_ui_field(wrap_, w); }
    bool rich_text() const { return rich_; }
    void set_rich_text(bool r) { set_ui_field(rich_, r); }
    float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float s) { set_ui_field(line_spacing_, s); }

    // The runs to draw, in the text's colour where untagged ("\r\n" becomes "\n"; colours unclamped).
    std::vector<TextRun> runs() const;
    // What the player reads: the runs joined.
    std::string visible_text() const;

    // Parses a tagged string against a base colour (exposed for tests and the renderer).
    static std::vector<TextRun> parse_rich(const std::string& s, glm::vec4 base, bool rich = true);
    // "red", "#ff0000", "#ff000080" …; false when not a colour.
    static bool parse_color(const std::string& s, glm::vec4& out);

  private:
    std::string text_;
    float font_size_ = 14.0f;
    TextAlign align_ = TextAlign::UpperLeft;
    bool wrap_ = true;
    bool rich_ = true;
    float line_spacing_ = 1.0f;
};

} // namespace 平台
