#include "平台/internal/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/Time.h"
#include "平台/render/Renderer.h"

namespace 平台 {

namespace {

// Lighting and fog are worked out per vertex: on a software rasteriser every fragment costs the
// main pass's time, and for these flat-shaded, low-poly meshes the vertex terms are what the pixels
// would compute anyway (one normal per face; the fog changes little across a triangle). The pixel
// keeps only what is sharp: the shadow-map test and which side of a two-sided face it sees.
// The night's extra light (moon, the eye's fill, point lights) is summed per vertex into one colour;
// a PLAIN variant without it draws the day's groups that no point light reaches, at the day's
// old cost (a software rasteriser pays for every interpolated value at every pixel).
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_tint;
uniform mat4 u_view_proj;
uniform mat4 u_light_vp;
uniform vec3 u_sun_dir;
uniform vec3 u_camera;
uniform float u_fog;
out vec4 v_color;
out vec2 v_facing; // the sun's cosine and the normal's height, for the front side
out float v_fog;
out vec3 v_light;  // shadow-map coordinates (the sun's box is orthographic)
#ifndef PLAIN
uniform vec3 u_moon_dir;
uniform vec3 u_moon;
uniform vec3 u_fill;
uniform int u_point_count;
uniform vec4 u_point_pos[8];   // xyz position, w range
uniform vec3 u_point_color[8];
out vec3 v_extra;  // moon, fill and point lights on the side the eye sees
#endif
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    vec3 n = mat3(m) * a_normal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    v_facing = vec2(dot(n, -u_sun_dir), n.y);
#ifndef PLAIN
    // Summed for the side the eye sees: a two-sided mesh may show its back (the terrain does).
    vec3 eye = u_camera - w.xyz;
    float eye_len = length(eye);
    vec3 ns = dot(n, eye) < 0.0 ? -n : n;
    vec3 extra = u_moon * max(dot(ns, -u_moon_dir), 0.0) +
                 u_fill * (eye_len > 0.0 ? dot(ns, eye) / eye_len : 1.0);
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to = u_point_pos[i].xyz - w.xyz;
        float d = length(to);
        float x = min(d / u_point_pos[i].w, 1.0);
        float fall = (1.0 - x * x) * (1.0 - x * x);
        float ndl = d > 1e-4 ? dot(ns, to) / d : 1.0;
        // Firelight wraps round: a face turned a little away still catches some of it.
        extra += u_point_color[i] * (fall * clamp(ndl * 0.6 + 0.4, 0.0, 1.0));
    }
    v_extra = extra;
#endif
    v_color = a_color * i_tint;
    v_light = (u_light_vp * w).xyz * 0.5 + 0.5;
    float d = length(w.xyz - u_camera) * u_fog;
    v_fog = 1.0 - exp(-d * d);
    gl_Position = u_view_proj * w;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec4 v_color;
in vec2 v_facing;
in float v_fog;
in vec3 v_light;
#ifndef PLAIN
in vec3 v_extra;
#endif
uniform vec3 u_sun;
uniform vec3 u_amb_sky;
uniform vec3 u_amb_ground;
uniform vec3 u_sky;
uniform float u_shadow_on;
uniform float u_texel;
uniform sampler2DShadow u_shadow;
out vec4 o_color;
float sun_visibility(float ndl) {
#ifdef NO_SHADOW_MAP
    return 1.0;
#endif
    vec3 p = v_light;
    if (u_shadow_on < 0.5 || ndl <= 0.0) return 1.0;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = u_texel * (1.5 + 2.0 * (1.0 - ndl));
    // One tap: the linear compare filter already blends the four nearest texels.
    return texture(u_shadow, vec3(p.xy, p.z - bias));
}
void main() {
    vec2 f = gl_FrontFacing ? v_facing : -v_facing;
    float ndl = max(f.x, 0.0);
    vec3 light = mix(u_amb_ground, u_amb_sky, f.y * 0.5 + 0.5) + u_sun * (ndl * sun_visibility(ndl));
#ifndef PLAIN
    light += v_extra;
#endif
    o_color = vec4(mix(v_color.rgb * light, u_sky, v_fog), v_color.a);
}
)";

