#pragma once
#include <memory>

#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/audio/Mixer.h"

namespace 平台 {

// The audio module: owns the mixer and advances it once per frame in real time.
// Without install it plays silently (null mixer), so headless runs and tests keep timing.
class Audio : public Module {
  public:
    static Audio& get();
    // Headless or --mute: silent; otherwise the SDL device, falling back to silence.
    static void install(const AppOptions& options);

    // Opens the SDL device at the next frame (one warning and silence when there is none).
    void request_device() { want_device_ = true; }
    Mixer& mixer() { return *mixer_; }
    // The mixer keeps the master volume across a change of mixer.
    void set_mixer(std::unique_ptr<Mixer> m);

    // The master volume, 0 to 1. Out-of-range values are held to the range; a value that is not a
    // number is refused with a warning and leaves the volume as it was.
    float master_volume() const { return master_; }
    void set_master_volume(float v);

    void poll_input() override;
    void shutdown() override;

  private:
    std::unique_ptr<Mixer> mixer_;
    bool want_device_ = false;
    float master_ = 1.0f;
};

} // namespace 平台
