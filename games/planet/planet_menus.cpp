// SPDX-License-Identifier: MIT
#include "games/planet/planet_menus.hpp"

#include "engine/audio/audio_module.hpp"
#include "frame/recurring_motion.hpp"
#include "games/planet/planet_common.hpp"
#include "games/planet/planet_score.hpp"
#include "games/planet/planet_world.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {

/// The pulse of the play and restart buttons around their starting scale.
Vec3 pulse(float x, float y, float z, float a, float rate, double time) {
    // Both ends come from the starting scale, not the current one, so repeated frames cannot make
    // the button drift. A starting scale of 1 with a = 0.1 swings between 0.9 and 1.1 on each
    // axis.
    return engine::lerp(Vec3{x - a, y - a, z - a}, Vec3{x + a, y + a, z + a},
                        oscillation(rate, time));
}

} // namespace

// planet_play_button ------------------------------------------------------------------------

void planet_play_button::on_start() {
    // Taken before the first pulse, because on_frame overwrites the local scale each frame and the
    // original size could not be read back later.
    Vec3 s = object().local_scale();
    x = s.x;
    y = s.y;
    z = s.z;
}

void planet_play_button::on_frame() {
    object().set_local_scale(pulse(x, y, z, a, lerp_speed, runtime().scene_time()));
}

void planet_play_button::Click_play_planet() {
    play_panel->set_active(false);
    // The generator's streams count their first delay from its own start, so the 2 s before the
    // first enemies run from this click.
    enemy_generator->set_active(true);
    name_panel->set_active(false);
    bottom_panel->set_active(false);
    top_panel->set_active(true);
    best_score_panel->set_active(false);
    // A static flag, so no reference to the ring is needed. Until it is set, the rotator's frame
    // and physics steps both return at once.
    planet_rotator::a = true;
    runtime().destroy(object());
}

void planet_play_button::describe(ClassInfo& c) {
    c.field("lerp_speed", &planet_play_button::lerp_speed)
        .field("a", &planet_play_button::a)
        .private_field("x", &planet_play_button::x)
        .private_field("y", &planet_play_button::y)
        .private_field("z", &planet_play_button::z)
        .field("play_panel", &planet_play_button::play_panel)
        .field("name_panel", &planet_play_button::name_panel)
        .field("bottom_panel", &planet_play_button::bottom_panel)
        .field("best_score_panel", &planet_play_button::best_score_panel)
        .field("top_panel", &planet_play_button::top_panel)
        .field("enemy_generator", &planet_play_button::enemy_generator)
        .operation("Click_play_planet", &planet_play_button::Click_play_planet);
}

// planet_restart ----------------------------------------------------------------------------

void planet_restart::on_start() {
    Vec3 s = object().local_scale();
    x = s.x;
    y = s.y;
    z = s.z;
}

void planet_restart::on_frame() {
    object().set_local_scale(pulse(x, y, z, a, lerp_speed, runtime().real_time()));
}

void planet_restart::selectscene() {
    if (object().name() != "restart") return;
    auto& rt = runtime();
    // Score and level are statics and outlive the scene load, so a new game has to reset them by
    // hand.
    planet_score::scorevalue = 0;
    planet_new_level_text::level_number = 1;
    rt.load_scene("2");
    rt.set_time_scale(1);
    // Must follow set_time_scale, since it reads the scale back: 1 × 0.02 gives 0.02. Computed
    // before it, the step would keep the 0.2 slow motion of game over and come out as 0.004.
    rt.set_fixed_step(rt.time_scale() * 0.02f);
}

void planet_restart::describe(ClassInfo& c) {
    c.field("lerp_speed", &planet_restart::lerp_speed)
        .field("a", &planet_restart::a)
        .private_field("x", &planet_restart::x)
        .private_field("y", &planet_restart::y)
        .private_field("z", &planet_restart::z)
        .operation("selectscene", &planet_restart::selectscene);
}

// Pause, resume, sound ----------------------------------------------------------------------

void planet_pause_button::pause_clicked() {
    resume_panel->set_active(true);
    // The fixed step is left alone here, so resuming needs to restore nothing but the scale.
    runtime().set_time_scale(0);
}
void planet_pause_button::describe(ClassInfo& c) {
    c.field("resume_panel", &planet_pause_button::resume_panel)
        .operation("pause_clicked", &planet_pause_button::pause_clicked);
}

void planet_resume_button::resume_clicked() {
    // Sets full speed rather than the rate before the pause. That fits because planet_main
    // switches its pause button off when it slows the clock to 0.2.
    runtime().set_time_scale(1);
    resume_panel->set_active(false);
}
void planet_resume_button::describe(ClassInfo& c) {
    c.field("resume_panel", &planet_resume_button::resume_panel)
        .operation("resume_clicked", &planet_resume_button::resume_clicked);
}

void planet_sound_toggle::audio_toggle() {
    // The paused state is read from the audio module itself, so this component keeps no copy that
    // could go stale. Without an audio module the press does nothing.
    if (auto* audio = runtime().module<engine::AudioModule>()) audio->set_paused(!audio->paused());
}
void planet_sound_toggle::describe(ClassInfo& c) {
    c.operation("audio_toggle", &planet_sound_toggle::audio_toggle);
}

ONESCREEN_COMPONENT(planet_play_button);
ONESCREEN_COMPONENT(planet_restart);
ONESCREEN_COMPONENT(planet_pause_button);
ONESCREEN_COMPONENT(planet_resume_button);
ONESCREEN_COMPONENT(planet_sound_toggle);

} // namespace game
