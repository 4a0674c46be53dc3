// SPDX-License-Identifier: MIT
// Audio output devices. Each pulls blocks from a Mixer on a thread of its own: the SDL device
// through SDL's audio callback (window mode), the null device through a thread that keeps the
// output rate in real time without any sound hardware (headless runs and tests), so filters
// still run on an audio thread at the rate the game asked for.
#pragma once

#include "engine/audio/mixer.hpp"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::audio {

/// What a device is asked for; it may obtain another rate or block size.
struct AudioDeviceDef {
    int sample_rate = 48000;
    int channels = 2;
    int block_frames = 1024;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string_view name() const = 0;
    /// The obtained output format (valid after a successful start).
    virtual int sample_rate() const = 0;
    virtual int channels() const = 0;
    virtual int block_frames() const = 0;
    /// Sets the mixer's format and begins rendering; false with r_error when it cannot.
    virtual bool start(std::string* r_error = nullptr) = 0;
    /// Stops rendering; no mixer call happens after it returns. Safe to call twice.
    virtual void stop() = 0;
    /// Devices without a thread of their own (the web's) render here, once a frame.
    virtual void pump() {}
};

/// A device without sound hardware: a thread renders one block every block_frames / rate
/// seconds and drops it. While stopped, pull() renders blocks synchronously for tests.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer, AudioDeviceDef def = {});
    ~NullAudioDevice() override;

    std::string_view name() const override { return "null"; }
    int sample_rate() const override { return m_def.sample_rate; }
    int channels() const override { return m_def.channels; }
    int block_frames() const override { return m_def.block_frames; }
    bool start(std::string* r_error = nullptr) override;
    void stop() override;
    bool running() const { return m_thread.joinable(); }
    /// Where there are no threads (a web page), start() leaves the rendering to this.
    void pump() override;

    /// Renders the next `out.size() / channels` frames into `out` on the calling thread.
    /// Only while stopped (returns false when the device thread is running).
    bool pull(std::span<float> out);

private:
    void run();

    Mixer& m_mixer;
    AudioDeviceDef m_def;
    std::thread m_thread;
    std::mutex m_wait_lock;
    std::condition_variable m_wake;
    bool m_stop = false; // guarded by m_wait_lock
    bool m_pumped = false;
    std::vector<float> m_block;
};

#ifdef __EMSCRIPTEN__
/// The browser's audio through its OpenAL: a web page has no audio thread, so pump() keeps a
/// few blocks queued, rendered on the main thread once a frame. Browsers start audio only
/// after a touch or a click on the page; until then blocks queue up silently.
class OpenAlAudioDevice : public AudioDevice {
public:
    explicit OpenAlAudioDevice(Mixer& mixer, AudioDeviceDef def = {});
    ~OpenAlAudioDevice() override;

    std::string_view name() const override { return "openal"; }
    int sample_rate() const override { return m_def.sample_rate; }
    int channels() const override { return m_def.channels; }
    int block_frames() const override { return m_def.block_frames; }
    bool start(std::string* r_error = nullptr) override;
    void stop() override;
    void pump() override;

private:
    void fill(unsigned buffer);

    Mixer& m_mixer;
    AudioDeviceDef m_def;
    void* m_device = nullptr;
    void* m_context = nullptr;
    unsigned m_source = 0;
    unsigned m_buffers[4] = {};
    std::vector<float> m_block;
    std::vector<short> m_pcm;
};
#else
/// The sound card through SDL's audio subsystem (SDL_AUDIODRIVER picks the driver).
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer, AudioDeviceDef def = {});
    ~SdlAudioDevice() override;

    std::string_view name() const override { return "sdl"; }
    int sample_rate() const override { return m_obtained.sample_rate; }
    int channels() const override { return m_obtained.channels; }
    int block_frames() const override { return m_obtained.block_frames; }
    bool start(std::string* r_error = nullptr) override;
    void stop() override;

private:
    static void callback(void* user, unsigned char* stream, int length);

    Mixer& m_mixer;
    AudioDeviceDef m_def;
    AudioDeviceDef m_obtained;
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
};
#endif

} // namespace engine::audio
