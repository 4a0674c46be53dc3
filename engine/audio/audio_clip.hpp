// SPDX-License-Identifier: MIT
// Sound clips: immutable interleaved float samples at their own rate. The game's clips are
// short sounds synthesised here at start-up, so no recorded audio ships with the game; a WAV
// file of the same name among the resources (sounds/NAME.wav) replaces or adds to them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int sample_rate = 48000;
    int channels = 1;
    std::vector<float> samples; ///< interleaved, channels per frame, in [-1, 1]

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length_seconds() const {
        return static_cast<float>(frames()) / static_cast<float>(sample_rate);
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

/// Clips by name. Clips are never removed, so the audio thread may play any clip it was
/// handed for as long as the library lives.
class ClipLibrary {
public:
    /// A library holding every built-in clip, each synthesised the first time it is found (a
    /// run that plays no sound pays nothing for them). Main thread only.
    static ClipLibrary with_builtin_clips();

    /// The clip, or null when there is none of that name.
    ClipPtr find(std::string_view name) const;
    void add(ClipPtr clip);
    std::vector<std::string> names() const;

private:
    mutable std::map<std::string, ClipPtr, std::less<>> m_clips;
    bool m_builtins = false;
};

/// Names of the clips synthesised at start-up ("enemy_hit", "hold_rotate", "main_planet_hit",
/// "click", "coin", "jump", "explosion", "win").
const std::vector<std::string>& builtin_clip_names();

/// Synthesises one built-in clip at `sample_rate` (mono); null for an unknown name.
ClipPtr synthesize_clip(std::string_view name, int sample_rate = 48000);

/// Reads a WAV file (any format SDL reads) as float samples at its own rate and channels;
/// null with r_error when it cannot.
ClipPtr load_wav(const std::string& path, std::string name, std::string* r_error = nullptr);

} // namespace engine::audio
