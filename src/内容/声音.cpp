#include "内容/声音.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace 内容::声音 {
namespace {

constexpr int 采样率 = 22050;
// The RMS level of every effect, and the softer one of the click.
constexpr float k目标响度 = 0.16f;
constexpr float k点击响度 = 0.11f;
constexpr float 二派 = 6.2831853f;

// A repeatable noise value in [−1, 1] for sample time t, so the clips are the same on every run.
float 噪声(float t) {
    auto n = static_cast<std::uint32_t>(t * 采样率) * 747796405u + 2891336453u;
    n = ((n >> ((n >> 28u) + 4u)) ^ n) * 277803737u;
    n = (n >> 22u) ^ n;
    return static_cast<float>(n & 0xFFFFu) / 32767.5f - 1.0f;
}

// Rises over a few milliseconds, then decays exponentially; zero at the end to avoid clicks.
float 包络(float t, float 长度, float 衰减) {
    const float 起 = std::fmin(1.0f, t / 0.004f);
    const float 尾 = std::fmax(0.0f, (长度 - t) / 0.01f);
    return 起 * std::exp(-衰减 * t) * std::fmin(1.0f, 尾);
}

// Every clip is brought to one loudness (its RMS level), so no sound drowns another; the click,
// heard most often, sits a little lower. The peak stays below full scale.
平台::AudioClipPtr 均衡(平台::AudioClipPtr 原, float 目标 = k目标响度) {
    auto 片段 = std::make_shared<平台::AudioClip>(*原);
    double 平方和 = 0.0;
    float 峰 = 0.0f;
    for (float v : 片段->samples) {
        平方和 += static_cast<double>(v) * v;
        峰 = std::fmax(峰, std::fabs(v));
    }
    if (片段->samples.empty() || 平方和 <= 0.0) return 片段;
    const float 响度 = static_cast<float>(std::sqrt(平方和 / static_cast<double>(片段->samples.size())));
    const float 倍数 = std::fmin(目标 / 响度, 0.9f / 峰);
    for (float& v : 片段->samples)
        v *= 倍数;
    return 片段;
}

平台::AudioClipPtr 生成(const char* 名称, float 秒, const std::function<float(float)>& f,
                        float 目标 = k目标响度) {
    return 均衡(平台::AudioClip::generate(名称, 秒, 采样率, f), 目标);
}

} // namespace

float 响度(const 平台::AudioClip& 片段) {
    if (片段.samples.empty()) return 0.0f;
    double 平方和 = 0.0;
    for (float v : 片段.samples)
        平方和 += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(平方和 / static_cast<double>(片段.samples.size())));
}

const std::vector<平台::AudioClipPtr>& 全部() {
    static const std::vector<平台::AudioClipPtr> 表 = {点击(), 挥砍(), 敲击(), 生物攻击(), 发射(),
                                                       拒绝(), 拾取(), 受伤(), 落空()};
    return 表;
}

平台::AudioClipPtr 拾取() {
    static const auto 片段 = 生成("拾取", 0.18f, [](float t) {
        // Two quick rising notes: something went into the bag.
        const float 频 = t < 0.07f ? 880.0f : 1320.0f;
        const float 段 = t < 0.07f ? t : t - 0.07f;
        return 包络(段, t < 0.07f ? 0.07f : 0.11f, 25.0f) * std::sin(二派 * 频 * t);
    });
    return 片段;
}

平台::AudioClipPtr 点击() {
    static const auto 片段 = 生成(
        "点击", 0.1f,
        [](float t) {
            const float 音 = std::sin(二派 * 1800.0f * t) * 0.6f + std::sin(二派 * 900.0f * t) * 0.3f;
            return 包络(t, 0.1f, 60.0f) * 音;
        },
        k点击响度);
    return 片段;
}

平台::AudioClipPtr 挥砍() {
    static const auto 片段 = 生成("挥砍", 0.3f, [](float t) {
        // Filtered noise whose pitch sweeps down: air moving past the blade.
        const float 扫 = std::sin(二派 * (600.0f - 900.0f * t) * t);
        const float 形 = std::sin(3.14159265f * t / 0.3f);
        return 0.35f * 形 * (0.6f * 噪声(t) * 扫 + 0.4f * 扫);
    });
    return 片段;
}

平台::AudioClipPtr 敲击() {
    static const auto 片段 = 生成("敲击", 0.25f, [](float t) {
        const float 木 = std::sin(二派 * 180.0f * t) + 0.5f * std::sin(二派 * 420.0f * t);
        return 0.5f * 包络(t, 0.25f, 22.0f) * (0.8f * 木 + 0.3f * 噪声(t) * std::exp(-80.0f * t));
    });
    return 片段;
}

平台::AudioClipPtr 生物攻击() {
    static const auto 片段 = 生成("生物攻击", 0.4f, [](float t) {
        const float 颤 = 1.0f + 0.3f * std::sin(二派 * 28.0f * t);
        const float 吼 = std::sin(二派 * 110.0f * t * 颤) + 0.4f * std::sin(二派 * 220.0f * t);
        return 0.35f * 包络(t, 0.4f, 6.0f) * (吼 + 0.25f * 噪声(t));
    });
    return 片段;
}

平台::AudioClipPtr 发射() {
    static const auto 片段 = 生成("发射", 0.2f, [](float t) {
        const float 弦 = std::sin(二派 * (520.0f + 200.0f * std::exp(-30.0f * t)) * t);
        return 0.45f * 包络(t, 0.2f, 18.0f) * 弦;
    });
    return 片段;
}

平台::AudioClipPtr 拒绝() {
    static const auto 片段 = 生成("拒绝", 0.3f, [](float t) {
        const float 嗡 = std::sin(二派 * 140.0f * t) + 0.5f * std::sin(二派 * 147.0f * t);
        return 0.3f * 包络(t, 0.3f, 4.0f) * 嗡;
    });
    return 片段;
}

平台::AudioClipPtr 受伤() {
    static const auto 片段 = 生成("受伤", 0.3f, [](float t) {
        // A dull body thump under a short falling grunt.
        const float 闷 = std::sin(二派 * (95.0f - 60.0f * t) * t) * std::exp(-18.0f * t);
        const float 哼 = std::sin(二派 * (330.0f - 260.0f * t) * t) +
                         0.35f * std::sin(二派 * 2.0f * (330.0f - 260.0f * t) * t);
        return 包络(t, 0.3f, 9.0f) * (0.8f * 闷 + 0.45f * 哼 + 0.25f * 噪声(t) * std::exp(-40.0f * t));
    });
    return 片段;
}

平台::AudioClipPtr 落空() {
    static const auto 片段 = 生成("落空", 0.25f, [](float t) {
        // Thin air whose pitch rises and trails off: nothing was in the way.
        const float 扫 = std::sin(二派 * (700.0f + 1400.0f * t) * t);
        const float 形 = std::sin(3.14159265f * t / 0.25f);
        return 0.3f * 形 * 形 * (0.75f * 噪声(t) * 扫 + 0.25f * 扫);
    });
    return 片段;
}

} // namespace 内容::声音
