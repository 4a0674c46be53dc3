// SPDX-License-Identifier: MIT
#include "engine/audio/audio_module.hpp"
#include "engine/audio/audio_source.hpp"

#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

using testing_support::Game;

namespace {

// A filter component as game code writes one: it adds a tone to its object's bus and notes
// what it was given. Its fields are atomics because the audio thread writes them.
class test_tone : public engine::Component, public engine::audio::AudioFilter {
public:
    // The peak is measured before the tone is added, so input_peak reports what reached this
    // filter without its own 0.125. Each call overwrites it: after a pull rendered in several
    // slices it holds the peak of the last slice alone.
    void on_audio_filter(std::span<float> data, int channels) override {
        float peak = 0;
        for (float s : data) peak = std::fmax(peak, std::fabs(s));
        input_peak.store(peak);
        last_channels.store(channels);
        calls.fetch_add(1);
        if (std::this_thread::get_id() != m_main) off_main.store(true);
        // Stepping by whole frames touches just the first sample of each, the left channel of
        // interleaved stereo. The right channel stays free of the tone, so tests can look there
        // for the clips' sound alone.
        for (std::size_t i = 0; i < data.size(); i += static_cast<std::size_t>(channels)) {
            data[i] += 0.125f;
        }
    }
    std::atomic<float> input_peak{0};
    std::atomic<int> calls{0}, last_channels{0};
    std::atomic<bool> off_main{false};

private:
    // Taken at construction, so off_main means a call came from some thread other than the one
    // that created the component.
    std::thread::id m_main = std::this_thread::get_id();
};
ONESCREEN_COMPONENT(test_tone);

// One object has a source and a filter, the other a filter without a source; comparing the two
// shows whether sound crosses between objects.
const char* k_scene = R"({"objects": [
    {"name": "speaker", "components": [{"class": "AudioSource", "volume": 0.5},
                                       {"class": "test_tone"}]},
    {"name": "quiet", "components": [{"class": "test_tone"}]}]})";

struct Block {
    std::vector<float> left, right;
    float peak_left() const {
        float p = 0;
        for (float s : left) p = std::fmax(p, std::fabs(s));
        return p;
    }
    float peak_right() const {
        float p = 0;
        for (float s : right) p = std::fmax(p, std::fabs(s));
        return p;
    }
};

Block pull(engine::AudioModule& audio, int frames = 1024) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(audio.pull(out));
    Block b;
    // Splits interleaved stereo: frame 3 has its left sample at out[6] and its right one at
    // out[7].
    for (int i = 0; i < frames; ++i) {
        b.left.push_back(out[static_cast<std::size_t>(2 * i)]);
        b.right.push_back(out[static_cast<std::size_t>(2 * i + 1)]);
    }
    return b;
}

class AudioScene : public ::testing::Test {
protected:
    AudioScene() {
        // The objects must be loaded before the lookups below. The pointers kept are borrowed from
        // the game, and source, tone and quiet belong to this first load of the scene.
        g.load(k_scene);
        g.step();
        audio = g.rt.module<engine::AudioModule>();
        source = g.obj("speaker").get_component<engine::AudioSource>();
        tone = g.obj("speaker").get_component<test_tone>();
        quiet = g.obj("quiet").get_component<test_tone>();
    }
    Game g;
    engine::AudioModule* audio = nullptr;
    engine::AudioSource* source = nullptr;
    test_tone *tone = nullptr, *quiet = nullptr;
};

TEST_F(AudioScene, OneShotsOverlapAndPassThroughTheirObjectsFilters) {
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->output_sample_rate(), 48000);
    EXPECT_EQ(audio->device().name(), "null"); // headless
    // Silence: only the two tones, 0.125 each, on the left.
    Block b = pull(*audio);
    EXPECT_FLOAT_EQ(b.left[0], 0.25f);
    EXPECT_FLOAT_EQ(b.peak_right(), 0.0f);
    EXPECT_EQ(tone->input_peak.load(), 0.0f);
    EXPECT_EQ(tone->last_channels.load(), 2);

    source->play_one_shot("enemy_hit");
    source->play_one_shot("main_planet_hit");
    // Both shots count as playing before anything more is pulled; the id limits the count to this
    // object's voices.
    EXPECT_EQ(audio->mixer().playing(g.obj("speaker").id()), 2);
    EXPECT_TRUE(source->is_playing());
    b = pull(*audio, 4096);
    EXPECT_GT(b.peak_right(), 0.05f);
    EXPECT_GT(tone->input_peak.load(), 0.05f); // its own source's sound came through it
    EXPECT_EQ(quiet->input_peak.load(), 0.0f); // another object's filter hears nothing of it
    EXPECT_LE(b.peak_right(), 1.0f);           // volume 0.5 keeps the two in range

    // The short hit ends; the boom still plays.
    pull(*audio, 9000);
    // 4096 + 9000 = 13096 frames have gone by since the shots, about 0.27 s at 48000 Hz: longer
    // than one clip, shorter than the other.
    EXPECT_EQ(audio->mixer().playing(g.obj("speaker").id()), 1);
    source->stop();
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioScene, GlobalPauseSilencesEverythingAcrossSceneLoads) {
    audio->set_paused(true);
    source->play_one_shot("enemy_hit");
    Block b = pull(*audio);
    // The two tones alone would put 0.25 here, so an exact zero shows that the pause mutes what
    // filters add as well as the clips.
    EXPECT_EQ(b.peak_left(), 0.0f);
    EXPECT_EQ(b.peak_right(), 0.0f);
    // Only the audio module is used from here on: it carries the pause over the load, while the
    // component pointers were looked up in the earlier scene.
    g.load(k_scene, "again");
    g.step();
    EXPECT_TRUE(g.rt.module<engine::AudioModule>()->paused());
    audio->set_paused(false);
    // Needs both tones of the reloaded scene, 0.25 together; a single one would stay at 0.125.
    EXPECT_GT(pull(*audio).peak_left(), 0.2f);
}

