/*
 * Turns an ordered list of UI images and text runs into coloured triangles and draws them with
 * OpenGL ES, later items over earlier ones. init() must succeed with a current GL context before
 * render(), which walks the items, appends their vertices to one shared batch and calls flush()
 * when the canvas index, clip or sprite texture changes. Text is laid out against a CPU-side glyph
 * atlas that flush() copies to its texture before drawing. The box covered by each item is
 * recorded along the way, and a caller can hand such boxes back to redraw one area without
 * rebuilding the items outside it.
 */
#include "平台/internal/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "平台/Log.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/TextLayout.h"

namespace 平台 {

namespace {

// Positions arrive in pixels with y pointing up and are mapped to clip space: on a 1920 wide
// target, x = 960 becomes 960 / 1920 * 2 - 1 = 0. The text starts right after the opening bracket
// because #version has to be the first line of a GLSL ES 3.00 shader.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 2 takes coverage from the atlas's red channel and expects v_uv in atlas texels; mode 1
// multiplies by the sprite and expects v_uv from 0 to 1; mode 0 outputs the vertex colour alone.
// The choice is made at compile time, so the CPU has to pick the right program for each run of
// vertices.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_sprite;
uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
out vec4 o_color;
// One variant per mode (MODE is defined in front): a software rasteriser runs both sides of a
// branch, so one shader for all three would fetch from both textures for every pixel.
void main() {
    vec4 c = v_color;
#if MODE == 2
    c.a *= texture(u_atlas, v_uv / u_atlas_size).r;
#elif MODE == 1
    c *= texture(u_sprite, v_uv);
#endif
    o_color = c;
}
)";

using Vertex = UiRenderer::Vertex;

// Appends two triangles, six unindexed vertices, because flush() draws with glDrawArrays. uva
// belongs to corner a and uvb to corner b, so swapping their y values flips the picture
// vertically.
void quad(std::vector<Vertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, glm::vec4 color,
          float mode) {
    Vertex v00{{a.x, a.y}, {uva.x, uva.y}, color, mode};
    Vertex v10{{b.x, a.y}, {uvb.x, uva.y}, color, mode};
    Vertex v11{{b.x, b.y}, {uvb.x, uvb.y}, color, mode};
    Vertex v01{{a.x, b.y}, {uva.x, uvb.y}, color, mode};
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

// The alignment value counts through a 3 by 3 grid row by row, so the remainder gives the column
// and the quotient the row: 5 gives 5 % 3 = 2, right, and 5 / 3 = 1, middle. Reordering that enum
// would break this.
TextLayout::Style style_of(const UiDrawItem& item) {
    TextLayout::Style s;
    // Rounded to whole pixels and kept at 1 or more, so a size of 0.3 still lays out at 1.
    s.pixel_size = std::max(1, static_cast<int>(std::lround(item.font_size)));
    s.wrap = item.wrap;
    s.line_spacing = item.line_spacing;
    int a = static_cast<int>(item.align);
    s.h_align = a % 3 == 0   ? TextLayout::HAlign::Left
                : a % 3 == 1 ? TextLayout::HAlign::Center
                             : TextLayout::HAlign::Right;
    s.v_align = a / 3 == 0   ? TextLayout::VAlign::Top
                : a / 3 == 1 ? TextLayout::VAlign::Middle
                             : TextLayout::VAlign::Bottom;
    return s;
}

} // namespace

UiRenderer::UiRenderer() : atlas_(std::make_unique<GlyphAtlas>(1024, 4096)) {}

// Deletes GL objects directly, so the context that created them must still be current here.
UiRenderer::~UiRenderer() {
    for (auto& [k, s] : sprites_)
        glDeleteTextures(1, &s.id);
    if (atlas_tex_) glDeleteTextures(1, &atlas_tex_);
    if (white_tex_) glDeleteTextures(1, &white_tex_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Keeps the font pointer without owning it, so the font must outlive its use here; with a null
// font, text items produce no vertices. Returns false as soon as one shader variant fails, before
// any buffer or texture has been created.
bool UiRenderer::init(Font* font) {
    font_ = font;
    for (int mode = 0; mode < 3; ++mode) {
        std::string fragment = kUiFragment;
        // The define goes in after the first newline, since nothing but the #version line may come
        // first.
        fragment.insert(fragment.find('\n') + 1, "#define MODE " + std::to_string(mode) + "\n");
        if (!programs_[mode].build("界面", kUiVertex, fragment)) return false;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout and the buffer bound while it is set, so
    // flush() only has to bind vao_ again. The indices 0 to 3 must match the layout locations in
    // the vertex shader, and the offsets must follow Vertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);

    // One white pixel stands in where no usable sprite texture exists: multiplying by white leaves
    // the vertex colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_tex_);
    glBindTexture(GL_TEXTURE_2D, white_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &atlas_tex_);
    glBindTexture(GL_TEXTURE_2D, atlas_tex_);
    // The default minification filter needs mipmaps, and none are uploaded; without this the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sync_atlas();
    return true;
}

// Uploads the whole atlas again when its revision differs from the last one uploaded, and
// otherwise costs one comparison. The stored size changes together with the texture, because the
// shader divides texel coordinates by it.
void UiRenderer::sync_atlas() {
    if (atlas_->revision() == atlas_revision_) return;
    glBindTexture(GL_TEXTURE_2D, atlas_tex_);
    // Rows are one byte per pixel and tightly packed; the default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->width(), atlas_->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_->pixels().data());
    atlas_revision_ = atlas_->revision();
    atlas_w_ = atlas_->width();
    atlas_h_ = atlas_->height();
}

// Finds or creates the texture for a non-null sprite, keyed by its serial. An entry whose sprite
// has died counts as a miss, and its old texture is replaced further down. Pixels are read only at
// upload, so changing them under the same serial while the sprite lives has no effect on screen.
GLuint UiRenderer::sprite_texture(const SpritePtr& sprite) {
    auto it = sprites_.find(sprite->serial);
    if (it != sprites_.end() && !it->second.source.expired()) {
        it->second.last_used = frame_;
        return it->second.id;
    }
    // Keeps glTexImage2D from reading past the pixel data: a 10 by 10 sprite needs exactly 400
    // bytes. A mismatch draws as plain colour and isn't cached, so it is checked again on the next
    // use.
    if (sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() !=
            static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4)
        return white_tex_;
    SpriteTexture t;
    t.source = sprite;
    t.last_used = frame_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (it != sprites_.end()) {
        glDeleteTextures(1, &it->second.id);
        it->second = t;
    } else {
        sprites_.emplace(sprite->serial, t);
    }
    return t.id;
}

void UiRenderer::image_vertices(const UiDrawItem& item, std::vector<Vertex>& out) {
    const float mode = item.sprite ? 1.0f : 0.0f;
    glm::vec2 a = item.rect.min, b = item.rect.max;
    if (b.x <= a.x || b.y <= a.y) return;
    // The whole sprite is stretched over the rectangle, with uv (0, 0) at rect.min, the bottom
    // left corner.
    if (item.image_type != ImageType::Filled) {
        quad(out, a, b, {0, 0}, {1, 1}, item.color, mode);
        return;
    }
    float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    glm::vec2 size = b - a;
    switch (item.fill_method) {
    case FillMethod::Horizontal:
        // The uv range is cut by the same share as the quad, so the sprite is revealed rather than
        // squeezed. With a width of 200, an amount of 0.25 and origin 1, the quad covers the last
        // 50 pixels and u runs from 0.75 to 1.
        if (item.fill_origin == 1)
            quad(out, {b.x - size.x * amount, a.y}, b, {1.0f - amount, 0.0f}, {1, 1}, item.color, mode);
        else
            quad(out, a, {a.x + size.x * amount, b.y}, {0, 0}, {amount, 1.0f}, item.color, mode);
        return;
    case FillMethod::Vertical:
        if (item.fill_origin == 1)
            quad(out, {a.x, b.y - size.y * amount}, b, {0.0f, 1.0f - amount}, {1, 1}, item.color, mode);
        else
            quad(out, a, {b.x, a.y + size.y * amount}, {0, 0}, {1.0f, amount}, item.color, mode);
        return;
    case FillMethod::Radial360: {
        // A fan from the centre; its rim runs along the rectangle, through the corners it passes.
        const float pi = glm::pi<float>();
        const float origin_angle[4] = {-pi / 2, 0.0f, pi / 2, pi}; // bottom, right, top, left
        float start = origin_angle[std::clamp(item.fill_origin, 0, 3)];
        // Angles grow counter-clockwise, so a clockwise fill sweeps negative. From the top, pi/2,
        // a clockwise amount of 0.25 sweeps -pi/2 and ends at angle 0, on the right.
        float sweep = amount * 2.0f * pi * (item.fill_clockwise ? -1.0f : 1.0f);
        glm::vec2 c = (a + b) * 0.5f, h = size * 0.5f;
        std::vector<float> angles{start};
        float corner = std::atan2(h.y, h.x);
        float corners[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
        std::vector<float> inner;
        // Start plus sweep can lie between -2.5 pi and 3 pi, so the corner angles are tried in
        // several full turns to catch those the sweep passes.
        for (int turn = -2; turn <= 2; ++turn)
            for (float k : corners) {
                float ang = k + static_cast<float>(turn) * 2.0f * pi;
                float rel = (ang - start) / sweep;
                // The strict limits leave out a corner that coincides with the start or end, which
                // would add an empty triangle. For a square filled clockwise from the top by 0.25,
                // the corner at pi/4 has rel 0.5 and is kept, giving a fan of two triangles.
                if (rel > 0.0f && rel < 1.0f) inner.push_back(ang);
            }
        // Dividing by the signed sweep sorts in the direction of travel, so clockwise fills get
        // descending angles. sweep can't be zero, because an amount of 0 returned earlier.
        std::sort(inner.begin(), inner.end(),
                  [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
        angles.insert(angles.end(), inner.begin(), inner.end());
        angles.push_back(start + sweep);
        auto rim = [&](float ang) {
            glm::vec2 d(std::cos(ang), std::sin(ang));
            // The distance along the ray to the nearer edge is the smaller of tx and ty; the huge
            // value takes an axis out when the ray runs parallel to its edges. With half sizes 100
            // and 50, angle 0 gives tx = 100 and ty = 1e30, so the point lies 100 to the right of
            // the centre.
            float tx = std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : 1e30f;
            float ty = std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
        };
        auto uv = [&](glm::vec2 p) { return (p - a) / size; };
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            glm::vec2 p0 = rim(angles[i]), p1 = rim(angles[i + 1]);
            out.push_back({c, uv(c), item.color, mode});
            out.push_back({p0, uv(p0), item.color, mode});
            out.push_back({p1, uv(p1), item.color, mode});
        }
        return;
    }
    }
}

// Layout positions are relative to the item's box, so rect.min is added to each quad. Layout also
// works on the atlas, which is why flush() syncs it after vertices are built and before they are
// drawn.
void UiRenderer::text_vertices(const UiDrawItem& item, std::vector<Vertex>& out) {
    if (!font_ || item.runs.empty()) return;
    glm::vec2 box = item.rect.size();
    auto res = TextLayout::layout(*font_, *atlas_, item.runs, box, style_of(item));
    for (auto& q : res.quads) {
        glm::vec2 a = item.rect.min + q.min, b = item.rect.min + q.max;
        // Atlas rows run top-down while the quad's y runs up: the top edge takes the atlas's first row.
        quad(out, a, b, {q.atlas_min.x, q.atlas_max.y}, {q.atlas_max.x, q.atlas_min.y}, q.color, 2.0f);
    }
}

// Draws and empties the pending batch with the current clip_ and area_, so callers must flush
// before changing the clip or the texture. With an empty batch it returns without touching GL
// state.
void UiRenderer::flush(GLuint texture, int width, int height) {
    if (batch_.empty()) return;
    // Has to come before the uniforms and texture binds below: it can change the atlas size, and
    // it binds the atlas on whichever unit is active.
    sync_atlas();
    if (clip_on_ || area_) {
        glm::ivec2 lo(0), hi(width, height);
        if (clip_on_) {
            // Rounds outwards so partly covered edge pixels survive: a clip from 10.4 to 20.6
            // becomes 10 to 21, a width of 11.
            lo = glm::ivec2(glm::floor(clip_.min));
            hi = glm::ivec2(glm::ceil(clip_.max));
        }
        if (area_) {
            lo = glm::max(lo, glm::ivec2(area_->x, area_->y));
            hi = glm::min(hi, glm::ivec2(area_->x + area_->width, area_->y + area_->height));
        }
        glEnable(GL_SCISSOR_TEST);
        // A clip and an area that don't overlap give a negative difference, which glScissor
        // rejects with an error; zero draws nothing instead.
        glScissor(lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Uniform values belong to a program, so all variants are set, as one batch may use several of
    // them.
    for (const GlProgram& p : programs_) {
        p.use();
        glUniform2f(p.uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
        glUniform2f(p.uniform("u_atlas_size"), static_cast<float>(atlas_w_), static_cast<float>(atlas_h_));
        glUniform1i(p.uniform("u_sprite"), 0);
        glUniform1i(p.uniform("u_atlas"), 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_tex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_tex_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = batch_.size() * sizeof(Vertex);
    if (bytes > vbo_capacity_) {
        // Grows to one and a half times the need, with a floor of 64 KiB, so slowly growing
        // batches don't enlarge the buffer each time: 100000 bytes reserve 150000.
        vbo_capacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Passing null at the same size lets the driver hand out fresh storage instead of waiting
        // for earlier draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.data());
    // Each run of one mode with its own variant, in order, so later quads still cover earlier ones.
    for (std::size_t first = 0; first < batch_.size();) {
        const float mode = batch_[first].mode;
        std::size_t end = first;
        while (end < batch_.size() && batch_[end].mode == mode)
            ++end;
        programs_[std::clamp(static_cast<int>(std::lround(mode)), 0, 2)].use();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        first = end;
    }
    glBindVertexArray(0);
    // Counts flushes, not draw calls: an image followed by text in one batch is two draws but one
    // batch here.
    stats_.batches++;
    stats_.vertices += static_cast<int>(batch_.size());
    batch_.clear();
}

namespace {
// Boxes the vertices from index from onwards and cuts the box to the item's clip. An item that
// produced no vertices, or is clipped away entirely, gets a default UiRect.
UiRect bounds_of(const std::vector<Vertex>& v, std::size_t from, const UiDrawItem& item) {
    if (from >= v.size()) return {};
    UiRect r{v[from].pos, v[from].pos};
    for (std::size_t i = from + 1; i < v.size(); ++i) {
        r.min = glm::min(r.min, v[i].pos);
        r.max = glm::max(r.max, v[i].pos);
    }
    if (item.clipped) r = {glm::max(r.min, item.clip.min), glm::min(r.max, item.clip.max)};
    if (!(r.max.x > r.min.x && r.max.y > r.min.y)) return {};
    return r;
}
// The strict comparisons mean rectangles that only share an edge don't touch: a box ending at x =
// 100 misses an area starting there. Boxes without width or height never touch.
bool touches(const UiRect& r, const PixelRect& a) {
    return r.max.x > r.min.x && r.max.y > r.min.y && r.max.x > static_cast<float>(a.x) &&
           r.min.x < static_cast<float>(a.x + a.width) && r.max.y > static_cast<float>(a.y) &&
           r.min.y < static_cast<float>(a.y + a.height);
}
} // namespace

// Runs the same vertex code as render() into a temporary list, so the box agrees with the one a
// drawn item records. For text this costs a full layout.
UiRect UiRenderer::item_bounds(const UiDrawItem& item) {
    std::vector<Vertex> v;
    if (item.kind == UiDrawItem::Kind::Image)
        image_vertices(item, v);
    else
        text_vertices(item, v);
    return bounds_of(v, 0, item);
}

// Coordinates are in pixels of a width by height target. With area set, drawing is limited to it
// by the scissor; with known as well, items whose box misses it are skipped. The known boxes must
// match the current items in order, as only their number is checked.
void UiRenderer::render(const std::vector<UiDrawItem>& items, int width, int height, const PixelRect* area,
                        const std::vector<UiRect>* known) {
    stats_ = Stats{};
    ++frame_;
    // A list of another length can't be matched to the items, so each one is built again; the
    // scissor still confines drawing to the area.
    if (known && known->size() != items.size()) known = nullptr;
    area_ = area;
    bounds_.resize(items.size());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so coverage adds up in the target: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int layer = items.empty() ? 0 : items.front().canvas_index;
    GLuint texture = 0;
    clip_on_ = false;
    glDisable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        if (area && known) {
            // The box is carried over so bounds_ stays complete for skipped items. Skipping here,
            // before the checks below, avoids both the layout work and needless flushes.
            bounds_[i] = (*known)[i];
            if (!touches(bounds_[i], *area)) continue; // its pixels are already in the target
        }
        ++stats_.items;
        if (item.canvas_index != layer) {
            flush(texture, width, height);
            layer = item.canvas_index;
        }
        // A masked stretch (a scroll view's content) is its own batch, cut by the scissor.
        bool same_clip = item.clipped == clip_on_ &&
                         (!clip_on_ || (item.clip.min == clip_.min && item.clip.max == clip_.max));
        if (!same_clip) {
            // The pending quads must go out before clip_ is overwritten, because flush() reads it
            // for the scissor.
            flush(texture, width, height);
            clip_on_ = item.clipped;
            clip_ = item.clip;
        }
        std::size_t first = batch_.size();
        if (item.kind == UiDrawItem::Kind::Image) {
            GLuint t = item.sprite ? sprite_texture(item.sprite) : 0;
            // Only two different sprite textures force a flush. Text and plain images don't sample
            // the sprite, so they join the batch: sprite A, text, then sprite A again stays one
            // batch, and sprite B ends it.
            if (t && texture && t != texture) flush(texture, width, height);
            if (t) texture = t;
            // Read again because the flush above may have emptied the batch; the old index would
            // make bounds_of() miss this item's vertices.
            first = batch_.size();
            image_vertices(item, batch_);
        } else {
            text_vertices(item, batch_);
        }
        bounds_[i] = bounds_of(batch_, first, item);
    }
    // Sends out the last batch, which no later change would trigger. area_ is cleared only
    // afterwards, since flush() reads it, and so that no pointer to the caller's rectangle is
    // kept.
    flush(texture, width, height);
    area_ = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Forget textures of sprites no longer alive.
    if (frame_ % 600 == 0) {
        for (auto it = sprites_.begin(); it != sprites_.end();) {
            // Runs once per 600 render() calls, after the last flush, so no pending batch still
            // needs a texture deleted here. erase() returns the next entry, so the iterator stays
            // valid.
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = sprites_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace 平台
