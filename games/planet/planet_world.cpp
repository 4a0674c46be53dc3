// SPDX-License-Identifier: MIT
#include "games/planet/planet_world.hpp"

#include <cmath>

#include "engine/audio/audio_module.hpp"
#include "games/planet/planet_score.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

// planet_main -------------------------------------------------------------------------------

int planet_main::ssss = 0;
int planet_main::w = 0;

void planet_main::on_create() {
    // Redraw until the look differs from the last load's.
    do {
        // The upper bound is exclusive, so the draw gives 1 to 4. After a load with look 3, a 3 is
        // thrown away and drawn again.
        ssss = runtime().random().range(1, 5);
    } while (ssss == w);
    bbbb = true;
    // Written after the loop, as this is the value the next load has to differ from. Being static,
    // it survives the scene change, while bbbb starts out false in each new component.
    w = ssss;
}

void planet_main::on_start() {
    s = get_component<engine::SpriteRenderer>();
    if (!bbbb) return;
    const std::string* looks[] = {&planet1, &planet2, &planet3, &planet4};
    // Looks count from 1 and the array from 0, so look 3 takes looks[2], which is planet3. The
    // range test keeps the index inside the four entries.
    if (ssss >= 1 && ssss <= 4) s->sprite = *looks[ssss - 1];
}

void planet_main::on_frame() { object().rotate({0, 0, speed * runtime().frame_time()}); }

// The game-over sequence: mark the impact, remove the enemy, stop the spawning, swap the panels
// and slow the clock. Colliders whose object is not tagged "enemy" are ignored.
void planet_main::on_trigger_enter_2d(engine::Collider2D& other) {
    engine::SceneObject& enemy = other.object();
    if (!enemy.compare_tag("enemy")) return;
    auto& rt = runtime();
    // Copied out first, because both the effect and the crater need the spot and the enemy is
    // destroyed further down.
    Vec3 at = enemy.position();
    planet_light->set_active(true);
    rt.instantiate(*hit_effect, at, Quat::identity());
    engine::SceneObject* crater = rt.instantiate(*hole, at, Quat::identity());
    // As a child of the planet, the crater is carried round by the turn in on_frame.
    crater->set_parent(&object(), true);
    rt.destroy(enemy);
    // Removes the component, not the object that carries it. Its repeating calls end with it, so
    // no more enemies appear; if the component is already gone, nothing happens.
    if (auto* gen = enemy_generator->get_component<planet_enemy_generate>()) rt.destroy(*gen);
    continue_panel->set_active(true);
    bottom_panel->set_active(true);
    game_over_panel->set_active(true);
    best_score_panel->set_active(true);
    pause_button->set_active(false);
    // Enemies already in flight keep coming, so the planet's own collider is switched off to keep
    // them from running this sequence again.
    if (auto* own = get_component<engine::CircleCollider2D>()) own->set_enabled(false);
    planet_sound_manager::playsound("main_planet_hit");
    rt.set_time_scale(0.2f);
    // The step shrinks with the clock, from 0.02 to 0.004, so physics still makes 50 steps per
    // real second and slow motion stays smooth. It reads the scale back and so must come after
    // set_time_scale.
    rt.set_fixed_step(rt.time_scale() * 0.02f);
}

void planet_main::describe(ClassInfo& c) {
    c.field("planet_light", &planet_main::planet_light)
        .field("continue_panel", &planet_main::continue_panel)
        .field("bottom_panel", &planet_main::bottom_panel)
        .field("game_over_panel", &planet_main::game_over_panel)
        .field("best_score_panel", &planet_main::best_score_panel)
        .field("pause_button", &planet_main::pause_button)
        .field("enemy_generator", &planet_main::enemy_generator)
        .field("hit_effect", &planet_main::hit_effect)
        .field("hole", &planet_main::hole)
        .field("speed", &planet_main::speed)
        .field("planet1", &planet_main::planet1)
        .field("planet2", &planet_main::planet2)
        .field("planet3", &planet_main::planet3)
        .field("planet4", &planet_main::planet4)
        .private_field("s", &planet_main::s)
        .private_field("bbbb", &planet_main::bbbb)
        .static_field("ssss", &planet_main::ssss)
        .static_field("w", &planet_main::w);
}

// planet_rotator ----------------------------------------------------------------------------

bool planet_rotator::a = false;

void planet_rotator::on_start() {
    rb = get_component<engine::RigidBody2D>();
    Vec3 p = object().position();
    rb->set_center_of_mass({p.x, p.y});
    rotate_direction = 1;
}

// Turns pointer input into state that on_physics_step uses. Presses and releases are events of a
// single frame, so they are caught here and not in the physics step, which runs at its own rate.
void planet_rotator::on_frame() {
    if (!a) return;
    const engine::Input& in = runtime().input();
    // Flips once per press, while the block below repeats for as long as the button is held. A
    // short tap therefore reverses the ring and gives it torque just until the release.
    if (in.mouse_button_down(0)) rotate_direction = -rotate_direction;
    if (in.mouse_button(0)) {
        torque_speed = k_hold_torque;
        b = true;
    }
    if (in.mouse_button_up(0)) {
        // Ends the hold: no torque, the base speed takes over again at the next physics step, and
        // the whoosh may sound in the next hold.
        torque_speed = 0;
        b = false;
        c = false;
    }
}

