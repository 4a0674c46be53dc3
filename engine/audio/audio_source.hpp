// SPDX-License-Identifier: MIT
// AudioSource: plays sound clips from its scene object. One-shots overlap each other; the
// sound mixes into the object's bus, where filters of the same object (AudioFilter
// components) see it before it reaches the output.
#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/core/registry.hpp"

#include <string>
#include <string_view>

namespace engine {

class AudioSource : public Component {
public:
    /// The clip that play() plays, by name ("" for none).
    std::string clip;
    /// Loudness of the sounds it plays, 0..1, taken when each one starts.
    float volume = 1;
    /// Plays `clip` once when the component starts.
    bool play_on_start = false;

    static void describe(ClassInfo& c);

    /// Plays a clip once at volume × `volume_scale`, over whatever is already playing.
    void play_one_shot(const audio::ClipPtr& clip, float volume_scale = 1);
    /// Plays a clip of the game's resources by name (an unknown name is an engine error).
    void play_one_shot(std::string_view clip_name, float volume_scale = 1);
    /// Plays `clip` once.
    void play();
    /// Stops every sound of this source.
    void stop();
    /// Some sound of this source is still playing.
    bool is_playing() const;

    void on_start() override;
    void on_disable() override { stop(); }
};

} // namespace engine
