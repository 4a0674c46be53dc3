// SPDX-License-Identifier: MIT
// Beat controllers: components holding the tone settings and a generator (brain_beat.hpp) that
// they start when the scene starts; the engine calls their audio filter hook on the audio
// thread with each block of the object's bus. BeatControls is the scene's panel: start, stop
// and the choice between the binaural and the monaural form.
#pragma once

#include "engine/audio/mixer.hpp"
#include "engine/core/registry.hpp"
#include "kits/beats/brain_beat.hpp"

#include <atomic>
#include <memory>

namespace game {

class BeatController : public engine::Component, public engine::audio::AudioFilter {
public:
    double LeftFrequency = 400;  ///< Hz
    double RightFrequency = 430; ///< Hz
    double Gain = 0.5;           ///< each tone, 0..1
    double SampleRate = 44100;   ///< 0: the engine's output rate

    /// Copies the settings to the generator (the rate unless it is 0) and turns the tone on.
    void Play();
    /// Turns the tone off; Play() turns it on again.
    void Stop();
    /// The generator has its tone on.
    bool playing() const;

    /// Creates the generator and plays it.
    void on_start() override = 0;
    /// Logs the buffers the generator refused on the audio thread.
    void on_frame() override;
    void on_audio_filter(std::span<float> data, int channels) override;

    static void describe_base(engine::ClassInfo& c);

    /// The generator (null before the start).
    BrainBeat* generator() const { return _brainBeat(); }

protected:
    virtual BrainBeat* _brainBeat() const = 0;
    /// Publishes the generator to the audio thread; set once, at the start.
    virtual void _brainBeat(BrainBeat* beat) = 0;
    /// The start of both forms: adopt `beat` (made at 44100 per second), take the output rate
    /// when SampleRate is 0, play.
    void start_with(BrainBeat* beat);

    /// What the audio thread reads: the generator, once made.
    std::atomic<BrainBeat*> m_published{nullptr};
};

/// The generator of one form, made when the component starts.
template <class Beat> class BeatFormController : public BeatController {
public:
    void on_start() override {
        if (!m_beat) m_beat = std::make_unique<Beat>();
        start_with(m_beat.get());
    }

protected:
    BrainBeat* _brainBeat() const override { return m_published.load(); }
    void _brainBeat(BrainBeat* beat) override { m_published.store(beat); }

private:
    std::unique_ptr<Beat> m_beat;
};

class BinauralBeatController : public BeatFormController<BinauralBeat> {
public:
    static void describe(engine::ClassInfo& c) { describe_base(c); }
};

class MonauralBeatController : public BeatFormController<MonauralBeat> {
public:
    static void describe(engine::ClassInfo& c) { describe_base(c); }
};

/// The scene's controls: one controller of each form; only the chosen form sounds, and only
/// while started.
class BeatControls : public engine::Component {
public:
    engine::Ref<BinauralBeatController> binaural;
    engine::Ref<MonauralBeatController> monaural;
    engine::Ref<engine::SceneObject> form_label, state_label;
    bool binaural_form = true; ///< the chosen form
    bool on = true;            ///< started

    void start_tone();
    void stop_tone();
    void toggle_form();
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    void apply();
    bool m_applied = false;
};

} // namespace game
