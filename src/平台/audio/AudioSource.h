#pragma once
#include "平台/Component.h"
#include "平台/audio/AudioClip.h"
#include "平台/audio/Mixer.h"

namespace 平台 {

// Plays one clip at a time, non-spatially, in real time (the time scale does not slow it).
class AudioSource : public Behaviour<AudioSource> {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o) : Behaviour(o), clip_(o.clip_), volume_(o.volume_) {}

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the current sound.
    void set_clip(AudioClipPtr c);
    // From the start, cutting off what was playing.
    void play();
    // Stopping a silent source does nothing.
    void stop();
    bool playing() const;
    float volume() const { return volume_; }
    void set_volume(float v);

    void on_disable() override { stop(); }
    void on_destroy() override { stop(); }

  private:
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
};

} // namespace 平台
