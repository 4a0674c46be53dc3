// SPDX-License-Identifier: MIT
#include "ui/showcase.hpp"

namespace game {

// Three small scene helpers that share no state: one loads a scene and restores normal time, one
// spawns copies of a template on a repeating timer, and one reports an animation controller's
// state.
void showcase_back::back() {
    runtime().load_scene(scene);
    runtime().set_time_scale(1);
}

void showcase_back::describe(engine::ClassInfo& c) {
    c.field("scene", &showcase_back::scene).operation("back", &showcase_back::back);
}

void showcase_repeat::on_start() {
    call_repeating("spawn", delay, interval, [this] {
        // Position and rotation are read at each spawn, so copies follow this object if it moves.
        // The template must be set.
        runtime().instantiate(*model, object().position(), object().rotation());
    });
}

void showcase_repeat::describe(engine::ClassInfo& c) {
    c.field("model", &showcase_repeat::model)
        .field("interval", &showcase_repeat::interval)
        .field("delay", &showcase_repeat::delay);
}

void showcase_character::on_frame() {
    const std::string state(animator->state_name());
    // The stored name starts empty, so the first named state is reported too; afterwards only a
    // change writes the log and label.
    if (state != m_state) {
        m_state = state;
        engine::log_info("character state " + state);
        if (auto* l = state_label.raw()) l->set_text("Playing: " + state);
    }
}

void showcase_character::describe(engine::ClassInfo& c) {
    c.field("animator", &showcase_character::animator)
        .field("state_label", &showcase_character::state_label);
}

ONESCREEN_COMPONENT(showcase_back);
ONESCREEN_COMPONENT(showcase_character);
ONESCREEN_COMPONENT(showcase_repeat);

} // namespace game
