#pragma once
#include <memory>
#include <string>
#include <vector>

#include "平台/Object.h"

namespace 平台 {

struct RotationKey {
    float time;
    Quat value;
};

struct PositionKey {
    float time;
    Vec3 value;
};

// A moment of a clip that calls the method registered under this name (see AnimationEvents).
struct AnimationEventKey {
    float time;
    std::string method;
};

// Key frames for the rigid parts of a model, addressed by their path below the animated object
// ("身体/左臂"). Authored in code; between keys rotations are slerped and positions lerped, and
// outside the first and last key the nearest key holds. A looping clip should repeat its first
// key at the end to loop smoothly.
class AnimationClip {
  public:
    struct Track {
        std::string part;
        std::vector<RotationKey> rotations;
        std::vector<PositionKey> positions;
    };

    AnimationClip(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    // Times clamp into [0, length]; keys stay sorted by time.
    AnimationClip& rotation(const std::string& part, float time, Quat value);
    // Euler angles in degrees (MathUtil::euler_to_quat order).
    AnimationClip& rotation(const std::string& part, float time, Vec3 euler_degrees);
    AnimationClip& position(const std::string& part, float time, Vec3 value);
    AnimationClip& event(float time, std::string method);

    const std::vector<Track>& tracks() const { return tracks_; }
    const Track* track(const std::string& part) const;
    const std::vector<AnimationEventKey>& events() const { return events_; }

    static Quat sample(const std::vector<RotationKey>& keys, float time);
    static Vec3 sample(const std::vector<PositionKey>& keys, float time);

  private:
    Track& track_for(const std::string& part);
    float clamp_time(float t) const;

    std::string name_;
    float length_;
    std::vector<Track> tracks_;
    std::vector<AnimationEventKey> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace 平台
