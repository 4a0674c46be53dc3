// SPDX-License-Identifier: MIT
// Obstacle runner: a runner (or a car) that goes forward on its own and is steered sideways,
// one jump ramp, landings that leave smoke and a crack, enemies that chase the runner and are
// knocked flying, walls knocked over, shooters whose bullet homes on the runner, and the end
// trigger that shows the end objects. Every piece tests the runner by its tag "Player".
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// The running character: forward along its own z, turned by the horizontal axis; the Z key
/// swaps to the second running animation.
class obstacle_char : public engine::Component {
public:
    float speed = 0;        ///< forward units per second; 6 after a landing, 3.5 after the jump
    float rot_speed = 0;    ///< degrees per second at full input
    float h = 0;            ///< last horizontal input
    float s_multiplier = 1; ///< factor on the forward speed
    bool i = false;         ///< the one jump of the run has been taken
    engine::Ref<engine::SceneObject> first_crack; ///< template: crack decal left on landing
    engine::Ref<engine::SceneObject> land_smoke;  ///< template: smoke left on landing

    /// Upward impulse of the jump and the speeds after it and after a landing.
    static constexpr float k_jump_impulse = 4;
    static constexpr float k_air_speed = 3.5f;
    static constexpr float k_ground_speed = 6;

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
};

/// The car variant: forward and turned, nothing else.
class obstacle_player : public engine::Component {
public:
    float speed = 0;
    float rot_speed = 0;
    float h = 0;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// Keeps the camera at a fixed offset from the runner; its rotation is the scene's.
class obstacle_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car;
    static constexpr engine::Vec3 k_offset{0, 4, -6};
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// An enemy that runs at the runner inside a square notice distance, stops close to it,
/// always faces it, and is knocked away (and removed 1 s later) by the runner or a bullet.
class obstacle_enemy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    float dist_ball = 0; ///< notice distance, on x and on z separately
    float d2 = 0;        ///< stop distance, on x and on z
    float move = 0;      ///< chase speed, units per second
    float RotationSpeed = 0;
    float force = 0, x_force = 0;            ///< knock-away impulse (x_force, force, 2 × force)
    engine::Ref<engine::SceneObject> p_text; ///< template: text effect, created once
    bool aaaa = false;                       ///< the text effect has been created

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    void knocked();
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
};

/// A wall knocked over by the runner.
class obstacle_wall : public engine::Component {
public:
    float force = 0;
    void on_create() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// Shows `cubez` when the runner touches it.
class obstaclez_scriptz : public engine::Component {
public:
    engine::Ref<engine::SceneObject> cubez;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// A bullet that flies at the runner, free of the shooter that held it.
class obs_bullet : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    float move = 0;                        ///< units per second
    engine::Ref<engine::SceneObject> boom; ///< template: explosion at the runner
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// Releases its bullet once, when the runner is less than 10 units before it (or past it).
class obs_shooter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bullet;
    engine::Ref<engine::SceneObject> player;
    bool aaaa = false; ///< the bullet was released
    static constexpr float k_range = 10;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The end trigger: shows the end message and panel when the runner enters.
class obs_end : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p, l;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// Crack piece laid at (90, -90, own z).
class obs_crack : public engine::Component {
public:
    void on_create() override;
    static void describe(engine::ClassInfo&) {}
};

/// Crack decal laid flat on the ground: (90, own y, own z).
class obs_firstcrack : public engine::Component {
public:
    void on_create() override;
    static void describe(engine::ClassInfo&) {}
};

/// A prop held at the pitch (32.858, 0, 0).
class obs_sp : public engine::Component {
public:
    static constexpr float k_pitch = 32.858f;
    void on_frame() override;
    static void describe(engine::ClassInfo&) {}
};

} // namespace game