TEST_F(AudioScene, FiltersFollowTheirComponentsLife) {
    pull(*audio);
    // Read after a pull because the device's thread may already have called the filter before it.
    // The later checks compare against this baseline, not against zero.
    const int calls = tone->calls.load();
    tone->set_enabled(false);
    pull(*audio);
    EXPECT_EQ(tone->calls.load(), calls);
    tone->set_enabled(true);
    pull(*audio);
    EXPECT_EQ(tone->calls.load(), calls + 2); // two slices of 512 frames
    // The component itself is still enabled here; its object being inactive is enough to take the
    // filter out of the mix.
    g.obj("speaker").set_active(false);
    EXPECT_FLOAT_EQ(pull(*audio).left[0], 0.125f); // only the quiet object's tone is left
    g.rt.destroy(g.obj("quiet"));
    g.step();
    EXPECT_FLOAT_EQ(pull(*audio).peak_left(), 0.0f);
}

// Waits for three calls, polling every 5 ms for at most 200 rounds, about one second, so a thread
// that renders nothing fails the test instead of hanging it.
TEST_F(AudioScene, TheNullDeviceCallsFiltersOnItsOwnThread) {
    // Without pulling, the device's thread renders in real time.
    for (int i = 0; i < 200 && quiet->calls.load() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(quiet->calls.load(), 3);
    EXPECT_TRUE(quiet->off_main.load());
}

TEST_F(AudioScene, UnknownClipsAndDisabledSourcesPlayNothing) {
    source->play_one_shot("no_such_sound");
    EXPECT_EQ(g.log.count(engine::LogLevel::error, "no sound clip \"no_such_sound\""), 1);
    source->set_enabled(false);
    source->play_one_shot("enemy_hit");
    // Without an id the count covers the voices of all objects. The shot is dropped, not kept for
    // later: after the source is enabled again, play() brings the count to 1 and not 2.
    EXPECT_EQ(audio->mixer().playing(), 0);
    source->clip = "coin";
    source->set_enabled(true);
    source->play();
    EXPECT_EQ(audio->mixer().playing(), 1);
}

// A 16-bit PCM WAV file of `samples` (mono) at `rate`.
std::string wav_bytes(const std::vector<std::int16_t>& samples, int rate) {
    std::string out;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's order:
    // 22050 is 0x5622 and becomes 22 56 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>(v >> (8 * i));
    };
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36. Four samples add 8, giving 44.
    u32(36 + data_bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes, so 22050 Hz gives 44100. The next two fields are
    // bytes per frame and bits per sample.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(data_bytes);
    // The cast keeps the two's complement bits: -16384 becomes 0xC000, written as 00 C0.
    for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
    return out;
}

TEST(AudioClips, SoundFilesAmongTheResourcesComeBeforeTheBuiltInClips) {
    const std::string dir = testing_support::temp_dir("sounds");
    std::filesystem::create_directories(dir + "/sounds");
    // Full scale is 32768, so 16384 reads back as 0.5, and 32767 as 0.99997, which is why that
    // sample is compared with a tolerance.
    testing_support::write_file(dir + "/sounds/beep.wav",
                                wav_bytes({16384, -16384, 32767, 0}, 22050));
    testing_support::write_file(dir + "/sounds/enemy_hit.wav", wav_bytes({8192, 8192}, 48000));
    testing_support::write_file(dir + "/sounds/broken.wav", "RIFF not really");
    engine::RuntimeDef def;
    def.resource_dirs = {dir};
    engine::LogCapture capture;
    engine::Runtime rt(def);
    auto& audio = *rt.module<engine::AudioModule>();

    const engine::audio::ClipPtr beep = audio.clip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->sample_rate, 22050);
    EXPECT_EQ(beep->channels, 1);
    ASSERT_EQ(beep->samples.size(), 4u);
    EXPECT_FLOAT_EQ(beep->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(beep->samples[1], -0.5f);
    EXPECT_NEAR(beep->samples[2], 1.0f, 1e-4f);
    // Compares the pointers, not the samples: a second lookup must return the very same clip
    // object.
    EXPECT_EQ(audio.clip("beep"), beep); // read once

    const engine::audio::ClipPtr hit = audio.clip("enemy_hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->samples.size(), 2u); // the file, not the built-in sound

    EXPECT_EQ(audio.clip("broken"), nullptr);
    EXPECT_EQ(capture.count(engine::LogLevel::error, "sound clip \"broken\""), 2);
    EXPECT_NE(audio.clip("hold_rotate"), nullptr); // built-in, no file of that name
}

} // namespace
