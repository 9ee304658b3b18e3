#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace 平台 {

// Decoded sound: interleaved float PCM in [-1, 1] with its rate and channel count.
class AudioClip {
  public:
    std::string name;
    int sample_rate = 44100;
    int channels = 1;
    std::vector<float> samples; // frames × channels, interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Seconds.
    float length() const { return sample_rate > 0 ? static_cast<float>(frames()) / sample_rate : 0.0f; }

    // From 16-bit PCM.
    static std::shared_ptr<const AudioClip> from_pcm16(std::string name, const std::vector<std::int16_t>& pcm,
                                                       int sample_rate, int channels);
    // WAV through SDL, OGG Vorbis through stb_vorbis, picked by the file's extension.
    // A missing or damaged file logs one line and returns none.
    static std::shared_ptr<const AudioClip> load(const std::string& path);
    static std::shared_ptr<const AudioClip> load_wav(const std::string& path);
    static std::shared_ptr<const AudioClip> load_ogg(const std::string& path);
    // A mono clip of the given length whose sample at time t (seconds) is f(t).
    static std::shared_ptr<const AudioClip> generate(std::string name, float seconds, int sample_rate,
                                                     const std::function<float(float)>& f);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace 平台