// The night sky: stars and the moon as points on the far plane, drawn where nothing else is.
// A handful of hundred points cost next to nothing even on a software rasteriser.
const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec4 a_star; // xyz direction from the eye, w size in pixels
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform float u_scale;
out float v_size;
void main() {
    vec4 p = u_view_proj * vec4(u_camera + a_star.xyz * 100.0, 1.0);
    gl_Position = p.xyww; // on the far plane
    gl_PointSize = a_star.w * u_scale;
    v_size = a_star.w;
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in float v_size;
uniform vec3 u_star;
uniform vec3 u_moon;
uniform vec3 u_sky;
uniform float u_is_moon;
out vec4 o_color;
void main() {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    float r = dot(c, c);
    if (r > 1.0) discard;
    if (u_is_moon > 0.5) {
        // A gibbous moon: a darker bite on one side, a soft rim.
        vec2 s = c - vec2(0.95, 0.35);
        float lit = smoothstep(0.40, 0.60, dot(s, s));
        vec3 col = mix(u_sky, u_moon, 0.35 + 0.65 * lit);
        o_color = vec4(mix(col, u_sky, smoothstep(0.8, 1.0, r)), 1.0);
    } else {
        o_color = vec4(mix(u_sky, u_star, (1.0 - r) * min(v_size * 0.5, 1.0)), 1.0);
    }
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

using Plane = SceneRenderer::Plane;

// The six planes of a GL clip volume, pointing inwards.
void frustum_planes(const glm::mat4& m, Plane out[6]) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(glm::vec3(p[i]));
        out[i] = {glm::vec3(p[i]) / len, p[i].w / len};
    }
}

bool sphere_visible(const Plane planes[6], glm::vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

float max_scale(const glm::mat4& m) {
    float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

} // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (instance_vbo_) glDeleteBuffers(1, &instance_vbo_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
    if (sky_vbo_) glDeleteBuffers(1, &sky_vbo_);
    if (moon_vao_) glDeleteVertexArrays(1, &moon_vao_);
}

bool SceneRenderer::init() {
    // A software rasteriser runs both sides of a branch for a block of pixels, so a shadow-map
    // lookup costs every pixel that could take it: groups wholly outside the sun's box draw with a
    // variant that has none. Each comes with and without the night's extra light.
    auto with = [](const char* source, const char* defines) {
        std::string s = source;
        s.insert(s.find('\n') + 1, defines);
        return s;
    };
    if (!lit_.build("场景", kLitVertex, kLitFragment)) return false;
    if (!unshadowed_.build("场景（无阴影）", kLitVertex, with(kLitFragment, "#define NO_SHADOW_MAP 1\n")))
        return false;
    if (!lit_plain_.build("场景（白天）", with(kLitVertex, "#define PLAIN 1\n"),
                          with(kLitFragment, "#define PLAIN 1\n")))
        return false;
    if (!unshadowed_plain_.build("场景（白天无阴影）", with(kLitVertex, "#define PLAIN 1\n"),
                                 with(kLitFragment, "#define PLAIN 1\n#define NO_SHADOW_MAP 1\n")))
        return false;
    if (!depth_.build("阴影", kDepthVertex, kDepthFragment)) return false;
    if (!sky_.build("夜空", kSkyVertex, kSkyFragment)) return false;
    glGenBuffers(1, &instance_vbo_);
    build_sky();

    glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_map_size, shadow_map_size, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::warn("阴影贴图不可用，本次运行不画阴影");
        glDeleteFramebuffers(1, &shadow_fbo_);
        shadow_fbo_ = 0;
    }
    ready_ = true;
    return true;
}

void SceneRenderer::set_shadow_map_size(int size) {
    if (size == shadow_map_size || size < 1) return;
    shadow_map_size = size;
    if (!shadow_tex_) return;
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    shadow_print_ = 0;
}

