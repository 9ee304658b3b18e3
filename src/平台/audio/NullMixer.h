#pragma once
#include <map>

#include "平台/audio/Mixer.h"

namespace 平台 {

// Silent playback that keeps time: a voice plays for its clip's length of real time.
class NullMixer : public Mixer {
  public:
    VoiceId play(AudioClipPtr clip, float volume) override;
    void stop(VoiceId v) override { voices_.erase(v); }
    void set_volume(VoiceId, float) override {}
    bool playing(VoiceId v) const override { return voices_.count(v) > 0; }
    void update(double real_dt) override;
    const char* name() const override { return "null"; }

  private:
    std::map<VoiceId, double> voices_; // seconds left
    VoiceId next_ = 1;
};

} // namespace 平台
