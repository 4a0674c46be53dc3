// SPDX-License-Identifier: MIT
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cstring>

namespace engine::audio {

namespace {
// Mixes playing clips into output blocks, one bus at a time. A voice is resampled into a shared
// bus buffer, the filters of that bus process it in place, and the result is added to the output;
// master gain or pause comes last. One lock covers voices, filters and rendering, so changes from
// other threads fall between blocks, and a caller may wait for a block to finish.
constexpr int k_max_channels = 8;
}

Mixer::Mixer() {
    // Room for every bus that could be live, so render() never allocates.
    m_buses.reserve(k_max_voices + 64);
    m_filters.reserve(64);
    m_bus_buffer.resize(static_cast<std::size_t>(k_slice_frames * k_max_channels));
}

void Mixer::set_format(int sample_rate, int channels) {
    std::lock_guard guard(m_lock);
    m_rate.store(std::max(sample_rate, 1), std::memory_order_relaxed);
    // The upper limit matches the size of m_bus_buffer, which holds one slice at k_max_channels.
    // The lower limits here keep render and mix_voice from dividing by zero.
    m_channels.store(std::clamp(channels, 1, k_max_channels), std::memory_order_relaxed);
}

void Mixer::play(BusId bus, ClipPtr clip, float volume) {
    if (!clip || clip->frames() == 0) return;
    std::lock_guard guard(m_lock);
    Voice* slot = nullptr;
    for (Voice& v : m_voices) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        // Serials grow with each play, so the smallest marks the oldest voice: with 7, 5 and 9 all
        // busy, the voice with 5 is replaced.
        if (!slot || v.serial < slot->serial) slot = &v; // the oldest, if all are busy
    }
    slot->bus = bus;
    slot->clip = std::move(clip);
    slot->position = 0;
    slot->volume = volume;
    slot->serial = ++m_serial;
}

void Mixer::stop(BusId bus) {
    std::lock_guard guard(m_lock);
    for (Voice& v : m_voices) {
        if (v.clip && v.bus == bus) v.clip.reset();
    }
}

int Mixer::playing(BusId bus) const {
    std::lock_guard guard(m_lock);
    int n = 0;
    // Bus 0 stands for all buses here and counts every active voice.
    for (const Voice& v : m_voices) n += v.clip && (bus == 0 || v.bus == bus);
    return n;
}

void Mixer::attach_filter(BusId bus, AudioFilter* filter) {
    if (!filter) return;
    std::lock_guard guard(m_lock);
    for (const Filter& f : m_filters) {
        if (f.filter == filter) return;
    }
    m_filters.push_back({bus, filter});
    // In the worst case each filter and each voice sits on a bus of its own. Growing the list here
    // keeps that allocation out of render.
    if (m_buses.capacity() < m_filters.size() + k_max_voices) {
        m_buses.reserve(m_filters.size() + k_max_voices + 64);
    }
}

void Mixer::detach_filter(AudioFilter* filter) {
    std::lock_guard guard(m_lock);
    std::erase_if(m_filters, [filter](const Filter& f) { return f.filter == filter; });
}

void Mixer::render(std::span<float> out) {
    std::lock_guard guard(m_lock);
    const int channels = m_channels.load(std::memory_order_relaxed);
    const int frames = static_cast<int>(out.size()) / channels;
    for (int done = 0; done < frames;) {
        // Blocks are cut into slices because the bus buffer holds no more than k_slice_frames
        // frames.
        const int n = std::min(k_slice_frames, frames - done);
        render_slice(out.data() + static_cast<std::ptrdiff_t>(done) * channels, n, channels);
        done += n;
    }
    const float gain =
        m_paused.load(std::memory_order_relaxed) ? 0.0f : m_master.load(std::memory_order_relaxed);
    if (gain != 1.0f) {
        for (float& s : out) s *= gain;
    }
    m_frames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void Mixer::render_slice(float* out, int frames, int channels) {
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::memset(out, 0, count * sizeof(float));
    const int rate = m_rate.load(std::memory_order_relaxed);

    // Every bus that has a voice or a filter, in a stable order: filters' buses first, in
    // attach order, then buses with only voices.
    m_buses.clear();
    auto add_bus = [this](BusId b) {
        if (std::find(m_buses.begin(), m_buses.end(), b) == m_buses.end()) m_buses.push_back(b);
    };
    for (const Filter& f : m_filters) add_bus(f.bus);
    for (const Voice& v : m_voices) {
        if (v.clip) add_bus(v.bus);
    }

    // Paused, voices hold where they are (the silenced output is not theirs to lose).
    const bool held = m_paused.load(std::memory_order_relaxed);
    float* buffer = m_bus_buffer.data();
    for (BusId bus : m_buses) {
        std::memset(buffer, 0, count * sizeof(float));
        for (Voice& v : m_voices) {
            if (v.clip && v.bus == bus && !held) mix_voice(v, buffer, frames, channels, rate);
        }
        // Filters run even when their bus has no voice or the mixer is paused, and then start from
        // silence. Several on one bus run in attach order, each receiving the previous one's
        // output.
        for (const Filter& f : m_filters) {
            if (f.bus == bus) f.filter->on_audio_filter(std::span<float>(buffer, count), channels);
        }
        for (std::size_t i = 0; i < count; ++i) out[i] += buffer[i];
    }
}

void Mixer::mix_voice(Voice& v, float* buffer, int frames, int channels, int rate) {
    const AudioClip& clip = *v.clip;
    const int clip_frames = clip.frames();
    const int cc = clip.channels;
    // Resampled by linear interpolation: clips are short effects, not music.
    const double step = static_cast<double>(clip.sample_rate) / rate;
    for (int f = 0; f < frames; ++f) {
        const int i = static_cast<int>(v.position);
        if (i >= clip_frames) break;
        // Blends the two frames around the position: at 2.75, with samples 0.2 and 0.6, the result
        // is 0.2 + 0.4 × 0.75 = 0.5. On the last frame j equals i, so the read stays inside the
        // clip.
        const float frac = static_cast<float>(v.position - i);
        const int j = std::min(i + 1, clip_frames - 1);
        for (int c = 0; c < channels; ++c) {
            // Mono clips go to every channel; a clip's extra channels are dropped.
            const int src = cc == 1 ? 0 : std::min(c, cc - 1);
            const float a = clip.samples[static_cast<std::size_t>(i * cc + src)];
            const float b = clip.samples[static_cast<std::size_t>(j * cc + src)];
            buffer[f * channels + c] += (a + (b - a) * frac) * v.volume;
        }
        // The fraction is kept between slices, so resampling continues without a seam. A 44100 Hz
        // clip on a 48000 Hz output advances 0.91875 frames each time.
        v.position += step;
    }
    // Dropping the clip is what marks the slot as free for play.
    if (v.position >= clip_frames) v.clip.reset();
}

} // namespace engine::audio