SceneRenderer::GpuMesh* SceneRenderer::upload(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == mesh) return &it->second;
        // The address was reused by a new mesh: drop the stale copy.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    const MeshData* src = mesh.get();
    MeshData flat;
    bool double_sided = false;
    if (src->normals.size() != src->positions.size()) {
        // No normals: face normals from the winding, and both sides drawn since the winding is unknown.
        flat = MeshKit::flat_shaded(*src);
        src = &flat;
        double_sided = true;
    }
    const std::size_t n = src->positions.size();
    std::vector<float> v;
    v.reserve(n * 10);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec4 c = i < src->colors.size() ? src->colors[i] : glm::vec4(1.0f);
        const glm::vec3& p = src->positions[i];
        const glm::vec3& nn = src->normals[i];
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(src->indices.size());
    int agree = 0, disagree = 0;
    for (std::size_t i = 0; i + 2 < src->indices.size(); i += 3) {
        std::uint32_t a = src->indices[i], b = src->indices[i + 1], c = src->indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        glm::vec3 face =
            glm::cross(src->positions[b] - src->positions[a], src->positions[c] - src->positions[a]);
        float s = glm::dot(face, src->normals[a] + src->normals[b] + src->normals[c]);
        (s >= 0.0f ? agree : disagree)++;
        idx.insert(idx.end(), {a, b, c});
    }
    // Our winding has cross(b − a, c − a) along the normal; meshes built the other way round get
    // their triangles turned so back-face culling keeps the right side.
    if (disagree > agree)
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            std::swap(idx[i + 1], idx[i + 2]);

    GpuMesh g;
    g.source = mesh;
    g.double_sided = double_sided;
    g.index_count = static_cast<GLsizei>(idx.size());
    glm::vec3 lo = mesh->bounds_min, hi = mesh->bounds_max;
    if (lo == hi && !mesh->positions.empty()) {
        MeshData tmp;
        tmp.positions = mesh->positions;
        tmp.compute_bounds();
        lo = tmp.bounds_min;
        hi = tmp.bounds_max;
    }
    g.centre = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &meshes_.emplace(mesh.get(), g).first->second;
}

void SceneRenderer::build_sky() {
    // The same sky every run: a fixed seed, directions spread evenly over the upper half (a
    // uniform height on the sphere), most stars faint and small, a few bright ones.
    std::vector<float> stars;
    std::uint32_t state = 0x5EED1234u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kStarCount; ++i) {
        float y = 0.04f + 0.96f * next();
        float a = next() * 6.2831853f;
        float r = std::sqrt(std::max(1.0f - y * y, 0.0f));
        float u = next();
        float size = u > 0.93f ? 3.0f : (u > 0.6f ? 2.0f : 1.5f);
        stars.insert(stars.end(), {r * std::cos(a), y, r * std::sin(a), size});
    }
    glGenVertexArrays(1, &sky_vao_);
    glGenBuffers(1, &sky_vbo_);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // The moon's one point comes from a constant attribute: no array at all.
    glGenVertexArrays(1, &moon_vao_);
    glBindVertexArray(0);
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    max_point_size_ = std::max(range[1], 1.0f);
}

