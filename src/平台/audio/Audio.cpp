#include "平台/audio/Audio.h"

#include "平台/Time.h"
#include "平台/audio/NullMixer.h"
#include "平台/audio/SdlMixer.h"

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
}

void Audio::poll_input() {
    mixer_->update(Time::real_delta());
}

void Audio::shutdown() {
    mixer_ = std::make_unique<NullMixer>();
}

} // namespace 平台
