// SPDX-License-Identifier: MIT
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

namespace engine::audio {

// Plays the mixer's output through an SDL device, which asks for each block through callback().
// start() opens the device, hands the mixer the format SDL granted and then lets playback begin;
// stop() undoes whichever of those steps were reached, so a failed start and the destructor share
// it.
SdlAudioDevice::SdlAudioDevice(Mixer& mixer, AudioDeviceDef def)
    : m_mixer(mixer), m_def(def), m_obtained(def) {}

SdlAudioDevice::~SdlAudioDevice() { stop(); }

bool SdlAudioDevice::start(std::string* r_error) {
    if (m_device) return true;
    auto fail = [&](const char* what) {
        // The error text is read before stop(), whose SDL calls could replace it.
        if (r_error) *r_error = std::string(what) + ": " + SDL_GetError();
        stop();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("cannot start SDL audio");
    m_subsystem = true;

    SDL_AudioSpec want{};
    want.freq = m_def.sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(m_def.channels);
    want.samples = static_cast<Uint16>(m_def.block_frames);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The mixer renders float at any rate and block size; only the sample type is fixed.
    m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE |
                                SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) return fail("cannot open an audio device");
    m_obtained = {got.freq, got.channels, got.samples};
    // SDL opens devices paused, so the mixer has the granted format, which may differ from the
    // wanted one, before the first callback.
    m_mixer.set_format(got.freq, got.channels);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::stop() {
    if (m_device) {
        // Closing waits for a running callback, so the mixer is not called afterwards.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
}

void SdlAudioDevice::callback(void* user, unsigned char* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // SDL gives the length in bytes: 1024 stereo frames arrive as 8192 bytes, which is 2048
    // floats.
    self->m_mixer.render(std::span<float>(reinterpret_cast<float*>(stream),
                                          static_cast<std::size_t>(length) / sizeof(float)));
}

} // namespace engine::audio