void SceneRenderer::draw_sky(const glm::mat4& vp, glm::vec3 eye, int height) {
    if (env_.night < 0.01f) return;
    sky_.use();
    const float scale = std::max(static_cast<float>(height) / 720.0f, 0.5f);
    glUniformMatrix4fv(sky_.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(sky_.uniform("u_camera"), 1, glm::value_ptr(eye));
    glUniform1f(sky_.uniform("u_scale"), scale);
    glUniform3fv(sky_.uniform("u_sky"), 1, glm::value_ptr(env_.sky_color));
    const glm::vec3 star = glm::vec3(0.80f, 0.84f, 1.0f) * env_.night;
    const glm::vec3 moon = glm::mix(env_.sky_color, glm::vec3(0.92f, 0.93f, 0.86f), env_.night);
    glUniform3fv(sky_.uniform("u_star"), 1, glm::value_ptr(star));
    glUniform3fv(sky_.uniform("u_moon"), 1, glm::value_ptr(moon));
    glUniform1f(sky_.uniform("u_is_moon"), 0.0f);
    glDepthMask(GL_FALSE);
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_POINTS, 0, kStarCount);
    // The moon where its light comes from, about a twentieth of the screen's height across.
    glUniform1f(sky_.uniform("u_is_moon"), 1.0f);
    glBindVertexArray(moon_vao_);
    const glm::vec3 to_moon = -env_.moon_direction;
    const float size = std::min(36.0f, max_point_size_ / scale);
    glVertexAttrib4f(0, to_moon.x, to_moon.y, to_moon.z, size);
    glDrawArrays(GL_POINTS, 0, 1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    stats_.sky_drawn = true;
}

void SceneRenderer::use_point_lights(const GlProgram& program, std::uint32_t mask) {
    std::uint32_t& held = &program == &lit_ ? lit_lights_ : unshadowed_lights_;
    if (held == mask) return;
    held = mask;
    GLfloat pos[Environment::kMaxPointLights * 4] = {};
    GLfloat color[Environment::kMaxPointLights * 3] = {};
    int n = 0;
    for (int i = 0; i < env_.point_count; ++i) {
        if (!(mask & (1u << i))) continue;
        const Environment::Point& pl = env_.points[static_cast<std::size_t>(i)];
        for (int k = 0; k < 3; ++k) {
            pos[n * 4 + k] = pl.position[k];
            color[n * 3 + k] = pl.radiance[k];
        }
        pos[n * 4 + 3] = pl.range;
        ++n;
    }
    glUniform1i(program.uniform("u_point_count"), n);
    if (n > 0) {
        glUniform4fv(program.uniform("u_point_pos"), n, pos);
        glUniform3fv(program.uniform("u_point_color"), n, color);
    }
}

void SceneRenderer::release_unused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::bind_instances(std::size_t offset) const {
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    const GLsizei stride = sizeof(Instance);
    const std::size_t base = offset * sizeof(Instance);
    for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + a * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + sizeof(glm::mat4)));
}

glm::mat4 SceneRenderer::fit_shadow(glm::vec3 dir, glm::vec3 focus, float half, int map_size) {
    if (!(glm::length(dir) > 1e-6f)) dir = glm::vec3(0.0f, -1.0f, 0.0f);
    dir = glm::normalize(dir);
    glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // No translation in the view: snapping the box in light space keeps the texel grid fixed in the world.
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1.0f));
    float texel = 2.0f * half / static_cast<float>(std::max(map_size, 1));
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // Deep enough towards the sun for tall casters standing outside the box's ground square.
    glm::mat4 proj =
        glm::orthoLH_NO(f.x - half, f.x + half, f.y - half, f.y + half, f.z - 150.0f, f.z + 150.0f);
    return proj * view;
}

glm::mat4 SceneRenderer::shadow_matrix(const Camera& cam) const {
    // Most of the square lies ahead, where the player looks; a strip stays behind the camera for the
    // shadows falling into view from there.
    const Object& o = cam.object();
    glm::vec3 focus = o.position() + o.forward() * (shadow_distance * 0.45f);
    return fit_shadow(env_.sun_direction, focus, shadow_distance * 0.75f, shadow_map_size);
}

std::uint64_t SceneRenderer::shadow_print(const glm::mat4& light_vp) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&light_vp, sizeof light_vp);
    for (const auto& [key, g] : groups_) {
        if (g.shadow.empty() || g.transparent) continue;
        mix(&g.mesh->vao, sizeof g.mesh->vao);
        mix(&g.mesh->index_count, sizeof g.mesh->index_count);
        for (const Instance& i : g.shadow)
            mix(&i.model, sizeof i.model);
    }
    return h == 0 ? 1 : h; // 0 stands for "no map drawn"
}

void SceneRenderer::draw_shadows(const glm::mat4& light_vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_map_size, shadow_map_size);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(light_vp));
    glDisable(GL_CULL_FACE); // thin parts (leaves, planes) cast from both sides
    for (auto& [key, g] : groups_) {
        if (g.shadow.empty() || g.transparent) continue;
        glBindVertexArray(g.mesh->vao);
        bind_instances(g.shadow_offset);
        glDrawElementsInstanced(GL_TRIANGLES, g.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.shadow.size()));
    }
    glBindVertexArray(0);
}

