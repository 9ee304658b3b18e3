/*
 * Checks sound playback from clip to mixed samples. Clips come from a generator function or from a
 * WAV written on the spot. An AudioSource plays one while the engine is stepped, and detached
 * mixers are asked for samples directly, so the expected sums can be worked out by hand. The
 * master volume is set both on a mixer and through the shared Audio object, which has to hand it
 * on to a mixer installed later.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/audio/Audio.h"
#include "平台/audio/AudioClip.h"
#include "平台/audio/AudioSource.h"
#include "平台/internal/audio/SdlMixer.h"

using namespace 平台;

namespace {

class AudioTest : public 测试::EngineTest {};

AudioClipPtr tone(float seconds, int rate = 1000) {
    return AudioClip::generate("音", seconds, rate, [](float t) { return std::sin(t * 440.0f); });
}

TEST_F(AudioTest, SourcePlaysForTheClipLengthInRealTime) {
    auto clip = tone(0.5f);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto* src = engine().create("声源")->add_component<AudioSource>();
    src->stop(); // silent: nothing happens
    src->set_clip(clip);
    src->play();
    EXPECT_TRUE(src->playing());
    Time::set_scale(0.0f); // a paused game still hears its sounds end
    // The 0.5 s clip has to end between 29 and 31 steps, which fits steps of 1/60 s: 29 are about
    // 0.483 s, 31 about 0.517 s.
    step(29);
    EXPECT_TRUE(src->playing());
    step(2);
    EXPECT_FALSE(src->playing());
    Time::set_scale(1.0f);

    src->play();
    step(20);
    // The two runs of 20 steps add up to more than the 31 that outlast the clip, so it still plays
    // at the end only if this call starts it over.
    src->play(); // restart from the beginning
    step(20);
    EXPECT_TRUE(src->playing());
    src->stop();
    EXPECT_FALSE(src->playing());
}

// Samples are interleaved by channel and written in the host's byte order, which must be
// little-endian for a valid WAV. A failed open leaves only this helper; the calling test goes on.
void write_wav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate, int channels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    std::fclose(f);
}

TEST_F(AudioTest, LoadsWavAndRejectsBadFiles) {
    std::vector<std::int16_t> pcm(8000 * 2);
    // Even indices are the left channel, odd the right; 16384 / 32768 gives the 0.5 expected
    // below.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(i % 2 ? -16384 : 16384);
    std::string path = save_path("音.wav");
    write_wav(path, pcm, 8000, 2);
    auto clip = AudioClip::load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sample_rate, 8000);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_NEAR(clip->samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip->samples[1], -0.5f, 1e-4);

    FILE* f = std::fopen(save_path("坏.ogg").c_str(), "wb");
    std::fputs("not a sound", f);
    std::fclose(f);
    struct Case {
        std::string path;
    } cases[] = {{save_path("坏.ogg")}, {save_path("没有.wav")}, {save_path("x.mp3")}};
    for (auto& c : cases) {
        EXPECT_EQ(AudioClip::load(c.path), nullptr) << c.path;
        EXPECT_TRUE(logged(c.path)) << c.path;
    }
}

TEST(AudioMixer, MixesVoicesOnTheAudioSideAndReportsTheirEnd) {
    auto m = SdlMixer::detached(1000);
    auto half = AudioClip::generate("半", 0.004f, 1000, [](float) { return 0.25f; });
    auto longer = AudioClip::generate("长", 1.0f, 1000, [](float) { return 0.5f; });
    VoiceId a = m->play(half, 1.0f);
    VoiceId b = m->play(longer, 0.5f);
    std::vector<float> out(8 * 2);
    // The short voice lasts 0.004 s × 1000 = 4 frames, so this block of 8 stereo frames runs past
    // its end.
    m->mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f);
    EXPECT_FLOAT_EQ(out[7 * 2 + 1], 0.25f); // the short voice has ended
    m->update(0);
    EXPECT_FALSE(m->playing(a));
    EXPECT_TRUE(m->playing(b));
    m->stop(b);
    // The buffer still holds the earlier mix, so a zero shows that mix overwrites it.
    m->mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

// The master volume scales every voice as it is mixed, playing ones included, survives a change of
// mixer, is held to [0, 1], and a value that is not a number leaves it as it was.
TEST_F(AudioTest, MasterVolumeScalesWhatIsPlayingAndKeepsAcrossMixers) {
    auto m = SdlMixer::detached(1000);
    auto tone = AudioClip::generate("长", 1.0f, 1000, [](float) { return 0.5f; });
    m->play(tone, 1.0f);
    std::vector<float> out(4 * 2);
    m->set_master_volume(0.5f);
    m->mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    m->set_master_volume(0.0f);
    m->mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[1], 0.0f);

    auto& audio = Audio::get();
    audio.set_master_volume(0.3f);
    audio.set_mixer(SdlMixer::detached(1000));
    EXPECT_FLOAT_EQ(audio.mixer().master_volume(), 0.3f);
    // Order matters: NaN comes last and must leave the 0.7 set just before it.
    const struct {
        float in, kept;
    } cases[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.7f, 0.7f}, {std::nanf(""), 0.7f}};
    for (const auto& c : cases) {
        audio.set_master_volume(c.in);
        EXPECT_FLOAT_EQ(audio.master_volume(), c.kept) << c.in;
        EXPECT_FLOAT_EQ(audio.mixer().master_volume(), c.kept) << c.in;
    }
}

} // namespace
