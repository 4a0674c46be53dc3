// SPDX-License-Identifier: MIT
#include "ui/showcase.hpp"

#include <cmath>

namespace game {

void showcase_back::back() {
    runtime().load_scene(scene);
    runtime().set_time_scale(1);
}

void showcase_back::describe(engine::ClassInfo& c) {
    c.field("scene", &showcase_back::scene).operation("back", &showcase_back::back);
}

void showcase_repeat::on_start() {
    call_repeating("spawn", delay, interval, [this] {
        runtime().instantiate(*model, object().position(), object().rotation());
    });
}

void showcase_repeat::describe(engine::ClassInfo& c) {
    c.field("model", &showcase_repeat::model)
        .field("interval", &showcase_repeat::interval)
        .field("delay", &showcase_repeat::delay);
}

namespace {
struct Gait {
    const char* state;
    float swings_per_second;
    float swing_degrees;
    float bend_degrees;
};
constexpr Gait k_gaits[] = {
    {"Idle", 0.4f, 4, 0},
    {"Walk", 1.1f, 28, 5},
    {"Run", 2.2f, 55, 18},
    {"Bow", 0, 0, 50},
};
} // namespace

void showcase_character::on_frame() {
    const std::string state(animator->state_name());
    if (state != m_state) {
        m_state = state;
        engine::log_info("character state " + state);
        if (auto* l = state_label.raw()) l->set_text("Playing: " + state);
    }
    Gait gait{"", 0, 0, 0};
    for (const Gait& g : k_gaits)
        if (state == g.state) gait = g;
    const float dt = runtime().frame_time();
    m_phase = std::fmod(m_phase + dt * gait.swings_per_second, 1.0f);
    // Ease the bend so a bow leans in and back out instead of snapping.
    m_bend = engine::move_towards(m_bend, gait.bend_degrees, 120 * dt);
    const float swing = gait.swing_degrees * std::sin(m_phase * 2 * engine::k_pi);
    if (auto* o = left_arm.raw()) o->set_local_euler_angles({swing, 0, 0});
    if (auto* o = right_arm.raw()) o->set_local_euler_angles({-swing, 0, 0});
    if (auto* o = left_leg.raw()) o->set_local_euler_angles({-swing, 0, 0});
    if (auto* o = right_leg.raw()) o->set_local_euler_angles({swing, 0, 0});
    if (auto* o = torso.raw()) o->set_local_euler_angles({-m_bend, 0, 0});
}

void showcase_character::describe(engine::ClassInfo& c) {
    c.field("animator", &showcase_character::animator)
        .field("state_label", &showcase_character::state_label)
        .field("torso", &showcase_character::torso)
        .field("left_arm", &showcase_character::left_arm)
        .field("right_arm", &showcase_character::right_arm)
        .field("left_leg", &showcase_character::left_leg)
        .field("right_leg", &showcase_character::right_leg);
}

ONESCREEN_COMPONENT(showcase_back);
ONESCREEN_COMPONENT(showcase_character);
ONESCREEN_COMPONENT(showcase_repeat);

} // namespace game
