#pragma once
#include <atomic>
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

    // The overall level every voice is multiplied by, from 0 (silent) to 1; read by the mixing
    // thread, so it applies at once to what is already playing.
    float master_volume() const { return master_.load(std::memory_order_relaxed); }
    void set_master_volume(float v) { master_.store(v, std::memory_order_relaxed); }

  private:
    std::atomic<float> master_{1.0f};
};

} // namespace 平台
