// SPDX-License-Identifier: MIT
// The web's audio device (see audio_device.hpp). Blocks go out as 16-bit stereo, the format
// every OpenAL has; the browser resamples them to its own rate.
#ifdef __EMSCRIPTEN__
#include "engine/audio/audio_device.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

namespace engine::audio {

// Plays the mixer through one OpenAL source fed by four buffers in rotation, with no thread of its
// own. start() opens the device, fills and queues all the buffers and begins playback; from then
// on pump() has to be called regularly, as it refills what the source has finished. Both use
// fill(), which renders a block and converts it. Channels are forced to two because fill() sizes
// its blocks and names its sample format for stereo.
OpenAlAudioDevice::OpenAlAudioDevice(Mixer& mixer, AudioDeviceDef def)
    : m_mixer(mixer), m_def(def) {
    m_def.channels = 2;
}

OpenAlAudioDevice::~OpenAlAudioDevice() { stop(); }

bool OpenAlAudioDevice::start(std::string* r_error) {
    if (m_device) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (r_error) *r_error = "cannot open the page's audio";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        if (r_error) *r_error = "cannot create an audio context";
        return false;
    }
    alcMakeContextCurrent(context);
    m_device = device;
    m_context = context;
    alGenSources(1, &m_source);
    alGenBuffers(4, m_buffers);
    // The mixer needs the format before the first fill() below renders with it.
    m_mixer.set_format(m_def.sample_rate, m_def.channels);
    for (unsigned b : m_buffers) fill(b);
    alSourcePlay(m_source);
    return true;
}

void OpenAlAudioDevice::stop() {
    if (!m_device) return;
    alSourceStop(m_source);
    // The source goes before its buffers: OpenAL refuses to delete a buffer that is still queued
    // on one.
    alDeleteSources(1, &m_source);
    alDeleteBuffers(4, m_buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
    // A null m_device makes pump() and a second stop() return at once, and lets start() open the
    // device again.
    m_device = m_context = nullptr;
}

void OpenAlAudioDevice::fill(unsigned buffer) {
    const std::size_t n = static_cast<std::size_t>(m_def.block_frames) * 2;
    m_block.assign(n, 0.0f);
    m_pcm.resize(n);
    m_mixer.render(m_block);
    // Clamping comes first because a loud mix can pass full scale: 1.5 becomes 1.0 and then 32767,
    // where unclamped it would not fit a short.
    std::transform(m_block.begin(), m_block.end(), m_pcm.begin(), [](float s) {
        return static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(),
                 static_cast<ALsizei>(m_pcm.size() * sizeof(short)), m_def.sample_rate);
    alSourceQueueBuffers(m_source, 1, &buffer);
}

void OpenAlAudioDevice::pump() {
    if (!m_device) return;
    ALint done = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(m_source, 1, &b);
        fill(b);
    }
    // A source that ran dry (a frame came late, or the page was hidden) stops: start it again.
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(m_source);
}

} // namespace engine::audio
#endif
