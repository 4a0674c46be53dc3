// SPDX-License-Identifier: MIT
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_module.hpp"

namespace engine {

// Exposes the source's settings and turns its play requests into voices on the bus of its scene
// object. Playing by name resolves the clip through the audio module and then joins the path for a
// ready clip, which drops the request if the component is not active. Stopping and querying
// address the mixer by object id.
void AudioSource::describe(ClassInfo& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("play_on_start", &AudioSource::play_on_start);
}

void AudioSource::play_one_shot(const audio::ClipPtr& c, float volume_scale) {
    auto* module = runtime().module<AudioModule>();
    if (!module || !c || !active_and_enabled()) return;
    module->play_one_shot(object(), c, volume * volume_scale);
}

void AudioSource::play_one_shot(std::string_view clip_name, float volume_scale) {
    auto* module = runtime().module<AudioModule>();
    if (!module) return;
    // The lookup comes before the check for an active component, so an unknown name is logged even
    // when the source is disabled.
    if (audio::ClipPtr c = module->clip(clip_name)) play_one_shot(c, volume_scale);
}

void AudioSource::play() {
    if (!clip.empty()) play_one_shot(std::string_view(clip));
}

void AudioSource::stop() {
    if (auto* module = runtime().module<AudioModule>()) module->mixer().stop(object().id());
}

bool AudioSource::is_playing() const {
    auto* module = runtime().module<AudioModule>();
    return module && module->mixer().playing(object().id()) > 0;
}

void AudioSource::on_start() {
    if (play_on_start) play();
}

ONESCREEN_ENGINE_COMPONENT(AudioSource);

} // namespace engine
