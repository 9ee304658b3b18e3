/*
 * Mixes clips into a stereo float stream on SDL's audio thread while the main thread controls the
 * voices. play, stop and set_volume queue commands under mutex_; mix takes the queue, applies it
 * to voices_, sums the voices and reports the ended ones through finished_. update then drops
 * those ids from live_, so playing stays true for an ended voice until the next update. live_ is
 * touched by the main thread's calls and voices_ by mix, so neither needs the lock.
 */
#include "平台/internal/audio/SdlMixer.h"

#include <algorithm>
#include <cstring>

#include "平台/Log.h"

namespace 平台 {

std::unique_ptr<SdlMixer> SdlMixer::detached(int rate) {
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    m->rate_ = rate;
    return m;
}

std::unique_ptr<SdlMixer> SdlMixer::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn(std::string("没有可用的声音设备，游戏将无声运行：") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlMixer::callback;
    want.userdata = m.get();
    // Only the frequency may differ from the request; SDL converts the format and channels itself,
    // so mix can count on two float channels.
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!m->device_) {
        Log::warn(std::string("无法打开声音设备，游戏将无声运行：") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    m->rate_ = have.freq;
    // SDL opens a device paused. It starts only after rate_ is set, because mix divides by it.
    SDL_PauseAudioDevice(m->device_, 0);
    return m;
}

SdlMixer::~SdlMixer() {
    if (device_) {
        // Closing waits for a running callback to end, so the members it uses outlive it.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId SdlMixer::play(AudioClipPtr clip, float volume) {
    if (!clip || clip->frames() == 0) return 0;
    VoiceId id = next_++;
    live_.insert(id);
    std::lock_guard lock(mutex_);
    commands_.push_back({Command::Kind::Play, id, std::move(clip), volume});
    return id;
}

void SdlMixer::stop(VoiceId v) {
    // An id that is 0, already stopped or already collected by update is not in live_, so no
    // command is queued.
    if (!live_.erase(v)) return;
    std::lock_guard lock(mutex_);
    commands_.push_back({Command::Kind::Stop, v, nullptr, 0.0f});
}

void SdlMixer::set_volume(VoiceId v, float volume) {
    if (!live_.count(v)) return;
    std::lock_guard lock(mutex_);
    commands_.push_back({Command::Kind::Volume, v, nullptr, volume});
}

bool SdlMixer::playing(VoiceId v) const {
    return live_.count(v) > 0;
}

void SdlMixer::update(double) {
    std::set<VoiceId> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    for (VoiceId v : done)
        live_.erase(v);
}

void SdlMixer::callback(void* self, Uint8* stream, int len) {
    static_cast<SdlMixer*>(self)->mix(reinterpret_cast<float*>(stream),
                                      len / static_cast<int>(sizeof(float) * 2));
}

void SdlMixer::mix(float* out, int frames) {
    std::vector<Command> cmds;
    {
        // The lock is held just for the swap, so the main thread does not wait for a whole block
        // to be mixed.
        std::lock_guard lock(mutex_);
        cmds.swap(commands_);
    }
    for (auto& c : cmds) {
        if (c.kind == Command::Kind::Play)
            voices_[c.id] = Voice{std::move(c.clip), 0.0, c.volume};
        else if (c.kind == Command::Kind::Stop)
            voices_.erase(c.id);
        else if (auto it = voices_.find(c.id); it != voices_.end())
            it->second.volume = c.volume;
    }
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    const float master = master_volume();
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices_) {
        const AudioClip& clip = *v.clip;
        // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device advances 0.91875 each
        // time. The fraction stays in pos across blocks, and the lower whole frame is played
        // without interpolation.
        const double step = static_cast<double>(clip.sample_rate) / rate_;
        const std::size_t n = clip.frames();
        const int ch = clip.channels;
        for (int i = 0; i < frames; ++i) {
            std::size_t f = static_cast<std::size_t>(v.pos);
            if (f >= n) break;
            float l = clip.samples[f * ch];
            float r = ch > 1 ? clip.samples[f * ch + 1] : l;
            out[i * 2] += l * v.volume * master;
            out[i * 2 + 1] += r * v.volume * master;
            v.pos += step;
        }
        if (static_cast<std::size_t>(v.pos) >= n) ended.push_back(id);
    }
    // Clamped after all voices are summed: two at 0.8 reach 1.6 and are cut to 1.0.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (ended.empty()) return;
    for (VoiceId id : ended)
        voices_.erase(id);
    std::lock_guard lock(mutex_);
    finished_.insert(ended.begin(), ended.end());
}

} // namespace 平台
