// SPDX-License-Identifier: MIT
// Planet defender, the playing field: the turning planet that ends the game when an enemy
// reaches it, the ring the player spins (tap reverses, hold spins up), the shield holder, the
// defenders that score and the shields that soak up one enemy each, the enemies flying at the
// origin, their two spawn streams, and the one sound manager everything plays through.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics2d/physics_2d.hpp"
#include "engine/render/renderers.hpp"

namespace game {

/// The planet: picks its look for this load, turns slowly, and ends the game when the first
/// enemy reaches it.
class planet_main : public engine::Component {
public:
    engine::Ref<engine::SceneObject> planet_light; ///< glow shown at game over
    engine::Ref<engine::SceneObject> continue_panel;
    engine::Ref<engine::SceneObject> bottom_panel;
    engine::Ref<engine::SceneObject> game_over_panel;
    engine::Ref<engine::SceneObject> best_score_panel;
    engine::Ref<engine::SceneObject> pause_button;    ///< hidden at game over
    engine::Ref<engine::SceneObject> enemy_generator; ///< carries planet_enemy_generate
    engine::Ref<engine::SceneObject> hit_effect;      ///< template, copied where the enemy hit
    engine::Ref<engine::SceneObject> hole; ///< template, a crater that turns with the planet
    float speed = 0;                       ///< the planet's own turn, degrees per second
    /// The four looks, as picture names.
    std::string planet1, planet2, planet3, planet4;
    engine::Ref<engine::SpriteRenderer> s; ///< the planet's sprite, fetched at start

    /// Look of this load, 1 to 4.
    static int ssss;
    /// Look of the previous load; 0 before the first, so any look may come first.
    static int w;
    bool bbbb = false; ///< the look has been chosen

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_trigger_enter_2d(engine::Collider2D& other) override;
    static void describe(engine::ClassInfo& c);
};

/// The ring the player steers through its 2D body: turns slowly by itself, each press
/// reverses it, a hold spins it up.
class planet_rotator : public engine::Component {
public:
    float speed = 0;        ///< base turning factor: degrees per second = step × speed × 100
    float torque_speed = 0; ///< torque while the pointer is held (3), 0 after release
    float ang_vel = 0;      ///< angular velocity at the last physics step, degrees per second
    engine::Ref<engine::RigidBody2D> rb;
    int rotate_direction = 1; ///< +1 or -1, flipped by each press
    bool b = false;           ///< the pointer is held
    bool c = false;           ///< the whoosh has played during this hold
    /// The ring obeys the player. Set by the play button and never cleared, so it stays set
    /// across restarts.
    static bool a;

    /// Torque given while held, and the spin rates that cut it off and trigger the whoosh.
    static constexpr float k_hold_torque = 3;
    static constexpr float k_torque_cutoff = 350;
    static constexpr float k_whoosh_speed = 250;

    void on_start() override;
    void on_frame() override;
    void on_physics_step() override;
    static void describe(engine::ClassInfo& c);
};

/// Turns the shields round the planet at a steady rate.
class planet_shield_holder : public engine::Component {
public:
    float speed = 0; ///< degrees per second
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Takes one enemy with it, without scoring.
class planet_shield : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hit_effect; ///< template
    void on_trigger_enter_2d(engine::Collider2D& other) override;
    static void describe(engine::ClassInfo& c);
};

/// Destroys an enemy that touches it and scores one point; it stays.
class planet_defender : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hit_effect; ///< template
    engine::Ref<engine::SceneObject> point_1;    ///< pop-up for hits above the origin
    engine::Ref<engine::SceneObject> point_2;    ///< pop-up for hits below it
    void on_trigger_enter_2d(engine::Collider2D& other) override;
    static void describe(engine::ClassInfo& c);
};

/// Flies straight at the origin.
class planet_enemy : public engine::Component {
public:
    float move = 0; ///< units per second towards the origin
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Creates enemies at spawn points in two streams on game time, from 2 s after it starts.
class planet_enemy_generate : public engine::Component {
public:
    /// Spawn points of the two streams; the first four of each are used.
    std::vector<engine::Ref<engine::SceneObject>> enemy_gen_points1, enemy_gen_points2;
    engine::Ref<engine::SceneObject> enemy_planet; ///< template of the enemy
    int t1 = 4, t2 = 7;                            ///< seconds between enemies of each stream
    int m1 = 0, m2 = 0;                            ///< spawn index each stream used last

    /// Both streams begin this many seconds after the generator starts.
    static constexpr float k_first_delay = 2;

    void on_start() override;
    static void describe(engine::ClassInfo& c);

private:
    void spawn(const std::vector<engine::Ref<engine::SceneObject>>& points, int& last,
               const char* field);
};

/// The one sound player of the scene; every planet component plays through it.
class planet_sound_manager : public engine::Component {
public:
    static engine::audio::ClipPtr enemy_hit_sound;
    static engine::audio::ClipPtr hold_rotate_sound;
    static engine::audio::ClipPtr main_planet_hit_sound;

    /// Plays "enemy_hit", "hold_rotate" or "main_planet_hit" once over whatever is playing;
    /// any other name, or no manager in the scene, plays nothing.
    static void playsound(std::string_view clip);

    void on_start() override;
    static void describe(engine::ClassInfo& c);

    /// The scene's audio source: read by playsound only (public for the round-state
    /// declaration).
    static engine::Ref<engine::AudioSource> audiosrc;
};

} // namespace game
