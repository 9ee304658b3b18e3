/*
 * Turns sound files, 16-bit PCM or a function of time into clips of interleaved float samples.
 * load picks the decoder by extension: OGG is decoded to 16-bit and goes through from_pcm16, while
 * WAV is converted straight to float by SDL. A file that cannot be read or converted gives a null
 * pointer, so callers must check the result.
 */
#include "平台/audio/AudioClip.h"

#include <cctype>
#include <cstring>

#include <SDL.h>

#include "平台/Log.h"
#include "平台/audio/OggDecode.h"

namespace 平台 {

std::shared_ptr<const AudioClip> AudioClip::from_pcm16(std::string name, const std::vector<std::int16_t>& pcm,
                                                       int rate, int ch) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sample_rate = rate > 0 ? rate : 44100;
    c->channels = ch > 0 ? ch : 1;
    c->samples.resize(pcm.size());
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0, so no clamp is
    // needed.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        c->samples[i] = pcm[i] / 32768.0f;
    return c;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    // Only the path's characters are lowered, so ext must be given in lower case; "A.OGG" then
    // matches ".ogg".
    auto ends = [&](const char* ext) {
        std::string e = ext;
        if (path.size() < e.size()) return false;
        for (std::size_t i = 0; i < e.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i])
                return false;
        return true;
    };
    if (ends(".ogg")) return load_ogg(path);
    if (ends(".wav")) return load_wav(path);
    Log::warn("不支持的声音文件格式：" + path);
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::load_wav(const std::string& path) {
    SDL_AudioSpec loaded{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 makes SDL close rw itself, even when loading fails, so no path here closes it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &loaded, &buf, &len)) {
        Log::warn("无法读取声音文件：" + path + "（" + SDL_GetError() + "）");
        return nullptr;
    }
    // Convert whatever the file holds to float at its own rate and channel count.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq, AUDIO_F32SYS, loaded.channels,
                          loaded.freq) < 0) {
        SDL_FreeWAV(buf);
        Log::warn("无法转换声音文件：" + path);
        return nullptr;
    }
    // SDL converts in place, and 16-bit samples double in size as floats, so the buffer gets room
    // for len_mult times the input.
    std::vector<Uint8> data(static_cast<std::size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(data.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::warn("无法转换声音文件：" + path);
        return nullptr;
    }
    // len_cvt is filled in by the conversion; for a file already in the wanted format none runs
    // and the input length stands.
    int out_len = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    auto c = std::make_shared<AudioClip>();
    c->name = path;
    c->sample_rate = loaded.freq;
    c->channels = loaded.channels > 0 ? loaded.channels : 1;
    c->samples.resize(static_cast<std::size_t>(out_len) / sizeof(float));
    std::memcpy(c->samples.data(), data.data(), c->samples.size() * sizeof(float));
    return c;
}

std::shared_ptr<const AudioClip> AudioClip::load_ogg(const std::string& path) {
    std::vector<std::int16_t> pcm;
    int rate = 0, ch = 0;
    if (!decode_ogg_file(path, pcm, rate, ch)) {
        Log::warn("无法读取声音文件：" + path);
        return nullptr;
    }
    return from_pcm16(path, pcm, rate, ch);
}

std::shared_ptr<const AudioClip> AudioClip::generate(std::string name, float seconds, int rate,
                                                     const std::function<float(float)>& f) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sample_rate = rate > 0 ? rate : 44100;
    c->channels = 1;
    // Adding 0.5 rounds to the nearest frame: 0.5 s at 11025 Hz is 5512.5 and gives 5513. Zero,
    // negative or NaN seconds give an empty clip.
    std::size_t n = seconds > 0.0f ? static_cast<std::size_t>(seconds * c->sample_rate + 0.5f) : 0;
    c->samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        float v = f ? f(static_cast<float>(i) / c->sample_rate) : 0.0f;
        c->samples[i] = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
    return c;
}

} // namespace 平台
