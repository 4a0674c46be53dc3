// SPDX-License-Identifier: MIT
// The beat tone generators and their controllers: the tones' frequencies, amplitudes and beat,
// channel counts, phase continuity across buffers, the sample rate taken from the output,
// stopping, and the refused buffer reaching the log on the main thread.
#include "engine/audio/audio_module.hpp"
#include "engine/render/text_label.hpp"
#include "kits/beats/beat_controller.hpp"

#include "support/demo_run.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using game::BinauralBeat;
using game::BrainBeat;
using game::MonauralBeat;
using testing_support::Game;

namespace {

constexpr double k_two_pi = 2 * std::numbers::pi;

void set_defaults(BrainBeat& b, double rate = 44100) {
    b.LeftFrequency(400);
    b.RightFrequency(430);
    b.Gain(0.5);
    b.SampleRate(rate);
    b.PlayBeat();
}

// The sample frame n (from 0) of a tone: the phase is advanced before the first sample.
double tone(double hz, double rate, int n, double gain = 0.5) {
    return gain * std::sin(std::fmod(hz * k_two_pi / rate * (n + 1), k_two_pi));
}

// Largest |sample| of channel `ch` over frames [from, to).
float peak(const std::vector<float>& data, int channels, int ch, int from, int to) {
    float p = 0;
    for (int n = from; n < to; ++n) p = std::fmax(p, std::fabs(data[n * channels + ch]));
    return p;
}

TEST(BrainBeat, BinauralPutsFourHundredHertzLeftAndFourHundredThirtyRight) {
    BinauralBeat beat;
    set_defaults(beat);
    std::vector<float> data(2 * 4410, 7.0f);
    beat.AudioFilterRead(data, 2);
    for (int n = 0; n < 4410; ++n) {
        ASSERT_NEAR(data[2 * n], tone(400, 44100, n), 1e-5) << n;
        ASSERT_NEAR(data[2 * n + 1], tone(430, 44100, n), 1e-5) << n;
    }
    EXPECT_NEAR(peak(data, 2, 0, 0, 4410), 0.5f, 1e-3f);
    // Whole cycles in a tenth of a second: 40 and 43 rising zero crossings.
    auto rising = [&](int ch) {
        int count = 0;
        for (int n = 1; n < 4410; ++n) count += data[2 * (n - 1) + ch] < 0 && data[2 * n + ch] >= 0;
        return count;
    };
    EXPECT_NEAR(rising(0), 40, 1);
    EXPECT_NEAR(rising(1), 43, 1);
}

TEST(BrainBeat, MonauralSumsBothTonesAndBeatsAtThirtyHertz) {
    MonauralBeat beat;
    set_defaults(beat);
    const int frames = 44100 / 10;
    std::vector<float> data(2 * frames);
    beat.AudioFilterRead(data, 2);
    for (int n = 0; n < frames; ++n) {
        const float s =
            static_cast<float>(tone(400, 44100, n)) + static_cast<float>(tone(430, 44100, n));
        ASSERT_NEAR(data[2 * n], s, 1e-6) << n;
        ASSERT_NEAR(data[2 * n + 1], s, 1e-6) << n;
    }
    // The loudness swells to 1 every 1/30 s and falls silent half-way between.
    const int beat_frames = 44100 / 30; // 1470
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(peak(data, 2, 0, k * beat_frames - 60, k * beat_frames + 60), 0.98f);
        EXPECT_LT(peak(data, 2, 0, k * beat_frames - beat_frames / 2 - 20,
                       k * beat_frames - beat_frames / 2 + 20),
                  0.06f);
    }
}

TEST(BrainBeat, ChannelCounts) {
    struct Case {
        const char* name;
        bool binaural;
        int channels;
        bool filled;  // the first channel carries the tone
        int failures; // buffers refused
    };
    constexpr Case cases[] = {
        {"binaural mono is refused", true, 1, false, 1},
        {"binaural four channels is refused", true, 4, false, 1},
        {"monaural mono fills its channel", false, 1, true, 0},
        {"monaural four channels fills the first two", false, 4, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinauralBeat bin;
        MonauralBeat mono;
        BrainBeat& beat = c.binaural ? static_cast<BrainBeat&>(bin) : mono;
        set_defaults(beat);
        std::vector<float> data(static_cast<std::size_t>(c.channels) * 64, 0.25f);
        beat.AudioFilterRead(data, c.channels);
        EXPECT_EQ(data[0] != 0.25f, c.filled);
        EXPECT_EQ(beat.take_failures(), c.failures);
        EXPECT_EQ(beat.take_failures(), 0);
        if (c.channels == 4) {
            for (int n = 0; n < 64; ++n) { // further channels keep what the buffer held
                ASSERT_EQ(data[4 * n + 2], 0.25f);
                ASSERT_EQ(data[4 * n + 3], 0.25f);
            }
            if (c.filled) {
                EXPECT_EQ(data[1], data[0]);
            }
        }
    }
}

TEST(BrainBeat, PhaseContinuesAcrossBuffersAndStoppedBuffersPassUnchanged) {
    BinauralBeat split, whole;
    set_defaults(split);
    set_defaults(whole);
    std::vector<float> a(2 * 100), b(2 * 357), all(2 * 457);
    split.AudioFilterRead(a, 2);
    split.AudioFilterRead(b, 2);
    whole.AudioFilterRead(all, 2);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_FLOAT_EQ(i < a.size() ? a[i] : b[i - a.size()], all[i]) << i;
    }
    EXPECT_GT(split.left_phase(), 0);
    EXPECT_LE(split.left_phase(), k_two_pi);

    split.StopBeat();
    std::vector<float> held(2 * 10, 0.3f);
    split.AudioFilterRead(held, 2);
    for (float s : held) EXPECT_EQ(s, 0.3f);
}

