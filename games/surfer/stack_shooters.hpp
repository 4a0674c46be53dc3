// SPDX-License-Identifier: MIT
// Stack shooter variants of the ceiling surfer, built from its pieces: a base block halted
// while "Jump" is held, enemies sliding across the course, a base block driven in the physics
// step with boxes that shrink as they stack, and a shooter riding the stack that fires while it
// holds boxes; its bullets destroy obstacles and leave a rising points label.
#pragma once

#include "engine/render/text_label.hpp"
#include "games/surfer/surfer.hpp"

namespace game {

/// Its `speed` is 0 while "Jump" is held.
class crossy_stack : public stack_base_block {
public:
    float speed1 = 0; ///< `speed` as the scene gave it
    static float h;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class crossy_stack_enemy : public engine::Component {
public:
    float speed = 0; ///< radians per second of the sine
    engine::Ref<engine::SceneObject> lerp_pos1, lerp_pos2;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Driven in the physics step.
class wall_shoot_main : public stack_base_block {
public:
    static float h;

    void on_physics_step() override { drive(h); }
    static void describe(engine::ClassInfo& c);
};

/// Stacks on `boxx`, shrinking; lost on "stack_base".
class wall_shoot_collects : public stack_box {
public:
    engine::Ref<engine::SceneObject> boxx; ///< what the stack is built on
    static bool oooo;                      ///< nothing sets it

    void on_frame() override { kick(oooo); }
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class wall_shoot_points : public engine::Component {
public:
    float speed = 2;
    float destroy_time = 0.5f;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::TextLabel> t;
};

class stack_shooter_bullets : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bullets_prefab;
    static bool b; ///< hold fire; `ceiling_position` sets and clears it

    void on_create() override;
    void bullets();
    static void describe(engine::ClassInfo& c);
};

class stack_shooter_bulletzz : public engine::Component {
public:
    float speed = 0; ///< units per second along its own z
    engine::Ref<engine::SceneObject> points;

    void on_create() override;
    void on_physics_step() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
