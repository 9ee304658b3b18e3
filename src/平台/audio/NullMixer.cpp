/*
 * Produces no sound but counts down each voice's remaining seconds, so playing clips still end on
 * time.
 */
#include "平台/audio/NullMixer.h"

namespace 平台 {

VoiceId NullMixer::play(AudioClipPtr clip, float) {
    if (!clip || clip->length() <= 0.0f) return 0;
    VoiceId id = next_++;
    voices_[id] = clip->length();
    return id;
}

void NullMixer::update(double dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->second -= dt;
        // The small tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1e-16, not
        // 0.
        it = it->second <= 1e-9 ? voices_.erase(it) : std::next(it);
    }
}

} // namespace 平台
