/*
 * Keeps one audio module in the engine, created on first use with a silent mixer already in place.
 * Each mixer put in later is handed the remembered master_, so the level outlives the mixer that
 * plays it.
 */
#include "平台/audio/Audio.h"

#include <cmath>

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/audio/NullMixer.h"
#include "平台/internal/audio/SdlMixer.h"

namespace 平台 {

Audio& Audio::get() {
    Engine& e = Engine::get();
    if (auto* m = e.module<Audio>()) return *m;
    auto m = std::make_shared<Audio>();
    m->mixer_ = std::make_unique<NullMixer>();
    Audio* raw = m.get();
    e.add_module(std::move(m), ModuleOrder::Audio);
    return *raw;
}

void Audio::install(const AppOptions& o) {
    Audio& a = get();
    if (o.headless || o.mute)
        a.set_mixer(std::make_unique<NullMixer>());
    else
        a.request_device();
}

void Audio::set_mixer(std::unique_ptr<Mixer> m) {
    mixer_ = m ? std::move(m) : std::make_unique<NullMixer>();
    mixer_->set_master_volume(master_);
}

void Audio::set_master_volume(float v) {
    // NaN fails both comparisons of the clamp below and would pass through it unchanged, so it is
    // turned away first.
    if (std::isnan(v)) {
        Log::warn("主音量不是数字，保持原值");
        return;
    }
    master_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    mixer_->set_master_volume(master_);
}

void Audio::poll_input() {
    mixer_->update(Time::real_delta());
}

void Audio::shutdown() {
    mixer_ = std::make_unique<NullMixer>();
    mixer_->set_master_volume(master_);
}

} // namespace 平台
