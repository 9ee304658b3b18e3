#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <SDL.h>

#include "平台/audio/Mixer.h"

namespace 平台 {

// Output through an SDL audio device. Our own mixer runs in the device callback (the audio
// thread); the main thread only posts commands into a mutex-guarded queue and reads back which
// voices have finished.
class SdlMixer : public Mixer {
  public:
    // None (after one warning) when there is no usable audio device.
    static std::unique_ptr<SdlMixer> open();
    ~SdlMixer() override;

    VoiceId play(AudioClipPtr clip, float volume) override;
    void stop(VoiceId v) override;
    void set_volume(VoiceId v, float volume) override;
    bool playing(VoiceId v) const override;
    void update(double real_dt) override;
    const char* name() const override { return "sdl"; }

    // Mixes `frames` stereo frames into out (the audio thread; public for tests).
    void mix(float* out, int frames);
    int device_rate() const { return rate_; }
    // A mixer with no device, for tests of mix().
    static std::unique_ptr<SdlMixer> detached(int rate);

  private:
    SdlMixer() = default;
    static void callback(void* self, Uint8* stream, int len);
    struct Command {
        enum class Kind { Play, Stop, Volume } kind;
        VoiceId id;
        AudioClipPtr clip;
        float volume;
    };
    struct Voice {
        AudioClipPtr clip;
        double pos = 0.0; // in source frames
        float volume = 1.0f;
    };

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    mutable std::mutex mutex_;
    std::vector<Command> commands_;   // guarded
    std::set<VoiceId> finished_;      // guarded
    std::set<VoiceId> live_;          // main thread: started and not known finished
    std::map<VoiceId, Voice> voices_; // audio thread only
    VoiceId next_ = 1;
};

} // namespace 平台
