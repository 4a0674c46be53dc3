// SPDX-License-Identifier: MIT
// The mixer renders the game's sound on the audio thread: one-shot voices grouped in buses (one
// bus per scene object), then each bus's filters (components that write or change samples on
// the audio thread), summed into interleaved float output. A device (SDL or null) calls render().
//
// Threads: play(), attach/detach and stop run on the main thread and take the mixer's lock,
// which render() holds for one block, so they wait at most one block and a detached filter is
// never called again once detach_filter returns. Settings the audio thread reads without the
// lock (pause, master volume, format) are atomics.
#pragma once

#include "engine/audio/audio_clip.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine::audio {

/// Something that fills or changes sample buffers on the audio thread. A component that
/// implements it is attached to its object's bus while it is enabled and active.
class AudioFilter {
public:
    virtual ~AudioFilter() = default;
    /// Called on the audio thread for every output block with the bus's samples (silence
    /// unless a source of the same object is playing). `data` holds frames × `channels`
    /// interleaved floats. It must not allocate, lock or call back into the mixer.
    virtual void on_audio_filter(std::span<float> data, int channels) = 0;
};

/// A bus is named by the id of the scene object whose sources and filters it mixes.
using BusId = std::uint64_t;

class Mixer {
public:
    /// Most voices playing at once; a new one-shot then replaces the oldest.
    static constexpr int k_max_voices = 64;
    /// Frames rendered per inner pass (longer device blocks are done in slices).
    static constexpr int k_slice_frames = 512;

    Mixer();

    /// Output format, set by the device before it starts.
    void set_format(int sample_rate, int channels);
    int sample_rate() const { return m_rate.load(std::memory_order_relaxed); }
    int channels() const { return m_channels.load(std::memory_order_relaxed); }

    /// Starts one-shot playback of `clip` on `bus` at `volume` (0..1); one-shots overlap.
    void play(BusId bus, ClipPtr clip, float volume = 1);
    /// Stops every voice of a bus.
    void stop(BusId bus);
    /// Voices of a bus still playing (every bus when `bus` is 0).
    int playing(BusId bus = 0) const;

    /// Attaches a filter to a bus, after those already there.
    void attach_filter(BusId bus, AudioFilter* filter);
    /// Returns once the filter will not be called again.
    void detach_filter(AudioFilter* filter);

    /// Pause of all audio: the output is silent and every voice holds where it is, to go on
    /// from there when un-paused. Filters still run (silenced), so a generated tone keeps its
    /// phase.
    void set_paused(bool paused) { m_paused.store(paused, std::memory_order_relaxed); }
    bool paused() const { return m_paused.load(std::memory_order_relaxed); }
    void set_master_volume(float v) { m_master.store(v, std::memory_order_relaxed); }
    float master_volume() const { return m_master.load(std::memory_order_relaxed); }

    /// Audio thread: fills `out` (frames × channels() floats) with the next block.
    void render(std::span<float> out);
    /// Frames rendered since start (readable from any thread).
    std::uint64_t frames_rendered() const { return m_frames.load(std::memory_order_relaxed); }

private:
    struct Voice {
        BusId bus = 0;
        ClipPtr clip;
        double position = 0; // in clip frames
        float volume = 1;
        std::uint64_t serial = 0;
    };
    struct Filter {
        BusId bus;
        AudioFilter* filter;
    };
    void render_slice(float* out, int frames, int channels);
    void mix_voice(Voice& v, float* bus_buffer, int frames, int channels, int rate);

    mutable std::mutex m_lock;
    std::array<Voice, k_max_voices> m_voices;
    std::vector<Filter> m_filters; // attach order
    std::vector<BusId> m_buses;    // scratch for render: buses with voices or filters
    std::vector<float> m_bus_buffer;
    std::uint64_t m_serial = 0;

    std::atomic<int> m_rate{48000};
    std::atomic<int> m_channels{2};
    std::atomic<bool> m_paused{false};
    std::atomic<float> m_master{1};
    std::atomic<std::uint64_t> m_frames{0};
};

} // namespace engine::audio
