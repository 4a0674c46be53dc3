// SPDX-License-Identifier: MIT
#include "kits/beats/beat_controller.hpp"

#include "engine/audio/audio_module.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text_label.hpp"

namespace game {

using engine::ClassInfo;

// The public fields reach the generator only through this call, so a frequency changed while the
// tone sounds is heard after the next Play().
void BeatController::Play() {
    BrainBeat* beat = _brainBeat();
    // Null until start_with() has published a generator; an earlier call does nothing.
    if (!beat) return;
    beat->LeftFrequency(LeftFrequency);
    beat->RightFrequency(RightFrequency);
    beat->Gain(Gain);
    // 0 keeps the rate start_with() chose. Passing it on would make the generator divide by zero
    // when it computes its phase steps.
    if (SampleRate != 0) beat->SampleRate(SampleRate);
    beat->PlayBeat();
}

void BeatController::Stop() {
    // Silences the tone; Play() after StopBeat() would turn it straight back on.
    if (BrainBeat* beat = _brainBeat()) beat->StopBeat();
}

bool BeatController::playing() const {
    const BrainBeat* beat = _brainBeat();
    return beat && beat->playing();
}

void BeatController::start_with(BrainBeat* beat) {
    // This rate remains in force if SampleRate is 0 and there is no audio module to ask.
    beat->SampleRate(44100);
    if (SampleRate == 0) {
        if (auto* audio = runtime().module<engine::AudioModule>()) {
            beat->SampleRate(audio->output_sample_rate());
        }
    }
    // Publishing comes after the rate is set, so the audio thread finds it in place, and before
    // Play(), which fetches the generator through the published pointer.
    _brainBeat(beat);
    Play();
}

void BeatController::on_frame() {
    BrainBeat* beat = _brainBeat();
    // Taking the count also resets it, so ten buffers refused since the last frame give one log
    // line, not ten.
    if (beat && beat->take_failures() > 0) engine::log_error(BrainBeat::k_channels_message);
}

void BeatController::on_audio_filter(std::span<float> data, int channels) {
    // The acquire pairs with the store that publishes the pointer: a non-null value means the
    // generator is fully built. Before that, the block passes through unchanged.
    BrainBeat* beat = m_published.load(std::memory_order_acquire);
    if (beat) beat->AudioFilterRead(data, channels);
}

void BeatController::describe_base(ClassInfo& c) {
    c.field("LeftFrequency", &BeatController::LeftFrequency)
        .field("RightFrequency", &BeatController::RightFrequency)
        .field("Gain", &BeatController::Gain)
        .field("SampleRate", &BeatController::SampleRate)
        .operation("Play", &BeatController::Play)
        .operation("Stop", &BeatController::Stop);
}

void BeatControls::start_tone() {
    on = true;
    apply();
}

void BeatControls::stop_tone() {
    on = false;
    apply();
}

// While stopped, this changes only the form label; both tones stay off until start_tone().
void BeatControls::toggle_form() {
    binaural_form = !binaural_form;
    apply();
}

void BeatControls::on_frame() {
    // The controllers turn their tones on as they start: from the first frame, only the chosen
    // form sounds.
    if (!m_applied) apply();
}

void BeatControls::apply() {
    // Set here, not in on_frame(), so a control used before the first frame also counts as the
    // first application.
    m_applied = true;
    // At most one of the two calls below passes true. With on true and binaural_form false, the
    // binaural controller stops and the monaural one plays.
    auto set = [](BeatController* c, bool play) {
        if (!c) return;
        if (play) {
            c->Play();
        } else {
            c->Stop();
        }
    };
    set(binaural.get(), on && binaural_form);
    set(monaural.get(), on && !binaural_form);
    auto text = [](engine::SceneObject* o, const char* s) {
        if (auto* l = o ? o->get_component<engine::TextLabel>() : nullptr) l->text = s;
    };
    text(form_label.get(), binaural_form ? "BINAURAL" : "MONAURAL");
    text(state_label.get(), on ? "PLAYING" : "STOPPED");
}

void BeatControls::describe(ClassInfo& c) {
    c.field("binaural", &BeatControls::binaural)
        .field("monaural", &BeatControls::monaural)
        .field("form_label", &BeatControls::form_label)
        .field("state_label", &BeatControls::state_label)
        .field("binaural_form", &BeatControls::binaural_form)
        .field("on", &BeatControls::on)
        .operation("start_tone", &BeatControls::start_tone)
        .operation("stop_tone", &BeatControls::stop_tone)
        .operation("toggle_form", &BeatControls::toggle_form);
}

ONESCREEN_COMPONENT(BinauralBeatController);
ONESCREEN_COMPONENT(MonauralBeatController);
ONESCREEN_COMPONENT(BeatControls);

} // namespace game