// A scene with one controller of each form on objects with an audio source.
const char* k_scene = R"({"objects": [
    {"name": "bin", "components": [{"class": "AudioSource"},
        {"class": "BinauralBeatController", "SampleRate": 0}]},
    {"name": "mono", "components": [{"class": "AudioSource"},
        {"class": "MonauralBeatController"}]}]})";

struct BeatScene : ::testing::Test {
    BeatScene() {
        g.load(k_scene);
        g.step();
        audio = g.rt.module<engine::AudioModule>();
        bin = g.obj("bin").get_component<game::BinauralBeatController>();
        mono = g.obj("mono").get_component<game::MonauralBeatController>();
    }
    std::vector<float> pull(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        EXPECT_TRUE(audio->pull(out));
        return out;
    }
    Game g;
    engine::AudioModule* audio = nullptr;
    game::BinauralBeatController* bin = nullptr;
    game::MonauralBeatController* mono = nullptr;
};

TEST_F(BeatScene, ControllersStartTheirTonesAtTheRateTheyAreGiven) {
    ASSERT_TRUE(bin && mono && bin->generator() && mono->generator());
    EXPECT_TRUE(bin->playing());
    EXPECT_TRUE(mono->playing());
    const double rate = audio->output_sample_rate();
    EXPECT_EQ(bin->generator()->SampleRate(), rate); // SampleRate 0: the output's
    EXPECT_EQ(mono->generator()->SampleRate(), 44100);
    EXPECT_EQ(bin->generator()->LeftFrequency(), 400);
    EXPECT_EQ(mono->generator()->Gain(), 0.5);

    // Only the monaural tone, at 44100 assumed on a faster output: every tone comes out
    // rate/44100 times higher. The device's thread may have run the tones already: pulling
    // stops it, and with both tones off the phases hold where they are.
    bin->Stop();
    mono->Stop();
    pull(16);
    const double left = mono->generator()->left_phase(), right = mono->generator()->right_phase();
    mono->Play();
    const auto out = pull(static_cast<int>(rate) / 10);
    for (int n = 0; n < 200; ++n) {
        const double step = k_two_pi / 44100 * (n + 1);
        const float s = static_cast<float>(0.5 * std::sin(left + 400 * step)) +
                        static_cast<float>(0.5 * std::sin(right + 430 * step));
        ASSERT_NEAR(out[2 * n], s, 1e-5) << n;
    }
}

TEST_F(BeatScene, StopSilencesTheToneAndPlayTurnsItBackOn) {
    bin->Stop();
    mono->Stop();
    EXPECT_FALSE(bin->playing());
    for (float s : pull(512)) ASSERT_EQ(s, 0.0f);
    bin->LeftFrequency = 200;
    bin->Play();
    EXPECT_TRUE(bin->playing());
    EXPECT_EQ(bin->generator()->LeftFrequency(), 200);
    const auto out = pull(512);
    EXPECT_GT(peak(out, 2, 0, 0, 512), 0.4f);
    EXPECT_GT(peak(out, 2, 1, 0, 512), 0.4f);
}

TEST_F(BeatScene, ARefusedBufferIsLoggedOnTheMainThread) {
    engine::LogCapture log;
    std::vector<float> mono_out(64, 0.0f);
    bin->on_audio_filter(mono_out, 1); // as the audio thread would with a mono output
    EXPECT_EQ(log.count(BrainBeat::k_channels_message), 0);
    g.step();
    EXPECT_EQ(log.count(engine::LogLevel::error, BrainBeat::k_channels_message), 1);
    g.step();
    EXPECT_EQ(log.count(BrainBeat::k_channels_message), 1);
}

// Upward zero crossings per second of channel `ch`: the frequency of a pure tone.
double measured_hz(const std::vector<float>& data, int ch, double rate) {
    int crossings = 0;
    for (std::size_t i = 2 + std::size_t(ch); i < data.size(); i += 2)
        if (data[i - 2] < 0 && data[i] >= 0) ++crossings;
    return crossings / (double(data.size() / 2) / rate);
}

TEST(BeatsScene, EachEarHearsTheFrequencyTheSceneShows) {
    Game g(testing_support::source_dir() + "/scenes");
    g.load(testing_support::read_file(testing_support::source_dir() + "/scenes/beats.json"),
           "beats");
    g.step(2);
    auto* audio = g.rt.module<engine::AudioModule>();
    const double rate = audio->output_sample_rate();
    std::vector<float> out(static_cast<std::size_t>(rate) * 2); // one second, stereo
    ASSERT_TRUE(audio->pull(out));
    EXPECT_NE(
        g.obj("Canvas/hint").get_component<engine::TextLabel>()->text.find("400 Hz left, 430 Hz"),
        std::string::npos);
    EXPECT_NEAR(measured_hz(out, 0, rate), 400, 1.5) << "at " << rate << " samples a second";
    EXPECT_NEAR(measured_hz(out, 1, rate), 430, 1.5);
}

TEST(BeatsPlaythrough, TheDemoStopsSwitchesFormAndStartsAgain) {
    auto run = testing_support::run_demo("beats", "scenes/demos/beats.txt", 20);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty());
    const std::string panel = "Canvas/controls";
    EXPECT_EQ(run.field(panel, "BeatControls", "on"), true);
    EXPECT_EQ(run.field(panel, "BeatControls", "binaural_form"), false);
    EXPECT_EQ(run.field("Canvas/controls/form", "TextLabel", "text"), "MONAURAL");
    EXPECT_EQ(run.field("Canvas/controls/state", "TextLabel", "text"), "PLAYING");
}

} // namespace
