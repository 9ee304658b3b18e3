#pragma once
#include <cstdint>

#include "平台/audio/AudioClip.h"

namespace 平台 {

using VoiceId = std::uint64_t;

// Plays clips. Calls come from the main thread only; a backend may mix elsewhere.
class Mixer {
  public:
    virtual ~Mixer() = default;
    // Starts the clip from its beginning; 0 for none.
    virtual VoiceId play(AudioClipPtr clip, float volume) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual void set_volume(VoiceId v, float volume) = 0;
    virtual bool playing(VoiceId v) const = 0;
    // Once per frame with the real (unscaled) frame time.
    virtual void update(double real_dt) = 0;
    virtual const char* name() const = 0;
};

} // namespace 平台
