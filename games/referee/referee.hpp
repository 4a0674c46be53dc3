// SPDX-License-Identifier: MIT
// Referee: one tap sets a cart rolling with the player on it; markers along the course make
// the player leave the cart with two flips, leap and kick the referee in slow motion. The
// kicked referee is flung into the goal, the camera follows it, and when its back lands the
// camera swings round to the player and the final panel comes up.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// Sets the time scale and the fixed physics step that goes with it.
void referee_time_scale(engine::Runtime& rt, float v);

class referee_player : public engine::Component {
public:
    float speed = 0, s = 0, anim_s = 0, distance = 0, jump_force = 0;
    bool b = false, c = false, d = false, e = false, f = false, j = false, k = false, l = false;
    engine::Ref<engine::SceneObject> referee, flip1, flip2, jump_line, jump_line2, wow_text,
        trail_objects;
    static bool h; ///< switch root motion off once
    static bool i; ///< root motion has been switched off
    static bool g; ///< celebrate

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
    bool beyond(const engine::Ref<engine::SceneObject>& marker) const;
    void upright() { object().set_euler_angles({0, 0, 0}); }
};

class referee_car : public engine::Component {
public:
    float speed = 0;
    static bool b; ///< the cart drives

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class referee_referee : public engine::Component {
public:
    bool c = false;
    static bool b; ///< the referee is hit

    void on_create() override { a = get_component<engine::AnimationController>(); }
    void on_physics_step() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class referee_body : public engine::Component {
public:
    float force_y = 0, force_z = 0;
    bool c = false, d = false, e = false;
    engine::Ref<engine::SceneObject> splash, back_cube, follow_referee_cube, perfect_text;
    static bool b; ///< fling the body

    void on_create() override { rb = get_component<engine::RigidBody>(); }
    void on_physics_step() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class referee_back_cube : public engine::Component {
public:
    void on_collision_begin(const engine::Collision& c) override;
};

class referee_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player, referee, final;
    float z_offset = 0, player_cam_move1 = 0, move = 0, x_p = 0, xx = 0, yy = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;
    static bool b; ///< follow the referee
    static bool c; ///< turn to the player

    void on_create() override { x_p = player->position().z; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class referee_right_leg : public engine::Component {};

} // namespace game