void planet_rotator::on_physics_step() {
    if (!a) return;
    // With the pointer up, the velocity is imposed at each step; during a hold it is left to the
    // torque. The fixed step is a factor, so a speed of 30 gives 0.02 × 30 × 100 = 60 degrees per
    // second, but 12 when game over cuts the step to 0.004.
    if (!b)
        rb->set_angular_velocity(runtime().fixed_step() * speed * 100.0f *
                                 static_cast<float>(rotate_direction));
    ang_vel = rb->angular_velocity();
    // The cutoff compares the absolute spin, so it limits both directions alike. After a press the
    // ring still turns the old way, and the torque first brakes it and then spins it up the other
    // way.
    if (std::fabs(ang_vel) < k_torque_cutoff)
        rb->add_torque(torque_speed * static_cast<float>(rotate_direction));
    // Without c the sound would start again at each physics step above 250. The flag is cleared on
    // release, in on_frame.
    if (std::fabs(ang_vel) > k_whoosh_speed && !c) {
        planet_sound_manager::playsound("hold_rotate");
        c = true;
    }
}

void planet_rotator::describe(ClassInfo& c) {
    c.field("speed", &planet_rotator::speed)
        .field("torque_speed", &planet_rotator::torque_speed)
        .field("ang_vel", &planet_rotator::ang_vel)
        .private_field("rb", &planet_rotator::rb)
        .private_field("rotate_direction", &planet_rotator::rotate_direction)
        .private_field("b", &planet_rotator::b)
        .private_field("c", &planet_rotator::c)
        .static_field("a", &planet_rotator::a);
}

// planet_shield_holder, planet_shield, planet_defender, planet_enemy ------------------------

void planet_shield_holder::on_frame() { object().rotate({0, 0, speed * runtime().frame_time()}); }
void planet_shield_holder::describe(ClassInfo& c) {
    c.field("speed", &planet_shield_holder::speed);
}

// Enemy and shield are both destroyed, so a shield stops one enemy. Unlike a defender's hit, this
// one shakes the background but leaves the score and its label alone.
void planet_shield::on_trigger_enter_2d(engine::Collider2D& other) {
    engine::SceneObject& enemy = other.object();
    if (!enemy.compare_tag("enemy")) return;
    auto& rt = runtime();
    rt.instantiate(*hit_effect, enemy.position(), Quat::identity());
    planet_sound_manager::playsound("enemy_hit");
    planet_background_shake::trigger();
    rt.destroy(enemy);
    rt.destroy(object());
}
void planet_shield::describe(ClassInfo& c) { c.field("hit_effect", &planet_shield::hit_effect); }

void planet_defender::on_trigger_enter_2d(engine::Collider2D& other) {
    engine::SceneObject& enemy = other.object();
    if (!enemy.compare_tag("enemy")) return;
    auto& rt = runtime();
    Vec3 at = enemy.position();
    rt.instantiate(*hit_effect, at, Quat::identity());
    // A hit exactly level with the planet gets no pop-up.
    if (at.y > 0) rt.instantiate(*point_1, at, Quat::identity());
    // Two strict tests against 0, the height of the origin that enemies fly to, choose between the
    // pop-ups: y = 2 gives point_1 and y = -2 gives point_2.
    if (at.y < 0) rt.instantiate(*point_2, at, Quat::identity());
    planet_sound_manager::playsound("enemy_hit");
    planet_background_shake::trigger();
    planet_score_shake::trigger();
    rt.destroy(enemy);
    // No call to the label is needed: planet_score reads this static each frame and derives the
    // text, the level-up and the best score from it.
    planet_score::scorevalue += 1;
}
void planet_defender::describe(ClassInfo& c) {
    c.field("hit_effect", &planet_defender::hit_effect)
        .field("point_1", &planet_defender::point_1)
        .field("point_2", &planet_defender::point_2);
}

void planet_enemy::on_frame() {
    engine::SceneObject& o = object();
    // The step is a distance per frame, so move = 2 at a frame time of 0.02 s covers 0.04 units.
    // move_towards stops at its target, so an enemy cannot overshoot the origin and swing back.
    engine::Vec2 p = engine::move_towards(o.position().xy(), {0, 0}, move * runtime().frame_time());
    o.set_position({p.x, p.y, 0});
}
void planet_enemy::describe(ClassInfo& c) { c.field("move", &planet_enemy::move); }

// planet_enemy_generate ---------------------------------------------------------------------

