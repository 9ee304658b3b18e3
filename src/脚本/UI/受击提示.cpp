/*
 * Turns a blow into two timed effects, a flash and a direction marker. 受击 sets their timers and
 * shows the result at once; on_frame then runs the timers down and derives opacity and visibility
 * from what is left. 摆放标记 serves both paths, working out anew where the attacker lies relative to
 * the camera. The pictures are computed pixel by pixel on first use and kept for later calls.
 */
#include "脚本/UI/受击提示.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "平台/Time.h"
#include "平台/render/Camera.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Sprite.h"

namespace {

constexpr float k派 = 3.14159265f;
constexpr int k箭头方向数 = 16;

// Smoothstep: 0 stays 0, 0.5 stays 0.5 and 1 stays 1, with a flat slope at both ends so that a
// gradient shows no visible line where it starts or stops.
float 平滑(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void 受击提示::on_create() {
    平台::claim_single(单列, this);
}

// Damage 5 gives 0.55 + 0.25 = 0.8 of the full peak, so 0.6; from 9 upward the peak is the full
// 0.75. Infinite or NaN damage also takes the full peak, which keeps NaN out of the alpha.
float 受击提示::闪光峰值(float 伤害) {
    if (!std::isfinite(伤害)) return k闪光峰值;
    return k闪光峰值 * std::clamp(0.55f + 伤害 / 20.0f, 0.55f, 1.0f);
}

void 受击提示::受击(float 伤害, const 平台::Object* 来者) {
    闪光剩余 = k闪光时长;
    峰值 = 闪光峰值(伤害);
    // A blow without an attacker restarts only the flash; a marker from an earlier blow keeps its
    // target and its remaining time.
    if (来者) {
        攻击者 = 平台::Handle<平台::Object>(const_cast<平台::Object*>(来者));
        攻击者位置 = 来者->position();
        标记剩余 = k标记时长;
    }
    if (auto* 闪 = 边缘闪光.get()) {
        闪->object().set_active(true);
        闪->set_alpha(闪光强度());
    }
    摆放标记();
}

float 受击提示::闪光强度() const {
    if (闪光剩余 <= 0.0f) return 0.0f;
    // Full at once, then fading out.
    const float 余 = 闪光剩余 / k闪光时长;
    // Squaring makes the flash drop quickly and then linger: with half the time left, a peak of
    // 0.75 is down to 0.1875.
    return 峰值 * 余 * 余;
}

bool 受击提示::标记显示中() const {
    auto* m = 标记.get();
    return m && m->object().active_self();
}

void 受击提示::on_frame() {
    const float dt = 平台::Time::real_delta();
    if (闪光剩余 > 0.0f) 闪光剩余 = std::max(0.0f, 闪光剩余 - dt);
    if (标记剩余 > 0.0f) 标记剩余 = std::max(0.0f, 标记剩余 - dt);
    if (auto* 闪 = 边缘闪光.get()) {
        const float a = 闪光强度();
        闪->object().set_active(a > 0.0f);
        if (a > 0.0f) 闪->set_alpha(a);
    }
    摆放标记();
}

void 受击提示::摆放标记() {
    auto* 图 = 标记.get();
    if (!图) return;
    // The marker follows a living attacker; once that is gone, the last position stored here keeps
    // it pointing at the same place.
    if (auto* o = 攻击者.get(); o && o->alive() && !o->marked_for_destruction()) 攻击者位置 = o->position();
    const 平台::Vec3 点 = 攻击者位置 + 平台::Vec3(0, 1.0f, 0);
    const bool 显示 = 标记剩余 > 0.0f && !在画面内(点);
    图->object().set_active(显示);
    if (!显示) return;
    const 平台::Vec2 d = 屏幕方向(点);
    auto* 父 = 图->object().parent();
    const 平台::Vec2 大小 = 父 ? 平台::RectTransform::of(*父).size() : 平台::Vec2(1280, 720);
    const 平台::Vec2 半 = glm::max(大小 * 0.5f - 平台::Vec2(k标记内缩), 平台::Vec2(1.0f));
    // Stretches the unit direction until it meets the inset rectangle, the nearer side deciding.
    // On a 1280 × 720 parent the half size is (584, 304); for d = (0.6, 0.8) the factors are about
    // 973 and 380, so the marker lands at (228, 304) on the top edge. A component near zero gets
    // 1e9, so it can't decide or divide by zero.
    const float s = std::min(std::fabs(d.x) > 1e-4f ? 半.x / std::fabs(d.x) : 1e9f,
                             std::fabs(d.y) > 1e-4f ? 半.y / std::fabs(d.y) : 1e9f);
    auto& 框 = 平台::RectTransform::of(图->object());
    框.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    框.set_anchored_position(d * s);
    图->set_sprite(箭头图(d));
    // Fades over its last half second.
    图->set_alpha(std::min(1.0f, 标记剩余 / 0.5f));
}

平台::Vec2 受击提示::屏幕方向(平台::Vec3 世界点) {
    auto* 摄像机 = 平台::Camera::main();
    if (!摄像机) return {0.0f, -1.0f};
    const auto& o = 摄像机->object();
    平台::Vec3 前 = o.forward(), 右 = o.right();
    前.y = 0.0f;
    右.y = 0.0f;
    平台::Vec3 相对 = 世界点 - o.position();
    相对.y = 0.0f;
    // Without a level direction to measure, as when the camera looks straight down, normalizing
    // would divide by zero; the answer is then down, as it is without a camera.
    if (glm::length(前) < 1e-4f || glm::length(右) < 1e-4f || glm::length(相对) < 1e-4f) return {0.0f, -1.0f};
    const 平台::Vec2 d(glm::dot(相对, glm::normalize(右)), glm::dot(相对, glm::normalize(前)));
    return glm::normalize(d);
}

bool 受击提示::在画面内(平台::Vec3 世界点) {
    auto* 摄像机 = 平台::Camera::main();
    if (!摄像机) return false;
    const 平台::Vec3 v = 摄像机->world_to_viewport(世界点);
    // The depth test comes first because a point behind the camera can still project to
    // coordinates between 0 and 1.
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

平台::SpritePtr 受击提示::边缘图() {
    static const 平台::SpritePtr 图 = [] {
        // Red deepening toward every edge, clear over the middle of the screen.
        constexpr int W = 64, H = 36;
        std::vector<std::uint8_t> 像素(W * H * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
                // Distance to the nearest edge in units of the screen's height; the 16:9 factor
                // makes the side bands as thick as the top and bottom ones. The red is gone at
                // 0.15.
                const float 边 = std::min(std::min(u, 1.0f - u) * 16.0f / 9.0f, std::min(v, 1.0f - v));
                const float a = 1.0f - 平滑(边 / 0.15f);
                std::uint8_t* p = &像素[(y * W + x) * 4];
                p[0] = 220;
                p[1] = 18;
                p[2] = 12;
                p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a));
            }
        return 平台::Sprite::from_pixels("受击边缘", W, H, std::move(像素));
    }();
    return 图;
}

平台::SpritePtr 受击提示::箭头图(平台::Vec2 方向) {
    static std::array<平台::SpritePtr, k箭头方向数> 图{};
    const float 角 = std::atan2(方向.y, 方向.x);
    int i = static_cast<int>(std::lround(角 / (2.0f * k派) * k箭头方向数));
    // Rounds to one of 16 steps of 22.5°. Straight down gives -4, and since % keeps the sign in
    // C++, the second addition and remainder turn it into 12, a valid index.
    i = ((i % k箭头方向数) + k箭头方向数) % k箭头方向数;
    if (图[i]) return 图[i];
    // A broad arrowhead pointing along the direction, red with a dark rim, softened at its edges.
    constexpr int N = 64;
    const float a = 2.0f * k派 * i / k箭头方向数;
    const 平台::Vec2 f(std::cos(a), std::sin(a)), s(-f.y, f.x);
    const 平台::Vec2 尖 = f * 28.0f, 左 = -f * 14.0f + s * 24.0f, 右 = -f * 14.0f - s * 24.0f, 凹 = -f * 4.0f;
    // Signed distance from the line a1→b1, positive on its left, which is the inside for
    // counter-clockwise sides. The two notch sides are joined by max because that corner bends
    // inward: being inside either one is enough.
    auto 边距 = [](平台::Vec2 p, 平台::Vec2 a1, 平台::Vec2 b1) {
        const 平台::Vec2 e = b1 - a1;
        return (e.x * (p.y - a1.y) - e.y * (p.x - a1.x)) / glm::length(e);
    };
    std::vector<std::uint8_t> 像素(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const 平台::Vec2 p(x + 0.5f - N / 2.0f, y + 0.5f - N / 2.0f);
            // Inside the dart 尖-左-凹-右 (counter-clockwise): the smallest signed distance to its sides.
            const float d =
                std::min({边距(p, 右, 尖), 边距(p, 尖, 左), std::max(边距(p, 左, 凹), 边距(p, 凹, 右))});
            const float 覆盖 = std::clamp(d + 0.5f, 0.0f, 1.0f);
            // Starts 2.5 pixels inside the outline and is full at 3.5, which leaves the dark rim;
            // 覆盖 softens the outline itself over one pixel.
            const float 内 = std::clamp(d - 2.5f, 0.0f, 1.0f);
            std::uint8_t* q = &像素[(y * N + x) * 4];
            q[0] = static_cast<std::uint8_t>(std::lround(60 + 195 * 内));
            q[1] = static_cast<std::uint8_t>(std::lround(10 + 40 * 内));
            q[2] = static_cast<std::uint8_t>(std::lround(8 + 22 * 内));
            q[3] = static_cast<std::uint8_t>(std::lround(255.0f * 覆盖));
        }
    图[i] = 平台::Sprite::from_pixels("受击方向", N, N, std::move(像素));
    return 图[i];
}
