// SPDX-License-Identifier: MIT
// The audio module of a Runtime: the mixer, the output device (SDL in window mode, the null
// device headless or when no sound card opens), the built-in clips by name, and the global
// pause. The device starts on first use, so runs without sound start no audio thread.
//
// Components that implement AudioFilter are attached to their object's bus while they are
// started, enabled and active, and detached (waiting for a running block) otherwise.
#pragma once

#include "engine/audio/audio_device.hpp"
#include "engine/core/runtime.hpp"

#include <map>
#include <memory>

namespace engine {

class AudioModule : public Module {
public:
    explicit AudioModule(Runtime& runtime);
    ~AudioModule() override;

    /// A clip of the game's resources by name: sounds/NAME.wav among the resource folders,
    /// else the built-in clip of that name; null (with an engine error) when there is neither.
    audio::ClipPtr clip(std::string_view name);
    const audio::ClipLibrary& clips() const { return m_clips; }

    /// Plays a one-shot on the bus of `object` (starting the device if needed).
    void play_one_shot(const SceneObject& object, audio::ClipPtr clip, float volume);

    /// The game's global pause of all audio; it lasts across scene loads. The runner's pause
    /// silences the mixer too, without changing this.
    void set_paused(bool paused) {
        m_paused = paused;
        on_pause_changed();
    }
    bool paused() const { return m_paused; }
    /// Samples per second of the output (the device is started to learn it).
    int output_sample_rate();

    audio::Mixer& mixer() { return m_mixer; }
    /// Starts the device if it is not running yet.
    audio::AudioDevice& device();
    /// For tests: stops the device thread if it runs and renders the next block here instead.
    /// Only the null device can be pulled; false otherwise.
    bool pull(std::span<float> out);

    void on_end_of_frame() override;
    void on_pause_changed() override { m_mixer.set_paused(m_paused || runtime().paused()); }
    void on_component_live_changed(Component& component) override;
    void on_component_destroyed(Component& component) override;

private:
    audio::Mixer m_mixer;
    audio::ClipLibrary m_clips;
    std::map<std::string, audio::ClipPtr, std::less<>> m_files; // by name; null: no such file
    std::unique_ptr<audio::AudioDevice> m_device;
    bool m_started = false;
    bool m_pulling = false;
    bool m_paused = false;
};

} // namespace engine
