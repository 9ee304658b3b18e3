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

    Mixer& mixer() { return *mixer_; }
    void set_mixer(std::unique_ptr<Mixer> m);

    void poll_input() override;
    void shutdown() override;

  private:
    std::unique_ptr<Mixer> mixer_;
};

} // namespace 平台
