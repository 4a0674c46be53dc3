// SPDX-License-Identifier: MIT
#include "engine/audio/audio_module.hpp"

#include "engine/core/log.hpp"

namespace engine {

// Finds clips by name, opens the audio output on first use and ties scene objects to the mixer.
// Playing a sound, attaching a filter, asking for the output rate and pulling a block go through
// device(), which falls back from SDL to the null device. An object's id serves as its bus, so its
// sounds and filters meet there. Two flags, m_started and m_pulling, decide whether the device
// still has to be started.
AudioModule::AudioModule(Runtime& runtime)
    : Module(runtime), m_clips(audio::ClipLibrary::with_builtin_clips()) {}

AudioModule::~AudioModule() {
    // Filters and voices belong to this module: no block may run past it.
    if (m_device) m_device->stop();
}

audio::ClipPtr AudioModule::clip(std::string_view name) {
    // Files are read once per name; clips live as long as the module, which the audio
    // thread relies on.
    auto it = m_files.find(name);
    if (it == m_files.end()) {
        audio::ClipPtr file;
        const std::string path = runtime().resource_path("sounds", name, {".wav"});
        if (!path.empty()) {
            std::string error;
            file = audio::load_wav(path, std::string(name), &error);
            if (!file)
                log_error("engine error: sound clip \"" + std::string(name) + "\": " + error);
        }
        // A missing or unreadable file is stored as null, so the search and its error are not
        // repeated and the name falls through to the built-in clips.
        it = m_files.emplace(std::string(name), std::move(file)).first;
    }
    if (it->second) return it->second;
    audio::ClipPtr c = m_clips.find(name);
    if (!c) log_error("engine error: no sound clip \"" + std::string(name) + "\"");
    return c;
}

audio::AudioDevice& AudioModule::device() {
    if (!m_device) {
        if (!runtime().def().headless) {
#ifdef __EMSCRIPTEN__
            auto sdl = std::make_unique<audio::OpenAlAudioDevice>(m_mixer);
#else
            auto sdl = std::make_unique<audio::SdlAudioDevice>(m_mixer);
#endif
            std::string error;
            if (sdl->start(&error)) {
                m_device = std::move(sdl);
                m_started = true;
            } else {
                log_warning("audio: " + error + "; playing without sound");
            }
        }
        if (!m_device) m_device = std::make_unique<audio::NullAudioDevice>(m_mixer);
    }
    if (!m_started && !m_pulling) {
        std::string error;
        m_started = m_device->start(&error);
        if (!m_started) log_warning("audio: " + error);
    }
    return *m_device;
}

void AudioModule::on_end_of_frame() {
#ifdef __EMSCRIPTEN__
    // A page's audio is made with its first frame rather than its first sound, so that the
    // player's first touch, which is what lets a browser start it, finds it there.
    if (!m_device && !runtime().def().headless) device();
#endif
    if (m_device) m_device->pump();
}

int AudioModule::output_sample_rate() { return device().sample_rate(); }

void AudioModule::play_one_shot(const SceneObject& object, audio::ClipPtr clip, float volume) {
    device();
    m_mixer.play(object.id(), std::move(clip), volume);
}

bool AudioModule::pull(std::span<float> out) {
    device();
    auto* null = dynamic_cast<audio::NullAudioDevice*>(m_device.get());
    if (!null) return false;
    if (!m_pulling) {
        // The device() call above may have just started the thread; it has to end before the
        // caller can render blocks itself.
        null->stop();
        m_pulling = true;
        m_started = false;
    }
    return null->pull(out);
}

void AudioModule::on_component_live_changed(Component& component) {
    auto* filter = dynamic_cast<audio::AudioFilter*>(&component);
    if (!filter) return;
    if (component.started() && component.active_and_enabled()) {
        device();
        m_mixer.attach_filter(component.object().id(), filter);
    } else {
        // The mixer keeps a raw pointer, so the filter must leave its list when the component
        // stops being live. Detaching one that was not attached does nothing.
        m_mixer.detach_filter(filter);
    }
}

void AudioModule::on_component_destroyed(Component& component) {
    if (auto* filter = dynamic_cast<audio::AudioFilter*>(&component)) m_mixer.detach_filter(filter);
}

ONESCREEN_MODULE(AudioModule);

} // namespace engine