// One frame: the renderers are collected into groups (culled, levels chosen), the groups sorted
// and their instances uploaded, the shadow map drawn if it changed, then the main pass.
void SceneRenderer::render(int width, int height) {
    stats_ = Stats{};
    const Light* sun_light = Light::first();
    env_ = Environment::from(sun_light);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const Target out{static_cast<GLuint>(target), width, height};
    if (!ready_) {
        clear_target(out);
        return;
    }
    if (++frames_ % 300 == 0) release_unused();
    Camera* cam = find_camera();
    if (!cam) {
        clear_target(out);
        stats_.meshes = static_cast<int>(meshes_.size());
        return;
    }
    const View view = make_view(*cam, sun_light);
    collect(view);
    sort_groups(view.eye);
    upload_instances();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    shadow_pass(view);
    // The sky's clear waits until the shadow map is drawn: a software rasteriser keeps a clear
    // pending with the draws that follow it, while a clear followed by a switch to another
    // framebuffer is carried out on its own and the main pass then reads the cleared pixels back.
    clear_target(out);
    main_pass(view, height);
    stats_.meshes = static_cast<int>(meshes_.size());
}

void SceneRenderer::clear_target(const Target& out) const {
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    glViewport(0, 0, out.width, out.height);
    glClearColor(env_.sky_color.r, env_.sky_color.g, env_.sky_color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Camera* SceneRenderer::find_camera() {
    if (Camera* cam = Camera::main()) return cam;
    for (Camera* c : Engine::get().find_components<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

SceneRenderer::View SceneRenderer::make_view(const Camera& cam, const Light* sun_light) {
    View v;
    v.vp = cam.view_projection();
    frustum_planes(v.vp, v.planes);
    v.eye = cam.object().position();
    v.shadows = shadow_fbo_ && env_.has_sun && sun_light && sun_light->casts_shadows &&
                glm::length(env_.sun_radiance) > 0.001f;
    if (v.shadows) {
        v.light_vp = shadow_matrix(cam);
        frustum_planes(v.light_vp, v.light_planes);
    }
    // The sky behind is the fog's own colour, so what lies past the fog's end is never missed.
    v.fog_end = env_.fog_end();
    env_.gather_points(v.vp, v.eye, Time::time());
    stats_.point_lights = env_.point_count;
    return v;
}

std::uint32_t SceneRenderer::lights_reaching(glm::vec3 centre, float radius) const {
    std::uint32_t mask = 0;
    for (int i = 0; i < env_.point_count; ++i) {
        const Environment::Point& pl = env_.points[static_cast<std::size_t>(i)];
        const float reach = radius + pl.range;
        const glm::vec3 d = pl.position - centre;
        if (glm::dot(d, d) < reach * reach) mask |= 1u << i;
    }
    return mask;
}

SceneRenderer::Group& SceneRenderer::group_for(GpuMesh* mesh, const Material* material, bool faded) {
    auto [it, fresh] = groups_.try_emplace(GroupKey{mesh, material, faded});
    Group& g = it->second;
    if (fresh) {
        g.nearest = std::numeric_limits<float>::infinity();
        g.shadowed = false;
    }
    g.mesh = mesh;
    g.material = material;
    return g;
}

void SceneRenderer::collect(const View& view) {
    for (auto& [k, g] : groups_) {
        g.main.clear();
        g.shadow.clear();
        g.nearest = std::numeric_limits<float>::infinity();
        g.shadowed = false;
        g.lights = 0;
    }
    for (Renderer* r : Renderer::visible_set())
        collect_renderer(*r, view);
    // Drop the groups that were empty this frame (their materials may be gone).
    for (auto it = groups_.begin(); it != groups_.end();)
        it = it->second.main.empty() && it->second.shadow.empty() ? groups_.erase(it) : std::next(it);
}

void SceneRenderer::collect_renderer(Renderer& r, const View& view) {
    const MeshPtr& mesh = r.mesh();
    if (!mesh || mesh->indices.empty()) return;
    ++stats_.renderers;
    GpuMesh* gm = upload(mesh);
    const glm::mat4& world = r.world_matrix();
    const glm::vec3 centre = glm::vec3(world * glm::vec4(gm->centre, 1.0f));
    const float radius = gm->radius * max_scale(world);
    const float distance = std::max(glm::length(centre - view.eye) - radius, 0.0f);
    if (distance > view.fog_end) {
        ++stats_.fogged;
        return;
    }
    const bool in_view = sphere_visible(view.planes, centre, radius);
    const bool in_box = view.shadows && sphere_visible(view.light_planes, centre, radius);
    const bool caster = in_box && r.casts_shadows();
    if (!in_view && !caster) return;
    const int level = mesh->lod_for(distance * level_distance_factor);
    GpuMesh* drawn = level < 0 ? gm : upload(mesh->lods[static_cast<std::size_t>(level)].mesh);
    if (drawn->index_count == 0) return;
    const Material* mat = r.shared_material().get();
    Group& g = group_for(drawn, mat, false);
    const glm::vec4 tint = glm::clamp(mat->main_color(), glm::vec4(0.0f), glm::vec4(8.0f));
    g.transparent = tint.a < 0.999f;
    // A faded renderer is drawn see-through with the blended groups; its shadow stays with the
    // opaque group, so the ground under a faded tree keeps its shade.
    const bool faded = r.opacity() < 0.999f;
    auto add = [&](Group& to, const glm::vec4& colour) {
        to.main.push_back({world, colour});
        to.nearest = std::min(to.nearest, distance);
        to.lights |= lights_reaching(centre, radius);
        if (in_box) to.shadowed = true;
        ++stats_.drawn;
        stats_.triangles += drawn->index_count / 3;
        if (level >= 0) ++stats_.far_levels;
    };
    if (in_view && faded && r.opacity() > 0.0f) {
        Group& f = group_for(drawn, mat, true);
        f.transparent = true;
        add(f, glm::vec4(glm::vec3(tint), tint.a * r.opacity()));
    } else if (in_view && !faded) {
        add(g, tint);
    }
    if (caster) {
        g.shadow.push_back({world, tint});
        ++stats_.shadow_casters;
        stats_.shadow_triangles += drawn->index_count / 3;
    }
}

void SceneRenderer::sort_groups(glm::vec3 eye) {
    // Near first, inside each group and across the groups, so the depth test rejects hidden
    // fragments before they are shaded: the ground chunk under the player goes before the far hills,
    // the trees standing in front of the ground before it.
    auto distance2 = [&](const Instance& i) {
        glm::vec3 d = glm::vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    opaque_.clear();
    transparent_.clear();
    for (auto& [k, g] : groups_) {
        if (g.main.empty()) continue;
        if (g.transparent) {
            transparent_.push_back(&g);
            continue;
        }
        if (g.main.size() > 1)
            std::sort(g.main.begin(), g.main.end(),
                      [&](const Instance& a, const Instance& b) { return distance2(a) < distance2(b); });
        opaque_.push_back(&g);
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Group* a, const Group* b) { return a->nearest < b->nearest; });
    // See-through groups blend over what is behind them: far first.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Group* a, const Group* b) { return a->nearest > b->nearest; });
}

void SceneRenderer::upload_instances() {
    staging_.clear();
    for (auto& [k, g] : groups_) {
        g.main_offset = staging_.size();
        staging_.insert(staging_.end(), g.main.begin(), g.main.end());
        g.shadow_offset = staging_.size();
        staging_.insert(staging_.end(), g.shadow.begin(), g.shadow.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    if (staging_.size() > instance_capacity_)
        instance_capacity_ = std::max<std::size_t>(staging_.size() * 3 / 2, 1024);
    // Fresh storage every frame (orphaning last frame's) rather than waiting for the GPU to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    if (!staging_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                        staging_.data());
}

void SceneRenderer::shadow_pass(const View& view) {
    if (!view.shadows || stats_.shadow_casters == 0) {
        shadow_print_ = 0;
        return;
    }
    // The sun stands still for hours and the box moves in whole texels: while the box and every
    // caster keep their places the map from the last frame is the same picture.
    const std::uint64_t print = shadow_print(view.light_vp);
    if (print == shadow_print_) return;
    draw_shadows(view.light_vp);
    shadow_print_ = print;
    stats_.shadow_redrawn = true;
}

void SceneRenderer::set_main_uniforms(const View& view, bool shadow_map) {
    const glm::vec3 sun = env_.has_sun ? env_.sun_radiance : glm::vec3(0.0f);
    for (const GlProgram* p : {&unshadowed_, &lit_, &unshadowed_plain_, &lit_plain_}) {
        p->use();
        glUniformMatrix4fv(p->uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.vp));
        glUniformMatrix4fv(p->uniform("u_light_vp"), 1, GL_FALSE, glm::value_ptr(view.light_vp));
        glUniform3fv(p->uniform("u_sun_dir"), 1, glm::value_ptr(env_.sun_direction));
        glUniform3fv(p->uniform("u_moon_dir"), 1, glm::value_ptr(env_.moon_direction));
        glUniform3fv(p->uniform("u_moon"), 1, glm::value_ptr(env_.moon_radiance));
        glUniform3fv(p->uniform("u_fill"), 1, glm::value_ptr(env_.eye_fill));
        glUniform3fv(p->uniform("u_sun"), 1, glm::value_ptr(sun));
        glUniform3fv(p->uniform("u_amb_sky"), 1, glm::value_ptr(env_.ambient_sky));
        glUniform3fv(p->uniform("u_amb_ground"), 1, glm::value_ptr(env_.ambient_ground));
        glUniform3fv(p->uniform("u_sky"), 1, glm::value_ptr(env_.sky_color));
        glUniform3fv(p->uniform("u_camera"), 1, glm::value_ptr(view.eye));
        glUniform1f(p->uniform("u_fog"), env_.fog_density);
        glUniform1f(p->uniform("u_shadow_on"), shadow_map ? 1.0f : 0.0f);
        glUniform1f(p->uniform("u_texel"), 1.0f / static_cast<float>(shadow_map_size));
        glUniform1i(p->uniform("u_shadow"), 0);
    }
}

void SceneRenderer::draw_group(const Group& g, bool shadow_map, MainPassState& state) {
    const bool plain = env_.night <= 0.0f && g.lights == 0;
    const bool shadowed = shadow_map && g.shadowed;
    const GlProgram* wanted =
        plain ? (shadowed ? &lit_plain_ : &unshadowed_plain_) : (shadowed ? &lit_ : &unshadowed_);
    if (wanted != state.program) {
        wanted->use();
        state.program = wanted;
    }
    if (shadowed) ++stats_.shadowed_draws;
    if (!plain) use_point_lights(*wanted, g.lights);
    if (g.lights) ++stats_.point_lit_draws;
    const int cull = g.mesh->double_sided ? 0 : 1;
    if (cull != state.cull) {
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        state.cull = cull;
    }
    glBindVertexArray(g.mesh->vao);
    bind_instances(g.main_offset);
    glDrawElementsInstanced(GL_TRIANGLES, g.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.main.size()));
    ++stats_.draw_calls;
}

void SceneRenderer::main_pass(const View& view, int height) {
    const bool shadow_map = view.shadows && stats_.shadow_casters > 0;
    set_main_uniforms(view, shadow_map);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    lit_lights_ = unshadowed_lights_ = ~0u;
    MainPassState state;
    // Left-handed world: fronts appear clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Group* g : opaque_)
        draw_group(*g, shadow_map, state);
    // The night sky fills only what no opaque surface covered; the see-through parts go over it.
    glDisable(GL_CULL_FACE);
    draw_sky(view.vp, view.eye, height);
    state = MainPassState{};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Group* g : transparent_)
        draw_group(*g, shadow_map, state);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace 平台
