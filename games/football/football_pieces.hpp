// SPDX-License-Identifier: MIT
// Pieces of the football scenes around the run to goal: defenders that run at the ball, a
// keeper, the goal trigger with its celebration, switches worked by landings on the pitch, and
// a rival on the character motor that steers by its own fields.
#pragma once

#include "frame/character_motor.hpp"

namespace game {

/// A defender that steps at the ball when it is near and always turns to face it. Both are
/// per frame and scaled by the time scale, not by the frame time.
class f_enemy_follow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    float dist_ball = 0.5f;
    float move = 0.01f; ///< step per frame at time scale 1
    float RotationSpeed = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    engine::Ref<engine::SceneObject> r, e; ///< shown and hidden when it touches the player

    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class goalchie : public engine::Component {
public:
    float speed = 0.1f; ///< sideways, units per second
    bool b = false;     ///< has just turned at an edge
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class goal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> s, f1, f2, g, color_sp; ///< shown on a goal
    engine::Ref<engine::SceneObject> path;                   ///< hidden on a goal
    static bool b;                                           ///< a goal was scored; never read

    void on_create() override { b = false; }
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class f_d : public engine::Component {
public:
    engine::Ref<engine::SceneObject> n;
    void on_collision_begin(const engine::Collision&) override { n->set_active(true); }
    static void describe(engine::ClassInfo& c);
};

class detect_football_ground : public engine::Component {
public:
    engine::Ref<engine::SceneObject> n, b;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class obs_foot : public engine::Component {
public:
    engine::Ref<engine::SceneObject> crackz; ///< template left where it lands
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A rival on the character motor. In Direct mode it steers by its fields `v` and `h` (Left
/// Shift shrinks them for good); in Tank mode by the axes, read into them. It jumps on the
/// keyboard's "Jump", without the on-screen controls, and is not pushed back.
class football_enemy : public character_motor {
public:
    float v = 0, h = 0;
    static void describe(engine::ClassInfo& c);

protected:
    bool jump_condition() override { return runtime().input().engine_button_down("Jump"); }
    bool pushes_back() const override { return false; }
    engine::Vec2 tank_input() override;
    engine::Vec2 direct_input() override;
};

} // namespace game
