#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "平台/internal/gl/GlApi.h"
#include <glm/glm.hpp>

#include "平台/internal/gl/GlProgram.h"
#include "平台/ui/UiDrawList.h"

namespace 平台 {

class Font;
class GlyphAtlas;

// The UI pass: the draw list of the UI system, one batch per overlay layer in hierarchy order
// (a batch also breaks where the sprite texture or the clip rectangle changes; clipped batches
// draw through the scissor). Plain rectangles, sprites with their
// fill methods and text from the glyph atlas share one shader.
class UiRenderer {
  public:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        float mode; // 0 plain colour, 1 sprite texture, 2 glyph coverage
    };
    struct Stats {
        int items = 0; // drawn (an item outside the redrawn area is not)
        int batches = 0;
        int vertices = 0;
    };

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. Text needs a font; without one texts are skipped.
    bool init(Font* font);
    // Draws the list over what the bound target holds. With an `area`, only the pixels inside it
    // change, and an item whose `known` bounds (one per item, in list order) miss it is skipped.
    void render(const std::vector<UiDrawItem>& items, int width, int height, const PixelRect* area = nullptr,
                const std::vector<UiRect>* known = nullptr);
    // What each item of the last render covers, in list order (skipped items: their known bounds).
    const std::vector<UiRect>& bounds() const { return bounds_; }
    // What one item covers when drawn, cut by its mask; empty when it draws nothing.
    UiRect item_bounds(const UiDrawItem& item);
    const Stats& stats() const { return stats_; }
    GlyphAtlas& atlas() { return *atlas_; }

    // Geometry of one item in screen pixels (also used headless by tests).
    static void image_vertices(const UiDrawItem& item, std::vector<Vertex>& out);

  private:
    struct SpriteTexture {
        GLuint id = 0;
        std::weak_ptr<const Sprite> source;
        std::uint64_t last_used = 0;
    };
    GLuint sprite_texture(const SpritePtr& sprite);
    void text_vertices(const UiDrawItem& item, std::vector<Vertex>& out);
    void flush(GLuint texture, int width, int height);
    void sync_atlas();

    GlProgram programs_[3]; // plain rectangles, sprites, text
    GLuint vao_ = 0, vbo_ = 0, atlas_tex_ = 0, white_tex_ = 0;
    std::size_t vbo_capacity_ = 0;
    Font* font_ = nullptr;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::uint64_t atlas_revision_ = 0;
    int atlas_w_ = 0, atlas_h_ = 0;
    std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
    std::vector<Vertex> batch_;
    Stats stats_;
    std::uint64_t frame_ = 0;
    bool clip_on_ = false; // the scissor of the batch being gathered
    UiRect clip_;
    const PixelRect* area_ = nullptr; // the part being drawn again, during a render
    std::vector<UiRect> bounds_;
};

} // namespace 平台
