// The UI draws plain rectangles, sprites and text with a shader each, in runs: what comes later
// in the list still covers what came before, whatever kind either is.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/WindowTest.h"
#include "平台/ui/Sprite.h"
#include "平台/ui/UiDrawList.h"

using namespace 平台;

namespace {

class UiModesTest : public 测试::WindowTest<160, 120> {
  protected:
    static UiDrawItem plain(glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
        UiDrawItem i;
        i.rect = {lo, hi};
        i.color = color;
        return i;
    }
    static UiDrawItem text(glm::vec2 lo, glm::vec2 hi, const std::string& s) {
        UiDrawItem i;
        i.kind = UiDrawItem::Kind::Text;
        i.rect = {lo, hi};
        i.runs = {TextRun{s, glm::vec4(1.0f)}};
        i.font_size = 48.0f;
        i.wrap = false;
        i.align = TextAlign::MiddleCenter;
        return i;
    }
    // Counts pixels of a colour (within 8 per channel) inside [x0, x1) × [y0, y1), rows from the bottom.
    int count(const std::vector<std::uint8_t>& px, int x0, int x1, int y0, int y1, glm::ivec3 c) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(kH - 1 - y) * kW + x) * 4];
                if (std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8) ++n;
            }
        return n;
    }
};

TEST_F(UiModesTest, LaterQuadsCoverEarlierOnesAcrossPlainSpriteAndText) {
    const glm::ivec3 blue(0, 0, 255), red(255, 0, 0), green(0, 255, 0), white(255, 255, 255);
    UiDrawItem sprite_item = plain({80, 0}, {160, 120}, glm::vec4(1.0f));
    sprite_item.sprite = Sprite::solid("绿", 2, 2, glm::vec4(0, 1, 0, 1));

    auto& ui = module_->extra_ui();
    ui = {
        plain({0, 0}, {160, 120}, glm::vec4(0, 0, 1, 1)), // blue ground
        text({0, 30}, {160, 90}, "林林林林"),             // white glyphs across the middle
        sprite_item,                                      // green over the right half, text included
        plain({0, 0}, {40, 120}, glm::vec4(1, 0, 0, 1)),  // red over the left quarter, text included
    };
    step(1);
    int w = 0, h = 0;
    auto px = module_->read_frame(w, h);
    ASSERT_EQ(w, kW);
    EXPECT_EQ(count(px, 80, 160, 0, 120, green), 80 * 120) << "the sprite drawn after the text covers it";
    EXPECT_EQ(count(px, 0, 40, 0, 120, red), 40 * 120) << "the plain quad drawn after the text covers it";
    EXPECT_GT(count(px, 40, 80, 30, 90, white), 50) << "the glyphs between them show";
    EXPECT_EQ(count(px, 40, 80, 0, 25, blue), 40 * 25) << "the ground below the glyphs";

    // Text after them all shows over the plain and the sprite quads.
    ui.push_back(text({0, 30}, {160, 90}, "林林林林"));
    step(1);
    px = module_->read_frame(w, h);
    EXPECT_GT(count(px, 0, 40, 30, 90, white), 50);
    EXPECT_GT(count(px, 80, 160, 30, 90, white), 50);
    EXPECT_LT(count(px, 0, 40, 0, 120, red), 40 * 120);
}

} // namespace
