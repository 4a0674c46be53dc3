// SPDX-License-Identifier: MIT
// The beat generators on the device's own thread while the main thread changes their settings
// and starts and stops them: run under the thread sanitizer by scripts/test. The generators
// are header-only so this engine-only build can use them; the fixture stands in for the
// game's controller component.
#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "kits/beats/brain_beat.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine::audio;

namespace {

template <class Beat> class BeatFilter : public AudioFilter {
public:
    void on_audio_filter(std::span<float> data, int channels) override {
        beat.AudioFilterRead(data, channels);
        calls.fetch_add(1);
    }
    Beat beat;
    std::atomic<int> calls{0};
};

template <class Beat> void run_while_main_thread_plays(int channels) {
    Mixer mixer;
    NullAudioDevice device(mixer,
                           {.sample_rate = 48000, .channels = channels, .block_frames = 256});
    BeatFilter<Beat> filter;
    filter.beat.Gain(0.5);
    filter.beat.SampleRate(48000);
    mixer.attach_filter(1, &filter);
    ASSERT_TRUE(device.start());
    for (int i = 0; i < 40; ++i) {
        filter.beat.LeftFrequency(400 + i);
        filter.beat.RightFrequency(430 + i);
        if (i % 2 == 0) {
            filter.beat.PlayBeat();
        } else {
            filter.beat.StopBeat();
        }
        (void)filter.beat.take_failures();
        (void)filter.beat.left_phase();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    filter.beat.PlayBeat();
    const int before = filter.calls.load();
    while (filter.calls.load() < before + 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.stop();
    mixer.detach_filter(&filter);
    EXPECT_GT(filter.calls.load(), 3);
    if (channels == 2) {
        EXPECT_GT(filter.beat.left_phase(), 0); // the tone ran on the device's thread
    }
}

TEST(Audio, BinauralBeatRunsOnTheDeviceThreadWhileTheMainThreadSetsIt) {
    run_while_main_thread_plays<game::BinauralBeat>(2);
}

TEST(Audio, MonauralBeatRunsOnTheDeviceThreadWhileTheMainThreadSetsIt) {
    run_while_main_thread_plays<game::MonauralBeat>(2);
}

TEST(Audio, ARefusedBinauralBufferIsOnlyCountedOnTheDeviceThread) {
    Mixer mixer;
    NullAudioDevice device(mixer, {.sample_rate = 48000, .channels = 1, .block_frames = 256});
    BeatFilter<game::BinauralBeat> filter;
    filter.beat.PlayBeat();
    mixer.attach_filter(1, &filter);
    ASSERT_TRUE(device.start());
    int failures = 0;
    while (failures < 3) {
        failures += filter.beat.take_failures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    device.stop();
    mixer.detach_filter(&filter);
    EXPECT_GE(failures, 3);
}

} // namespace
