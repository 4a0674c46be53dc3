// SPDX-License-Identifier: MIT
#include "engine/audio/audio_device.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace engine::audio;

namespace {

// Leaves the clip's channel count at its default; the tests rely on such clips being mono, with
// one sample to a frame.
ClipPtr clip_of(std::vector<float> samples, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->sample_rate = rate;
    clip->samples = std::move(samples);
    return clip;
}

ClipPtr constant_clip(float value, int frames, int rate = 48000) {
    return clip_of(std::vector<float>(static_cast<std::size_t>(frames), value), rate);
}

// Counts its calls and adds a fixed offset to every sample it is given.
class OffsetFilter : public AudioFilter {
public:
    // An offset of 0 leaves the sound untouched and makes the filter a pure observer, as the
    // device thread tests use it.
    explicit OffsetFilter(float offset) : m_offset(offset) {}
    void on_audio_filter(std::span<float> data, int channels) override {
        calls.fetch_add(1);
        // The size is in samples, not frames: 512 stereo frames are stored as 1024.
        last_size.store(static_cast<int>(data.size()));
        last_channels.store(channels);
        if (std::this_thread::get_id() != main_thread) off_main.store(true);
        for (float& s : data) s += m_offset;
    }
    std::atomic<int> calls{0}, last_size{0}, last_channels{0};
    std::atomic<bool> off_main{false};
    // Set before the filter is attached and not written afterwards, so the audio thread can read
    // it without an atomic.
    std::thread::id main_thread = std::this_thread::get_id();

private:
    float m_offset;
};

// The result is interleaved, so frame n starts at out[n * channels]. Tests on a stereo device
// therefore index with n * 2 for the left and n * 2 + 1 for the right.
std::vector<float> pull(NullAudioDevice& device, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * device.channels()));
    EXPECT_TRUE(device.pull(out));
    return out;
}

TEST(Audio, OneShotsOverlapAndEndOnTheirOwn) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    mixer.play(1, constant_clip(0.25f, 100), 1.0f);
    mixer.play(1, constant_clip(0.25f, 50), 0.5f); // a second shot while the first plays
    EXPECT_EQ(mixer.playing(), 2);
    // 128 frames outlast both clips. While they overlap the sum is 0.25 * 1.0 + 0.25 * 0.5 =
    // 0.375.
    const auto out = pull(device, 128);
    EXPECT_FLOAT_EQ(out[0], 0.375f); // both, on the left
    EXPECT_FLOAT_EQ(out[1], 0.375f); // and on the right: mono clips go to every channel
    EXPECT_FLOAT_EQ(out[49 * 2], 0.375f);
    EXPECT_FLOAT_EQ(out[50 * 2], 0.25f); // the short one has ended
    EXPECT_FLOAT_EQ(out[99 * 2 + 1], 0.25f);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.0f);
    EXPECT_EQ(mixer.playing(), 0);
    // Counts frames, not samples: the stereo buffer held 256 samples.
    EXPECT_EQ(mixer.frames_rendered(), 128u);
}

TEST(Audio, ClipsAreResampledToTheOutputRate) {
    Mixer mixer;
    NullAudioDevice device(mixer, {.sample_rate = 48000, .channels = 1});
    mixer.play(1, constant_clip(0.5f, 100, 24000)); // 100 frames at half the rate: 200 out
    const auto out = pull(device, 256);
    // Each output frame advances the clip by half a frame, so output 198 falls on frame 99, the
    // last one, and output 200 is the first past the end. With one channel, index and frame are
    // the same.
    EXPECT_FLOAT_EQ(out[198], 0.5f);
    EXPECT_FLOAT_EQ(out[200], 0.0f);
}

