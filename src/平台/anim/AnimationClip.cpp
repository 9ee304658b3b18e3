/*
 * Stores key frames per model part and samples them at a given time. The builder methods clamp
 * each time into the clip and insert the key in sorted position, because sampling finds keys by
 * binary search. They return the clip itself, so calls can be chained.
 */
#include "平台/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "平台/MathUtil.h"

namespace 平台 {

// A zero, negative or non-finite length becomes 1, so the length is positive and finite.
AnimationClip::AnimationClip(std::string name, float length)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0.0f ? length : 1.0f) {}

float AnimationClip::clamp_time(float t) const {
    if (!std::isfinite(t)) return 0.0f;
    return std::clamp(t, 0.0f, length_);
}

// Adds an empty track for an unknown part. The reference is good until the next new track, which
// may move the vector's storage.
AnimationClip::Track& AnimationClip::track_for(const std::string& part) {
    for (auto& t : tracks_)
        if (t.part == part) return t;
    tracks_.push_back(Track{part, {}, {}});
    return tracks_.back();
}

const AnimationClip::Track* AnimationClip::track(const std::string& part) const {
    for (auto& t : tracks_)
        if (t.part == part) return &t;
    return nullptr;
}

AnimationClip& AnimationClip::rotation(const std::string& part, float time, Quat value) {
    auto& keys = track_for(part).rotations;
    // A normalised key keeps the later slerp between unit rotations.
    RotationKey k{clamp_time(time), glm::normalize(value)};
    // upper_bound places a key after those with the same time, so equal times keep the order in
    // which they were added.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), k.time,
                                 [](float t, const RotationKey& e) { return t < e.time; }),
                k);
    return *this;
}

AnimationClip& AnimationClip::rotation(const std::string& part, float time, Vec3 euler_degrees) {
    return rotation(part, time, MathUtil::euler_to_quat(euler_degrees));
}

AnimationClip& AnimationClip::position(const std::string& part, float time, Vec3 value) {
    auto& keys = track_for(part).positions;
    PositionKey k{clamp_time(time), value};
    keys.insert(std::upper_bound(keys.begin(), keys.end(), k.time,
                                 [](float t, const PositionKey& e) { return t < e.time; }),
                k);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string method) {
    AnimationEventKey e{clamp_time(time), std::move(method)};
    events_.insert(std::upper_bound(events_.begin(), events_.end(), e.time,
                                    [](float t, const AnimationEventKey& k) { return t < k.time; }),
                   std::move(e));
    return *this;
}

namespace {
// Index of the last key at or before t, and the blend toward the next one.
template <class K> std::pair<std::size_t, float> locate(const std::vector<K>& keys, float t) {
    // With keys at 0, 1 and 3, t = 1.5 gives index 1 and blend 0.25. Before the first key the
    // result is {0, 0}, and from the last key on the blend is 0. Callers must pass at least one
    // key.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.time; });
    if (it == keys.begin()) return {0, 0.0f};
    std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
    if (i + 1 >= keys.size()) return {i, 0.0f};
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}
} // namespace

Quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto [i, f] = locate(keys, time);
    // A zero blend must return here: at the last key there is no keys[i + 1] to read.
    if (f <= 0.0f) return keys[i].value;
    return MathUtil::slerp_clamped(keys[i].value, keys[i + 1].value, f);
}

Vec3 AnimationClip::sample(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) return Vec3(0.0f);
    auto [i, f] = locate(keys, time);
    if (f <= 0.0f) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, f);
}

} // namespace 平台
