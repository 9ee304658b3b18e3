/*
 * Holds at most one mixer voice per source: play stops the old one first, and voice_ is 0 when
 * there is none.
 */
#include "平台/audio/AudioSource.h"

#include "平台/audio/Audio.h"

namespace 平台 {

void AudioSource::set_clip(AudioClipPtr c) {
    if (c == clip_) return;
    stop();
    clip_ = std::move(c);
}

void AudioSource::play() {
    stop();
    if (clip_) voice_ = Audio::get().mixer().play(clip_, volume_);
}

void AudioSource::stop() {
    if (!voice_) return;
    Audio::get().mixer().stop(voice_);
    voice_ = 0;
}

bool AudioSource::playing() const {
    // A voice that ran to its end leaves voice_ set, so the mixer has to be asked.
    return voice_ && Audio::get().mixer().playing(voice_);
}

void AudioSource::set_volume(float v) {
    volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (voice_) Audio::get().mixer().set_volume(voice_, volume_);
}

} // namespace 平台