TEST(Audio, PauseHoldsEveryVoiceWhereItIs) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    OffsetFilter filter(0.1f);
    // Nothing plays on bus 2, yet its filter runs and its 0.1 is part of the mix.
    mixer.attach_filter(2, &filter);
    mixer.play(1, constant_clip(0.5f, 200));
    std::vector<float> ramp(300);
    // Each value tells its own position, frame 70 being 0.070, so the output shows exactly where
    // the voice resumed.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.0f;
    mixer.play(3, clip_of(ramp));
    pull(device, 50);
    mixer.set_paused(true);
    // The filter would add 0.1 to each sample; exact zeros mean the pause mutes the output after
    // the filters.
    for (float s : pull(device, 1000)) ASSERT_EQ(s, 0.0f);
    // One call for the 50 frames, then two for the paused 1000, which are cut into 512 + 488.
    EXPECT_EQ(filter.calls.load(), 3); // filters still run: a beat keeps its phase
    EXPECT_EQ(mixer.playing(), 2);     // a pause longer than both clips ends neither
    mixer.set_paused(false);
    const auto out = pull(device, 300);
    // Both go on from where the pause caught them: 150 frames of the first are left.
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.050f + 0.1f);
    // 50 frames were heard before the pause, so output frame 149 is frame 199 of both clips: the
    // last of the constant one and 0.199 on the ramp. The ramp's 300 frames run out at output
    // frame 250, leaving the filter's 0.1.
    EXPECT_FLOAT_EQ(out[149 * 2], 0.5f + 0.199f + 0.1f);
    EXPECT_FLOAT_EQ(out[150 * 2], 0.200f + 0.1f);
    EXPECT_FLOAT_EQ(out[250 * 2], 0.1f);
}

TEST(Audio, FiltersSeeTheirBusOnlyAndStopAfterDetach) {
    Mixer mixer;
    NullAudioDevice device(mixer, {.sample_rate = 44100, .channels = 2, .block_frames = 256});
    OffsetFilter on_source(1.0f), alone(0.01f);
    mixer.attach_filter(7, &on_source);
    mixer.attach_filter(8, &alone);
    mixer.play(7, constant_clip(0.25f, 1000));
    mixer.play(9, constant_clip(0.125f, 1000)); // another object's source: not filtered
    const auto out = pull(device, 1500);        // longer than a slice: rendered in parts
    EXPECT_FLOAT_EQ(out[0], 0.25f + 1.0f + 0.01f + 0.125f);
    // The clips are at 48000 Hz and the device at 44100, so 1000 clip frames last about 919 output
    // frames. By frame 1200 both have ended and just the two filters' offsets remain.
    EXPECT_FLOAT_EQ(out[1200 * 2], 1.0f + 0.01f);
    EXPECT_EQ(on_source.last_channels.load(), 2);
    EXPECT_EQ(on_source.calls.load(), 3); // 512 + 512 + 476 frames
    EXPECT_EQ(on_source.last_size.load(), (1500 - 2 * Mixer::k_slice_frames) * 2);
    mixer.detach_filter(&on_source);
    mixer.set_master_volume(0.5f);
    const auto after = pull(device, 10);
    EXPECT_EQ(on_source.calls.load(), 3);
    // The clips are over and one filter is detached, which leaves 0.01 from the other, halved by
    // the master volume. So the master volume also scales what filters add.
    EXPECT_FLOAT_EQ(after[0], 0.005f);
    EXPECT_EQ(mixer.sample_rate(), 44100);
}

TEST(Audio, TheOldestVoiceGivesWayWhenAllAreBusy) {
    Mixer mixer;
    NullAudioDevice device(mixer, {.channels = 1});
    mixer.play(1, constant_clip(1.0f, 10)); // the oldest: a short, loud one
    // Starting at 1 counts the loud voice, so this loop fills the mixer exactly and the play after
    // it is the one that needs a voice to give way.
    for (int i = 1; i < Mixer::k_max_voices; ++i) mixer.play(1, constant_clip(0.001f, 1000));
    mixer.play(1, constant_clip(0.001f, 1000));
    EXPECT_EQ(mixer.playing(), Mixer::k_max_voices);
    // 64 quiet voices of 0.001 sum to 0.064. Had the loud one survived, the sum would be above 1.
    EXPECT_NEAR(pull(device, 1)[0], 0.064f, 1e-5f); // the loud one was replaced
}

