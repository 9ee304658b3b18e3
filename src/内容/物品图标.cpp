#include "内容/物品图标.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "内容/物品目录.h"
#include "平台/Log.h"
#include "平台/Resources.h"
#include "背包脚本/物品数据.h"

namespace 内容 {
namespace {

using 点 = glm::vec2;
using 色 = glm::vec4;

// ---------------------------------------------------------------- shapes
// A shape is a test "is this point inside" with a bounding box; the canvas samples it 4 × 4 times
// per pixel, which gives smooth edges at the icon's small size without any edge maths per shape.
// Coordinates are pixels of the 64 × 64 icon with y going down, as one sketches them.

struct 形 {
    std::function<bool(点)> 含;
    点 小{0.0f}, 大{0.0f};
};

形 圆(点 c, float r) {
    return {[c, r](点 p) { return glm::dot(p - c, p - c) <= r * r; }, c - r, c + r};
}

// An ellipse turned by 角 degrees (clockwise on screen, as y goes down).
形 椭圆(点 c, float rx, float ry, float 角 = 0.0f) {
    const float a = glm::radians(角), cs = std::cos(a), sn = std::sin(a);
    const float 外 = std::max(rx, ry);
    return {[=](点 p) {
                const 点 d = p - c;
                const float u = d.x * cs + d.y * sn, v = -d.x * sn + d.y * cs;
                return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f;
            },
            c - 外, c + 外};
}

// Any simple polygon, by the even-odd rule.
形 多边形(std::vector<点> 顶点) {
    点 小(1e9f), 大(-1e9f);
    for (auto v : 顶点) {
        小 = glm::min(小, v);
        大 = glm::max(大, v);
    }
    return {[顶点 = std::move(顶点)](点 p) {
                bool 里 = false;
                for (std::size_t i = 0, j = 顶点.size() - 1; i < 顶点.size(); j = i++) {
                    const 点 a = 顶点[i], b = 顶点[j];
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        里 = !里;
                }
                return 里;
            },
            小, 大};
}

// A stroke from a to b, r wide on each side, with round ends.
形 线(点 a, 点 b, float r) {
    return {[=](点 p) {
                const 点 ab = b - a;
                const float len2 = glm::dot(ab, ab);
                const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                const 点 d = p - (a + ab * t);
                return glm::dot(d, d) <= r * r;
            },
            glm::min(a, b) - r, glm::max(a, b) + r};
}

形 圆角矩形(点 小, 点 大, float r) {
    return {[=](点 p) {
                const 点 q = glm::clamp(p, 小 + r, 大 - r);
                return p.x >= 小.x && p.x <= 大.x && p.y >= 小.y && p.y <= 大.y &&
                       glm::dot(p - q, p - q) <= r * r;
            },
            小, 大};
}

形 交(形 a, 形 b) {
    return {[a, b](点 p) { return a.含(p) && b.含(p); }, glm::max(a.小, b.小), glm::min(a.大, b.大)};
}

形 差(形 a, 形 b) {
    return {[a, b](点 p) { return a.含(p) && !b.含(p); }, a.小, a.大};
}

形 并(形 a, 形 b) {
    return {[a, b](点 p) { return a.含(p) || b.含(p); }, glm::min(a.小, b.小), glm::max(a.大, b.大)};
}

// Everything above (below on screen) the line y = 界.
形 下方(float 界) {
    return {[界](点 p) { return p.y >= 界; }, {0.0f, 界}, {64.0f, 64.0f}};
}
形 上方(float 界) {
    return {[界](点 p) { return p.y <= 界; }, {0.0f, 0.0f}, {64.0f, 界}};
}

// A star of n points between the two radii.
形 星(点 c, float 外r, float 内r, int n = 4, float 起角 = -90.0f) {
    std::vector<点> v;
    for (int i = 0; i < n * 2; ++i) {
        const float a = glm::radians(起角 + 180.0f * i / n);
        const float r = i % 2 ? 内r : 外r;
        v.push_back(c + 点(std::cos(a), std::sin(a)) * r);
    }
    return 多边形(std::move(v));
}

// ---------------------------------------------------------------- paint

using 着色 = std::function<色(点)>;

色 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// Colour along the line from a to b.
着色 渐变(点 a, 色 ca, 点 b, 色 cb) {
    return [=](点 p) {
        const 点 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::mix(ca, cb, t);
    };
}

// Colour by distance from c: 内 at c, 外 at r and beyond (a lit ball).
着色 径向(点 c, float r, 色 内, 色 外) {
    return [=](点 p) { return glm::mix(内, 外, std::clamp(glm::length(p - c) / r, 0.0f, 1.0f)); };
}

// The canvas keeps premultiplied colour, so layers composite with the plain "over" rule.
class 画板 {
  public:
    static constexpr int 边 = k图标边长;