void planet_enemy_generate::on_start() {
    // Repeated calls run on game time and end with this component.
    call_repeating("stream1", k_first_delay, static_cast<float>(t1),
                   [this] { spawn(enemy_gen_points1, m1, "enemy_gen_points1"); });
    // With the default intervals of 4 and 7 s, the first stream fires at 2, 6, 10 s and so on, the
    // second at 2, 9, 16 s; they coincide at 2 s and again at 30 s. Each passes its own m1 or m2
    // by reference, so the streams do not affect each other's choice of point.
    call_repeating("stream2", k_first_delay, static_cast<float>(t2),
                   [this] { spawn(enemy_gen_points2, m2, "enemy_gen_points2"); });
}

// Creates one enemy at a random point of the stream, but not at the point used just before. The
// field name serves just for the error report.
void planet_enemy_generate::spawn(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                  int& last, const char* field) {
    int index = 0;
    do {
        // Draws 0 to 3 until the index differs from the last: after 2 it can be 0, 1 or 3. As m1
        // and m2 start at 0 by default, a stream's first enemy does not come from point 0.
        index = runtime().random().range(0, 4);
    } while (index == last);
    // A stream with fewer than four points is a scene fault: report it like a missing
    // reference instead of reading past the list.
    if (index >= static_cast<int>(points.size())) throw engine::MissingReference(field, false);
    runtime().instantiate(*enemy_planet, points[static_cast<size_t>(index)]->position(),
                          Quat::identity());
    // Stored after the enemy has been created, so a spawn that throws leaves the remembered index
    // unchanged.
    last = index;
}

void planet_enemy_generate::describe(ClassInfo& c) {
    c.field("enemy_gen_points1", &planet_enemy_generate::enemy_gen_points1)
        .field("enemy_gen_points2", &planet_enemy_generate::enemy_gen_points2)
        .field("enemy_planet", &planet_enemy_generate::enemy_planet)
        .private_field("t1", &planet_enemy_generate::t1)
        .private_field("t2", &planet_enemy_generate::t2)
        .private_field("m1", &planet_enemy_generate::m1)
        .private_field("m2", &planet_enemy_generate::m2);
}

// planet_sound_manager ----------------------------------------------------------------------

engine::audio::ClipPtr planet_sound_manager::enemy_hit_sound;
engine::audio::ClipPtr planet_sound_manager::hold_rotate_sound;
engine::audio::ClipPtr planet_sound_manager::main_planet_hit_sound;
engine::Ref<engine::AudioSource> planet_sound_manager::audiosrc;

// Fills the statics that playsound reads, looking the clips up by name once instead of at each
// hit. Without an audio module the clips are left as they were.
void planet_sound_manager::on_start() {
    if (auto* audio = runtime().module<engine::AudioModule>()) {
        enemy_hit_sound = audio->clip("enemy_hit");
        hold_rotate_sound = audio->clip("hold_rotate");
        main_planet_hit_sound = audio->clip("main_planet_hit");
    }
    audiosrc = get_component<engine::AudioSource>();
}

void planet_sound_manager::playsound(std::string_view clip) {
    // A pointer to the static clip keeps two cases apart: null means the name is unknown, while a
    // valid pointer to an empty clip means it was not loaded. Both end in silence below.
    const engine::audio::ClipPtr* sound = nullptr;
    if (clip == "enemy_hit") sound = &enemy_hit_sound;
    if (clip == "hold_rotate") sound = &hold_rotate_sound;
    if (clip == "main_planet_hit") sound = &main_planet_hit_sound;
    // A sound is decoration: with no manager in the scene the caller's step goes on.
    engine::AudioSource* src = audiosrc.raw();
    if (!sound || !*sound || !src) return;
    src->play_one_shot(*sound);
}

namespace {
// An empty clip becomes a JSON null, so the dump can be made before on_start has loaded anything.
engine::Json clip_name(const engine::audio::ClipPtr& clip) {
    return clip ? engine::Json(clip->name) : engine::Json(nullptr);
}
} // namespace

// The clip entries are added by hand with small functions that read the static when called, so a
// dump shows the clip held at that moment. The audio source needs no such treatment and uses the
// ordinary static_field.
void planet_sound_manager::describe(ClassInfo& c) {
    // Clips have no scene-data form; the dump shows them by name.
    c.statics.push_back(
        {"enemy_hit_sound", [] { return clip_name(enemy_hit_sound); }, &enemy_hit_sound});
    c.statics.push_back(
        {"hold_rotate_sound", [] { return clip_name(hold_rotate_sound); }, &hold_rotate_sound});
    c.statics.push_back({"main_planet_hit_sound", [] { return clip_name(main_planet_hit_sound); },
                         &main_planet_hit_sound});
    c.static_field("audiosrc", &planet_sound_manager::audiosrc);
}

ONESCREEN_COMPONENT(planet_main);
ONESCREEN_COMPONENT(planet_rotator);
ONESCREEN_COMPONENT(planet_shield_holder);
ONESCREEN_COMPONENT(planet_shield);
ONESCREEN_COMPONENT(planet_defender);
ONESCREEN_COMPONENT(planet_enemy);
ONESCREEN_COMPONENT(planet_enemy_generate);
ONESCREEN_COMPONENT(planet_sound_manager);

} // namespace game