TEST(Audio, NullDeviceRendersAtTheOutputRateOnItsOwnThread) {
    Mixer mixer;
    NullAudioDevice device(mixer, {.sample_rate = 48000, .channels = 2, .block_frames = 480});
    OffsetFilter filter(0);
    mixer.attach_filter(1, &filter);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(device.start());
    std::vector<float> scratch(2);
    EXPECT_FALSE(device.pull(scratch)); // no pulling while its thread runs
    // Meanwhile the main thread keeps playing sounds and re-attaching the filter.
    for (int i = 0; i < 30; ++i) {
        // Each clip lasts 100 ms and a new one starts about every 10 ms, so voices overlap and are
        // added while the device's thread is mixing.
        mixer.play(2, constant_clip(0.1f, 4800));
        if (i % 10 == 0) {
            mixer.detach_filter(&filter);
            mixer.attach_filter(1, &filter);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Must come before the test ends: the filter is declared after the device and so is destroyed
    // first, while a running thread could still call it.
    device.stop();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double expected = seconds * 48000;
    // Wide bounds, since sleeps and scheduling vary. For 0.3 s the expected count is 14400, and
    // anything between 7200 and 18240 passes; the extra 960 allows for two blocks.
    EXPECT_GT(static_cast<double>(mixer.frames_rendered()), expected * 0.5);
    EXPECT_LT(static_cast<double>(mixer.frames_rendered()), expected * 1.2 + 960);
    EXPECT_TRUE(filter.off_main.load());
    EXPECT_EQ(filter.last_size.load(), 960);
    // A block of 480 frames fits in one slice of 512, so a block means one call to the filter.
    EXPECT_EQ(static_cast<std::uint64_t>(filter.calls.load()) * 480, mixer.frames_rendered());
    const std::uint64_t stopped_at = mixer.frames_rendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // 30 ms would be time for three more blocks, so an unchanged count shows that rendering ended
    // with stop().
    EXPECT_EQ(mixer.frames_rendered(), stopped_at);
}

TEST(Audio, SdlDeviceDrivesTheMixerThroughItsCallback) {
    // The test environment picks SDL's dummy driver: real callbacks, no sound card.
    ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr);
    Mixer mixer;
    SdlAudioDevice device(mixer, {.sample_rate = 44100, .channels = 2, .block_frames = 512});
    OffsetFilter filter(0);
    mixer.attach_filter(1, &filter);
    std::string error;
    ASSERT_TRUE(device.start(&error)) << error;
    EXPECT_GT(device.sample_rate(), 0);
    // Compared with the rate the device reports, not with the 44100 asked for: the mixer has to
    // follow the rate actually in use.
    EXPECT_EQ(mixer.sample_rate(), device.sample_rate());
    for (int i = 0; i < 100 && filter.calls.load() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    device.stop();
    EXPECT_GE(filter.calls.load(), 2);
    EXPECT_TRUE(filter.off_main.load());
}

TEST(Audio, BuiltInClipsAreShortAudibleAndTheSameEveryRun) {
    const ClipLibrary library = ClipLibrary::with_builtin_clips();
    for (const char* name : {"enemy_hit", "hold_rotate", "main_planet_hit"}) {
        ASSERT_NE(library.find(name), nullptr) << name;
    }
    EXPECT_EQ(library.find("nothing"), nullptr);
    for (const std::string& name : builtin_clip_names()) {
        SCOPED_TRACE(name);
        const ClipPtr clip = library.find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length_seconds(), 0.01f);
        EXPECT_LT(clip->length_seconds(), 2.0f);
        float peak = 0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::fmax(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(std::fabs(clip->samples.front()), 1e-3f); // faded in: no click
        // Synthesizes the clip again and compares sample for sample with no tolerance, so any
        // randomness must repeat exactly.
        EXPECT_EQ(synthesize_clip(name)->samples, clip->samples);
    }
}

} // namespace