    void 画(const 形& f, const 着色& 颜色) {
        const int x0 = std::max(0, static_cast<int>(std::floor(f.小.x))),
                  y0 = std::max(0, static_cast<int>(std::floor(f.小.y)));
        const int x1 = std::min(边 - 1, static_cast<int>(std::ceil(f.大.x))),
                  y1 = std::min(边 - 1, static_cast<int>(std::ceil(f.大.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int 中 = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (f.含({x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f})) ++中;
                if (!中) continue;
                const 色 c = glm::clamp(颜色({x + 0.5f, y + 0.5f}), 色(0.0f), 色(1.0f));
                const float a = c.a * 中 / 16.0f;
                色& d = 像[static_cast<std::size_t>(y) * 边 + x];
                d = 色(glm::vec3(c) * a, a) + d * (1.0f - a);
            }
    }
    void 画(const 形& f, 色 颜色) {
        画(f, [颜色](点) { return 颜色; });
    }

    // A dark rim of the given width around everything drawn so far, laid under it, so the picture
    // stands out from light and dark cells alike.
    void 描边(float 宽, 色 颜色) {
        std::vector<float> 原(像.size());
        for (std::size_t i = 0; i < 像.size(); ++i)
            原[i] = 像[i].a;
        const int R = static_cast<int>(std::ceil(宽));
        for (int y = 0; y < 边; ++y)
            for (int x = 0; x < 边; ++x) {
                float o = 0.0f;
                for (int dy = -R; dy <= R; ++dy)
                    for (int dx = -R; dx <= R; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= 边 || ny >= 边) continue;
                        const float 权 = std::clamp(宽 + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                        o = std::max(o, 原[static_cast<std::size_t>(ny) * 边 + nx] * 权);
                    }
                色& d = 像[static_cast<std::size_t>(y) * 边 + x];
                const float a = 颜色.a * o;
                d = d + 色(glm::vec3(颜色) * a, a) * (1.0f - d.a);
            }
    }

    // Straight RGBA bytes, rows bottom-up as sprites keep them.
    std::vector<std::uint8_t> 像素() const {
        std::vector<std::uint8_t> 出(像.size() * 4);
        auto 字节 = [](float f) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
        };
        for (int y = 0; y < 边; ++y)
            for (int x = 0; x < 边; ++x) {
                const 色 c = 像[static_cast<std::size_t>(y) * 边 + x];
                const glm::vec3 直 = c.a > 1e-4f ? glm::vec3(c) / c.a : glm::vec3(0.0f);
                const std::size_t i = (static_cast<std::size_t>(边 - 1 - y) * 边 + x) * 4;
                出[i] = 字节(直.r);
                出[i + 1] = 字节(直.g);
                出[i + 2] = 字节(直.b);
                出[i + 3] = 字节(c.a);
            }
        return 出;
    }

  private:
    std::vector<色> 像 = std::vector<色>(static_cast<std::size_t>(边) * 边, 色(0.0f));
};

// ---------------------------------------------------------------- pieces several icons share

const 色 k描边色 = rgb(0.09f, 0.06f, 0.05f);
const 色 k高光 = rgb(1.0f, 1.0f, 1.0f, 0.55f);

// A flame standing on 底, 高 tall.
void 火焰(画板& 板, 点 底, float 高, float 宽) {
    板.画(并(圆(底 - 点(0, 宽 * 0.9f), 宽),
             多边形({底 - 点(0, 高), 底 + 点(-宽 * 0.95f, -宽), 底 + 点(宽 * 0.95f, -宽)})),
          渐变(底 - 点(0, 高), rgb(1.0f, 0.78f, 0.2f), 底, rgb(0.95f, 0.32f, 0.08f)));
    const float 内 = 宽 * 0.5f;
    板.画(并(圆(底 - 点(0, 内 * 1.1f), 内), 多边形({底 - 点(0, 高 * 0.62f), 底 + 点(-内 * 0.95f, -内 * 1.2f),
                                                    底 + 点(内 * 0.95f, -内 * 1.2f)})),
          rgb(1.0f, 0.95f, 0.55f));
}

// A sword from the hilt's end 柄端 towards its tip 尖, blade 刃宽 wide.
void 剑(画板& 板, 点 柄端, 点 尖, float 刃宽, const 着色& 刃色, 色 刃线, 色 护手色, 色 柄色) {
    const 点 向 = glm::normalize(尖 - 柄端), 侧(-向.y, 向.x);
    const float 长 = glm::length(尖 - 柄端);
    const 点 护手 = 柄端 + 向 * (长 * 0.27f);
    const 点 刃根 = 护手 + 向 * 2.0f, 刃肩 = 尖 - 向 * (刃宽 * 1.1f);
    板.画(多边形({刃根 + 侧 * 刃宽 * 0.5f, 刃肩 + 侧 * 刃宽 * 0.5f, 尖, 刃肩 - 侧 * 刃宽 * 0.5f,
                  刃根 - 侧 * 刃宽 * 0.5f}),
          刃色);
    板.画(线(刃根 + 向 * 2.0f, 刃肩, 1.1f), 刃线);
    板.画(线(柄端, 护手, 2.8f), 柄色);
    板.画(线(护手 + 侧 * 9.0f, 护手 - 侧 * 9.0f, 3.0f), 护手色);
    板.画(圆(柄端, 3.8f), 护手色);
}

// Grill marks or bark lines: short parallel strokes inside a shape.
void 条纹(画板& 板, const 形& 里, 点 起, 点 步, 点 方向, int n, float 宽, 色 颜色) {
    for (int i = 0; i < n; ++i) {
        const 点 c = 起 + 步 * float(i);
        板.画(交(线(c - 方向, c + 方向, 宽), 里), 颜色);
    }
}

// ---------------------------------------------------------------- the pictures

void 画木头(画板& 板) {
    // A log lying across, its cut end towards the viewer's right, a second one behind it.
    板.画(圆角矩形({8, 12}, {44, 30}, 8),
          渐变({0, 12}, rgb(0.55f, 0.36f, 0.18f), {0, 30}, rgb(0.38f, 0.23f, 0.11f)));
    板.画(椭圆({45, 21}, 5, 9), rgb(0.80f, 0.63f, 0.38f));
    const 形 身 = 圆角矩形({6, 28}, {48, 54}, 12);
    板.画(身, 渐变({0, 28}, rgb(0.66f, 0.43f, 0.22f), {0, 54}, rgb(0.42f, 0.26f, 0.12f)));
    条纹(板, 身, {12, 35}, {8, 0}, {3, 0}, 4, 1.0f, rgb(0.33f, 0.20f, 0.09f));
    条纹(板, 身, {16, 46}, {9, 0}, {3, 0}, 3, 1.0f, rgb(0.33f, 0.20f, 0.09f));
    板.画(椭圆({49, 41}, 8, 13), rgb(0.90f, 0.74f, 0.48f));
    板.画(差(椭圆({49, 41}, 5.5f, 9), 椭圆({49, 41}, 4.2f, 7)), rgb(0.70f, 0.52f, 0.30f));
    板.画(圆({49, 41}, 1.8f), rgb(0.62f, 0.44f, 0.24f));
    板.描边(2.0f, k描边色);
}

void 画橡胶(画板& 板) {
    // A milky drop of sap.
    const 形 滴 = 并(圆({32, 40}, 16), 多边形({{32, 6}, {17.5f, 34}, {46.5f, 34}}));
    板.画(滴, 渐变({20, 10}, rgb(0.99f, 0.95f, 0.74f), {44, 56}, rgb(0.86f, 0.70f, 0.32f)));
    板.画(椭圆({25, 39}, 3.5f, 6.5f, 20), k高光);
    板.画(圆({28, 49}, 2), rgb(1, 1, 1, 0.4f));
    板.描边(2.0f, k描边色);
}

void 画碎石(画板& 板) {
    // Three grey chips with a lit facet each.
    板.画(多边形({{6, 40}, {14, 28}, {28, 26}, {34, 38}, {28, 54}, {12, 54}}), rgb(0.55f, 0.55f, 0.58f));
    板.画(多边形({{14, 28}, {28, 26}, {24, 36}, {10, 36}}), rgb(0.72f, 0.72f, 0.75f));
    板.画(多边形({{30, 46}, {38, 34}, {52, 34}, {58, 46}, {50, 58}, {36, 58}}), rgb(0.48f, 0.47f, 0.46f));
    板.画(多边形({{38, 34}, {52, 34}, {50, 42}, {36, 42}}), rgb(0.66f, 0.65f, 0.63f));
    板.画(多边形({{26, 14}, {36, 8}, {46, 12}, {46, 24}, {36, 28}, {26, 24}}), rgb(0.62f, 0.63f, 0.66f));
    板.画(多边形({{26, 14}, {36, 8}, {46, 12}, {36, 17}}), rgb(0.80f, 0.80f, 0.83f));
    板.描边(2.0f, k描边色);
}

void 画地狱石(画板& 板) {
    // A black rock with glowing seams.
    const 形 石 = 多边形({{8, 38}, {16, 16}, {34, 8}, {52, 16}, {58, 36}, {48, 56}, {20, 58}});
    板.画(石, 渐变({16, 10}, rgb(0.30f, 0.18f, 0.18f), {48, 58}, rgb(0.08f, 0.05f, 0.06f)));
    板.画(多边形({{16, 16}, {34, 8}, {30, 22}, {18, 28}}), rgb(0.36f, 0.24f, 0.24f));
    const 色 熔 = rgb(1.0f, 0.42f, 0.08f), 芯 = rgb(1.0f, 0.85f, 0.35f);
    const std::pair<点, 点> 缝[] = {{{14, 40}, {28, 34}},
                                    {{28, 34}, {36, 44}},
                                    {{36, 44}, {50, 38}},
                                    {{28, 34}, {32, 22}},
                                    {{36, 44}, {32, 54}}};
    for (auto [a, b] : 缝)
        板.画(交(线(a, b, 2.2f), 石), 熔);
    for (auto [a, b] : 缝)
        板.画(交(线(a, b, 0.9f), 石), 芯);
    板.描边(2.0f, k描边色);
}

void 画无形刀(画板& 板) {
    // A broken blade one can almost see through: a pale ghost of an edge on a solid hilt.
    const 点 柄端{12, 52}, 尖{50, 14};
    const 点 向 = glm::normalize(尖 - 柄端), 侧(-向.y, 向.x);
    const 点 根 = 柄端 + 向 * 14.0f;
    板.画(多边形({根 + 侧 * 5.0f, 根 + 向 * 24.0f + 侧 * 5.0f, 根 + 向 * 27.0f + 侧 * 1.0f,
                  根 + 向 * 31.0f + 侧 * 3.0f, 根 + 向 * 36.0f - 侧 * 1.0f, 根 + 向 * 30.0f - 侧 * 5.0f,
                  根 - 侧 * 5.0f}),
          rgb(0.72f, 0.90f, 1.0f, 0.45f));
    板.画(线(根 + 向 * 2.0f, 根 + 向 * 26.0f, 1.0f), rgb(0.90f, 0.98f, 1.0f, 0.8f));
    for (float s : {-1.0f, 1.0f})
        板.画(线(根 + 向 * 6.0f + 侧 * 5.0f * s, 根 + 向 * 30.0f + 侧 * 4.0f * s, 0.6f),
              rgb(0.85f, 0.95f, 1.0f, 0.9f));
    板.画(线(柄端, 根, 2.8f), rgb(0.30f, 0.30f, 0.36f));
    板.画(线(根 + 侧 * 8.0f, 根 - 侧 * 8.0f, 2.6f), rgb(0.55f, 0.58f, 0.66f));
    板.画(圆(柄端, 3.6f), rgb(0.55f, 0.58f, 0.66f));
    板.描边(1.6f, rgb(0.12f, 0.14f, 0.22f, 0.9f));
}

void 画金丹(画板& 板) {
    // A golden pill on a little red cloth, with a glint.
    板.画(椭圆({32, 50}, 20, 7), rgb(0.70f, 0.14f, 0.12f));
    板.画(椭圆({32, 48}, 20, 5), rgb(0.84f, 0.22f, 0.16f));
    板.画(圆({32, 32}, 16), 径向({26, 26}, 22, rgb(1.0f, 0.95f, 0.62f), rgb(0.80f, 0.48f, 0.06f)));
    板.画(椭圆({25, 25}, 4, 6, -35), k高光);
    板.画(星({52, 12}, 8, 2), rgb(1.0f, 0.96f, 0.7f));
    板.描边(2.0f, k描边色);
}

void 画木塔(画板& 板) {
    // A wooden watchtower: legs, a platform and a red roof.
    const 色 木 = rgb(0.58f, 0.38f, 0.20f), 暗木 = rgb(0.42f, 0.27f, 0.13f);
    板.画(线({18, 60}, {24, 28}, 3.0f), 暗木);
    板.画(线({46, 60}, {40, 28}, 3.0f), 暗木);
    板.画(线({20, 52}, {42, 38}, 2.0f), 暗木);
    板.画(线({44, 52}, {22, 38}, 2.0f), 暗木);
    板.画(圆角矩形({16, 24}, {48, 32}, 2), 木);
    板.画(圆角矩形({20, 16}, {44, 25}, 1), rgb(0.66f, 0.45f, 0.25f));
    板.画(圆角矩形({30, 18}, {34, 23}, 1), rgb(0.18f, 0.10f, 0.06f));
    板.画(多边形({{12, 17}, {32, 3}, {52, 17}}),
          渐变({32, 3}, rgb(0.82f, 0.30f, 0.20f), {32, 17}, rgb(0.58f, 0.18f, 0.12f)));
    板.描边(2.0f, k描边色);
}

void 画木火堆(画板& 板) {
    // Two crossed logs on a ring of stones, burning.
    for (float x : {10.0f, 20.0f, 44.0f, 54.0f})
        板.画(椭圆({x, 56}, 6, 4), rgb(0.55f, 0.55f, 0.57f));
    板.画(线({10, 54}, {52, 42}, 4.5f), rgb(0.50f, 0.31f, 0.15f));
    板.画(线({54, 54}, {12, 42}, 4.5f), rgb(0.60f, 0.39f, 0.20f));
    火焰(板, {32, 46}, 40, 12);
    板.描边(2.0f, k描边色);
}

void 画木墙(画板& 板) {
    // A palisade of pointed stakes held by a beam.
    for (int i = 0; i < 4; ++i) {
        const float x = 7.0f + i * 13.0f;
        const float 顶 = i % 2 ? 12.0f : 8.0f;
        板.画(多边形({{x, 顶 + 7}, {x + 5.5f, 顶}, {x + 11, 顶 + 7}, {x + 11, 58}, {x, 58}}),
              渐变({x, 0}, rgb(0.70f, 0.48f, 0.26f), {x + 11, 0}, rgb(0.48f, 0.31f, 0.15f)));
    }
    板.画(圆角矩形({4, 24}, {60, 30}, 2), rgb(0.36f, 0.22f, 0.10f));
    板.画(圆角矩形({4, 44}, {60, 50}, 2), rgb(0.36f, 0.22f, 0.10f));
    板.描边(2.0f, k描边色);
}

void 画木宝箱(画板& 板) {
    // A plain plank box with an iron latch: the chest one builds.
    const 形 身 = 圆角矩形({8, 28}, {56, 56}, 3);
    板.画(身, rgb(0.62f, 0.42f, 0.22f));
    条纹(板, 身, {8, 37}, {0, 9}, {48, 0}, 2, 0.7f, rgb(0.42f, 0.27f, 0.13f));
    板.画(圆角矩形({8, 14}, {56, 29}, 5),
          渐变({0, 14}, rgb(0.74f, 0.52f, 0.29f), {0, 29}, rgb(0.58f, 0.39f, 0.20f)));
    板.画(圆角矩形({8, 27}, {56, 31}, 1), rgb(0.34f, 0.21f, 0.10f));
    for (float x : {12.0f, 48.0f})
        板.画(圆角矩形({x, 14}, {x + 4, 56}, 1), rgb(0.40f, 0.40f, 0.42f));
    板.画(圆角矩形({28, 24}, {36, 36}, 1.5f), rgb(0.70f, 0.70f, 0.72f));
    板.画(圆({32, 31}, 1.5f), rgb(0.15f, 0.15f, 0.17f));
    板.描边(2.0f, k描边色);
}

void 画照明塔(画板& 板) {
    // A tall post with a bright lamp on top and its glow.
    板.画(圆({32, 16}, 15), rgb(1.0f, 0.92f, 0.45f, 0.30f));
    板.画(多边形({{22, 60}, {27, 50}, {37, 50}, {42, 60}}), rgb(0.45f, 0.45f, 0.48f));
    板.画(圆角矩形({29, 22}, {35, 52}, 1),
          渐变({29, 0}, rgb(0.50f, 0.34f, 0.18f), {35, 0}, rgb(0.36f, 0.23f, 0.11f)));
    板.画(圆({32, 17}, 7.5f), 径向({30, 15}, 8, rgb(1.0f, 1.0f, 0.85f), rgb(1.0f, 0.80f, 0.25f)));
    板.画(多边形({{22, 10}, {32, 3}, {42, 10}}), rgb(0.30f, 0.30f, 0.33f));
    板.描边(1.6f, k描边色);
}

void 画熔炉(画板& 板) {
    // A stone oven with a chimney and fire in its mouth.
    板.画(圆角矩形({38, 6}, {48, 26}, 1), rgb(0.46f, 0.44f, 0.43f));
    const 形 身 = 圆角矩形({8, 20}, {56, 58}, 10);
    板.画(身, 渐变({0, 20}, rgb(0.68f, 0.66f, 0.63f), {0, 58}, rgb(0.46f, 0.44f, 0.42f)));
    条纹(板, 身, {32, 30}, {0, 10}, {24, 0}, 3, 0.7f, rgb(0.36f, 0.35f, 0.34f));
    const 形 口 = 并(圆({32, 44}, 10), 圆角矩形({22, 44}, {42, 58}, 0));
    板.画(口, rgb(0.14f, 0.08f, 0.06f));
    板.画(交(椭圆({32, 56}, 10, 7), 口), rgb(1.0f, 0.50f, 0.10f));
    板.画(交(椭圆({32, 57}, 5, 4), 口), rgb(1.0f, 0.90f, 0.45f));
    板.描边(2.0f, k描边色);
}

void 画玉米种子(画板& 板) {
    // A small heap of golden kernels.
    const 点 粒[] = {{20, 44}, {34, 46}, {48, 42}, {27, 32}, {41, 31}, {34, 19}};
    const float 角[] = {-25, 5, 30, -10, 20, 0};
    for (int i = 0; i < 6; ++i) {
        板.画(椭圆(粒[i], 6.5f, 8.5f, 角[i]),
              渐变(粒[i] - 点(0, 8), rgb(1.0f, 0.90f, 0.45f), 粒[i] + 点(0, 8), rgb(0.88f, 0.62f, 0.12f)));
        板.画(椭圆(粒[i] + 点(-1.5f, -3), 2, 3, 角[i]), rgb(1, 1, 0.9f, 0.5f));
    }
    板.描边(2.0f, k描边色);
}

void 画树苗(画板& 板) {
    // A sprout with two leaves in a mound of earth.
    板.画(椭圆({32, 54}, 22, 8), 渐变({0, 46}, rgb(0.50f, 0.34f, 0.20f), {0, 62}, rgb(0.34f, 0.22f, 0.12f)));
    板.画(线({32, 52}, {32, 24}, 2.2f), rgb(0.28f, 0.52f, 0.20f));
    板.画(椭圆({21, 28}, 11, 5.5f, 25),
          渐变({12, 24}, rgb(0.55f, 0.88f, 0.38f), {30, 32}, rgb(0.30f, 0.62f, 0.22f)));
    板.画(椭圆({43, 20}, 12, 6, -30),
          渐变({52, 14}, rgb(0.55f, 0.88f, 0.38f), {34, 26}, rgb(0.30f, 0.62f, 0.22f)));
    板.画(线({14, 31}, {29, 26}, 0.6f), rgb(0.22f, 0.45f, 0.15f));
    板.画(线({52, 14}, {35, 25}, 0.6f), rgb(0.22f, 0.45f, 0.15f));
    板.描边(2.0f, k描边色);
}

void 画石头种子(画板& 板) {
    // A grey spotted seed with a green tip: stone that grows.
    const 形 籽 = 椭圆({32, 38}, 15, 20, 15);
    板.画(籽, 径向({27, 30}, 24, rgb(0.78f, 0.80f, 0.84f), rgb(0.42f, 0.44f, 0.50f)));
    const 点 斑[] = {{26, 42}, {36, 30}, {38, 46}, {30, 52}, {24, 32}};
    for (auto p : 斑)
        板.画(交(圆(p, 2.2f), 籽), rgb(0.30f, 0.31f, 0.36f));
    板.画(椭圆({38, 14}, 7, 3.5f, -40), rgb(0.42f, 0.78f, 0.32f));
    板.画(椭圆({27, 28}, 3, 5, 15), k高光);
    板.描边(2.0f, k描边色);
}

void 画木刀(画板& 板) {
    剑(板, {11, 53}, {54, 10}, 9.0f,
       渐变({20, 44}, rgb(0.90f, 0.74f, 0.48f), {54, 10}, rgb(0.78f, 0.60f, 0.36f)), rgb(0.62f, 0.45f, 0.25f),
       rgb(0.45f, 0.29f, 0.14f), rgb(0.36f, 0.22f, 0.10f));
    板.描边(2.0f, k描边色);
}

void 画暗黑之刃(画板& 板) {
    // A black-violet blade in a violet haze, with a spiked guard.
    板.画(线({24, 42}, {52, 12}, 10.0f), rgb(0.62f, 0.22f, 0.90f, 0.28f));
    剑(板, {11, 53}, {56, 8}, 12.0f,
       渐变({20, 44}, rgb(0.20f, 0.06f, 0.30f), {56, 8}, rgb(0.45f, 0.18f, 0.62f)), rgb(0.85f, 0.45f, 1.0f),
       rgb(0.62f, 0.12f, 0.20f), rgb(0.15f, 0.10f, 0.16f));
    for (auto p : {点(10, 34), 点(30, 54)})
        板.画(多边形({p, 点(20, 44) + (p - 点(20, 44)) * 0.4f + 点(2, 2),
                      点(20, 44) + (p - 点(20, 44)) * 0.4f - 点(2, 2)}),
              rgb(0.62f, 0.12f, 0.20f));
    板.描边(1.8f, rgb(0.05f, 0.02f, 0.08f));
}

void 画木盔(画板& 板) {
    // A rounded wooden helmet with a brim, a ridge and rivets.
    板.画(交(圆({32, 38}, 22), 上方(40)),
          渐变({0, 16}, rgb(0.74f, 0.52f, 0.28f), {0, 40}, rgb(0.52f, 0.34f, 0.16f)));
    板.画(交(线({32, 16}, {32, 40}, 2.5f), 圆({32, 38}, 22)), rgb(0.80f, 0.60f, 0.34f));
    板.画(圆角矩形({6, 38}, {58, 47}, 3), rgb(0.44f, 0.28f, 0.13f));
    for (float x : {14.0f, 24.0f, 40.0f, 50.0f})
        板.画(圆({x, 42.5f}, 1.6f), rgb(0.75f, 0.75f, 0.78f));
    板.画(椭圆({22, 26}, 3, 6, 35), rgb(1, 1, 1, 0.35f));
    板.描边(2.0f, k描边色);
}

void 画木甲(画板& 板) {
    // A wooden breastplate: shoulders, planks and a belt.
    const 形 甲 = 差(多边形({{10, 14}, {22, 8}, {42, 8}, {54, 14}, {52, 30}, {47, 58}, {17, 58}, {12, 30}}),
                     圆({32, 8}, 9));
    板.画(甲, 渐变({10, 10}, rgb(0.72f, 0.50f, 0.27f), {50, 58}, rgb(0.50f, 0.32f, 0.15f)));
    条纹(板, 甲, {32, 24}, {0, 8}, {24, 0}, 2, 0.8f, rgb(0.38f, 0.24f, 0.11f));
    板.画(交(线({32, 16}, {32, 44}, 0.8f), 甲), rgb(0.38f, 0.24f, 0.11f));
    板.画(交(圆角矩形({8, 42}, {56, 48}, 1), 甲), rgb(0.30f, 0.20f, 0.12f));
    板.画(圆角矩形({29, 41}, {35, 49}, 1), rgb(0.80f, 0.70f, 0.35f));
    板.描边(2.0f, k描边色);
}

void 画火把(画板& 板) {
    // A stick with a cloth wrap, lit.
    板.画(线({22, 60}, {36, 28}, 3.5f),
          渐变({22, 60}, rgb(0.40f, 0.25f, 0.12f), {36, 28}, rgb(0.60f, 0.40f, 0.21f)));
    板.画(线({33, 34}, {38, 24}, 5.0f), rgb(0.62f, 0.56f, 0.44f));
    板.画(线({30, 37}, {35, 34}, 1.0f), rgb(0.40f, 0.35f, 0.26f));
    火焰(板, {38, 24}, 22, 8);
    板.描边(2.0f, k描边色);
}

// The meat's piece and bone; 生 is raw.
void 肉块(画板& 板, bool 生) {
    板.画(线({40, 26}, {52, 12}, 3.6f), rgb(0.95f, 0.92f, 0.84f));
    板.画(圆({51, 9}, 3.6f), rgb(0.95f, 0.92f, 0.84f));
    板.画(圆({55, 13}, 3.6f), rgb(0.95f, 0.92f, 0.84f));
    const 形 肉 = 椭圆({28, 38}, 21, 16, -25);
    if (生) {
        板.画(肉, rgb(0.98f, 0.80f, 0.74f));
        板.画(椭圆({28, 38}, 18, 13, -25),
              径向({24, 34}, 20, rgb(0.95f, 0.40f, 0.40f), rgb(0.72f, 0.14f, 0.18f)));
        板.画(椭圆({24, 36}, 5, 2, -25), rgb(1.0f, 0.85f, 0.82f));
    } else {
        板.画(肉, 径向({24, 34}, 22, rgb(0.76f, 0.44f, 0.20f), rgb(0.45f, 0.22f, 0.08f)));
        条纹(板, 肉, {14, 32}, {9, 4}, {-4, 6}, 4, 1.3f, rgb(0.25f, 0.11f, 0.04f));
        板.画(椭圆({20, 30}, 4, 2, -25), rgb(1.0f, 0.85f, 0.6f, 0.45f));
    }
    板.描边(2.0f, k描边色);
}

// The cob; 烤 is roasted on a stick, else fresh in its green husk.
void 玉米棒(画板& 板, bool 烤) {
    if (烤) 板.画(线({18, 60}, {28, 44}, 2.2f), rgb(0.55f, 0.38f, 0.20f));
    const 形 棒 = 椭圆({36, 28}, 9.5f, 21, 30);
    板.画(棒, 烤 ? 色(rgb(0.90f, 0.58f, 0.18f)) : 色(rgb(0.99f, 0.86f, 0.30f)));
    for (int i = -4; i <= 4; ++i)
        for (int j = -2; j <= 2; ++j) {
            const 点 p = 点(36, 28) + 点(0.5f, 0.866f) * (i * 4.6f) + 点(0.866f, -0.5f) * (j * 4.2f);
            板.画(交(圆(p, 1.4f), 棒), 烤 ? 色(rgb(0.60f, 0.32f, 0.08f)) : 色(rgb(0.88f, 0.66f, 0.12f)));
        }
    if (烤) {
        for (auto p : {点(32, 22), 点(40, 34), 点(30, 38)})
            板.画(交(椭圆(p, 4, 3, 30), 棒), rgb(0.22f, 0.12f, 0.06f));
    } else {
        板.画(多边形({{26, 46}, {14, 58}, {8, 50}, {22, 36}, {30, 30}}), rgb(0.40f, 0.72f, 0.28f));
        板.画(多边形({{28, 48}, {32, 62}, {24, 60}, {20, 44}}), rgb(0.30f, 0.58f, 0.20f));
    }
    板.描边(2.0f, k描边色);
}

void 画苹果(画板& 板) {
    板.画(并(圆({25, 38}, 15), 圆({39, 38}, 15)),
          径向({24, 32}, 24, rgb(1.0f, 0.42f, 0.36f), rgb(0.68f, 0.06f, 0.08f)));
    板.画(线({32, 26}, {35, 12}, 1.8f), rgb(0.40f, 0.24f, 0.10f));
    板.画(椭圆({43, 15}, 8, 4, -20), rgb(0.36f, 0.70f, 0.26f));
    板.画(椭圆({22, 34}, 3, 6, 25), k高光);
    板.描边(2.0f, k描边色);
}

void 画普通药水(画板& 板) {
    // A round glass flask of red potion with a cork.
    const 形 瓶 = 并(圆({32, 42}, 16), 圆角矩形({26, 14}, {38, 32}, 1));
    板.画(瓶, rgb(0.82f, 0.92f, 0.96f, 0.55f));
    板.画(交(圆({32, 42}, 13.5f), 下方(36)),
          渐变({0, 36}, rgb(1.0f, 0.30f, 0.35f), {0, 56}, rgb(0.70f, 0.05f, 0.12f)));
    板.画(圆角矩形({24, 12}, {40, 16}, 1.5f), rgb(0.70f, 0.86f, 0.92f));
    板.画(圆角矩形({27, 4}, {37, 13}, 2), rgb(0.74f, 0.55f, 0.32f));
    板.画(椭圆({24, 38}, 2.5f, 5.5f, 20), k高光);
    板.描边(2.0f, k描边色);
}

void 画普通宝箱(画板& 板) {
    // A treasure chest: red with gold bands, a round lid and a glint, unlike the plank box.
    const 形 盖 = 交(椭圆({32, 30}, 24, 16), 上方(30));
    板.画(盖, 渐变({0, 14}, rgb(0.82f, 0.24f, 0.20f), {0, 30}, rgb(0.60f, 0.12f, 0.12f)));
    const 形 身 = 圆角矩形({8, 30}, {56, 56}, 2);
    板.画(身, 渐变({0, 30}, rgb(0.72f, 0.18f, 0.16f), {0, 56}, rgb(0.48f, 0.08f, 0.10f)));
    const 色 金 = rgb(1.0f, 0.80f, 0.28f);
    for (float x : {15.0f, 45.0f})
        板.画(交(圆角矩形({x, 10}, {x + 5, 56}, 0), 并(盖, 身)), 金);
    板.画(圆角矩形({8, 28}, {56, 32}, 1), 金);
    板.画(圆角矩形({27, 28}, {37, 40}, 2), 金);
    板.画(并(圆({32, 33}, 1.8f), 圆角矩形({31.2f, 33}, {32.8f, 37}, 0)), rgb(0.25f, 0.12f, 0.05f));
    板.画(星({52, 9}, 7, 1.8f), rgb(1.0f, 0.97f, 0.75f));
    板.描边(2.0f, k描边色);
}

void 画货币(画板& 板) {
    // A round cash coin with its square hole.
    const 形 币 = 差(圆({32, 32}, 24), 圆角矩形({26, 26}, {38, 38}, 0.5f));
    板.画(币, 径向({24, 22}, 34, rgb(1.0f, 0.92f, 0.50f), rgb(0.80f, 0.52f, 0.08f)));
    板.画(差(圆({32, 32}, 20), 圆({32, 32}, 18.5f)), rgb(0.66f, 0.42f, 0.06f));
    板.画(差(圆角矩形({23, 23}, {41, 41}, 1), 圆角矩形({26, 26}, {38, 38}, 0.5f)), rgb(0.88f, 0.64f, 0.16f));
    for (auto p : {点(32, 15), 点(32, 49), 点(15, 32), 点(49, 32)})
        板.画(圆角矩形(p - 点(2.5f), p + 点(2.5f), 0.5f), rgb(0.62f, 0.40f, 0.06f));
    板.画(椭圆({20, 20}, 3, 6, -45), rgb(1, 1, 1, 0.45f));
    板.描边(2.0f, k描边色);
}

// An icon name the catalogue does not know: a plain grey tile, never an empty cell.
void 画未知(画板& 板) {
    板.画(圆角矩形({8, 8}, {56, 56}, 8), rgb(0.55f, 0.55f, 0.55f));
    板.画(圆({32, 32}, 10), rgb(0.40f, 0.40f, 0.40f));
    板.描边(1.5f, k描边色);
}

const std::map<std::string, std::function<void(画板&)>>& 画法表() {
    static const std::map<std::string, std::function<void(画板&)>> 表 = {
        {"木头", 画木头},
        {"橡胶", 画橡胶},
        {"碎石", 画碎石},
        {"地狱石", 画地狱石},
        {"无形刀", 画无形刀},
        {"金丹", 画金丹},
        {"木塔", 画木塔},
        {"木火堆", 画木火堆},
        {"木墙", 画木墙},
        {"木宝箱", 画木宝箱},
        {"照明塔", 画照明塔},
        {"熔炉", 画熔炉},
        {"玉米种子", 画玉米种子},
        {"树苗", 画树苗},
        {"石头种子", 画石头种子},
        {"木刀", 画木刀},
        {"暗黑之刃", 画暗黑之刃},
        {"木盔", 画木盔},
        {"木甲", 画木甲},
        {"火把", 画火把},
        {"肉", [](画板& b) { 肉块(b, true); }},
        {"考肉", [](画板& b) { 肉块(b, false); }},
        {"玉米", [](画板& b) { 玉米棒(b, false); }},
        {"考玉米", [](画板& b) { 玉米棒(b, true); }},
        {"苹果", 画苹果},
        {"普通药水", 画普通药水},
        {"普通宝箱", 画普通宝箱},
        {"货币", 画货币},
    };
    return 表;
}

// The item an icon name belongs to: the catalogue's entry, else the name after "图标/".
std::string 物品名(const std::string& 图标名) {
    for (const auto& 定义 : 物品目录::全部())
        if (定义 && 定义->图标 == 图标名) return 定义->名称;
    const std::string 前缀 = "图标/";
    return 图标名.rfind(前缀, 0) == 0 ? 图标名.substr(前缀.size()) : 图标名;
}

// Pictures drawn once per process: a scene built again (and every test that builds one) reuses them.
平台::SpritePtr 画出(const std::string& 图标名) {
    static std::mutex 锁;
    static std::map<std::string, 平台::SpritePtr> 已画;
    std::lock_guard 守(锁);
    if (auto it = 已画.find(图标名); it != 已画.end()) return it->second;
    画板 板;
    const auto& 表 = 画法表();
    if (auto it = 表.find(物品名(图标名)); it != 表.end()) {
        it->second(板);
    } else {
        平台::Log::warn("物品图标没有画法，用灰色方块：" + 图标名);
        画未知(板);
    }
    auto 图 = 平台::Sprite::from_pixels(图标名, k图标边长, k图标边长, 板.像素());
    已画[图标名] = 图;
    return 图;
}

} // namespace

平台::SpritePtr 物品图标(const std::string& 图标名) {
    if (auto 已有 = 平台::Resources::load_sprite(图标名)) return 已有;
    auto 图 = 画出(图标名);
    平台::Resources::register_sprite(图标名, 图);
    return 图;
}

void 注册物品图标() {
    for (const auto& 定义 : 物品目录::全部())
        if (定义 && !定义->图标.empty()) 物品图标(定义->图标);
}

} // namespace 内容
