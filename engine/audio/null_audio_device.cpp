// SPDX-License-Identifier: MIT
#include "engine/audio/audio_device.hpp"

#include <chrono>
#include <vector>

namespace engine::audio {

// Renders the mixer at the pace a real output would and discards the samples. Settings of zero or
// less become defaults here; start() then hands the format to the mixer and launches run() on its
// own thread, or in a web build leaves the blocks to pump(). pull() renders into the caller's
// buffer instead, and refuses while the thread is running.
NullAudioDevice::NullAudioDevice(Mixer& mixer, AudioDeviceDef def) : m_mixer(mixer), m_def(def) {
    if (m_def.sample_rate <= 0) m_def.sample_rate = 48000;
    if (m_def.channels <= 0) m_def.channels = 2;
    if (m_def.block_frames <= 0) m_def.block_frames = 1024;
}

NullAudioDevice::~NullAudioDevice() { stop(); }

bool NullAudioDevice::start(std::string*) {
    if (running()) return true;
    m_mixer.set_format(m_def.sample_rate, m_def.channels);
#ifdef __EMSCRIPTEN__
    // A page has no threads: pump() renders the blocks, one a frame.
    m_pumped = true;
    return true;
#endif
    {
        std::lock_guard guard(m_wait_lock);
        m_stop = false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

void NullAudioDevice::pump() {
    if (!m_pumped) return;
    m_block.resize(static_cast<std::size_t>(m_def.block_frames * m_def.channels));
    m_mixer.render(m_block);
}

void NullAudioDevice::stop() {
    m_pumped = false;
    if (!running()) return;
    {
        // Set under the lock run() holds when it tests m_stop, so the change cannot slip in
        // between that test and the wait and have its wake-up missed.
        std::lock_guard guard(m_wait_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool NullAudioDevice::pull(std::span<float> out) {
    if (running()) return false;
    m_mixer.set_format(m_def.sample_rate, m_def.channels);
    m_mixer.render(out);
    return true;
}

void NullAudioDevice::run() {
    using clock = std::chrono::steady_clock;
    std::vector<float> block(static_cast<std::size_t>(m_def.block_frames * m_def.channels));
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(static_cast<double>(m_def.block_frames) / m_def.sample_rate));
    auto due = clock::now();
    std::unique_lock lock(m_wait_lock);
    while (!m_stop) {
        // Rendering happens unlocked, so stop() can set m_stop without waiting for the block to
        // finish.
        lock.unlock();
        m_mixer.render(block);
        lock.lock();
        // Advancing a fixed deadline, rather than sleeping one period after each render, keeps
        // render time from adding up as drift.
        due += period;
        // After a long stall (a debugger, a loaded machine) carry on from now instead of
        // rendering a burst of blocks to catch up.
        const auto now = clock::now();
        if (now - due > period * 8) due = now;
        m_wake.wait_until(lock, due, [this] { return m_stop; });
    }
}

} // namespace engine::audio
