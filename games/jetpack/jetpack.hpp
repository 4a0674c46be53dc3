// SPDX-License-Identifier: MIT
// Jetpack ball race: the player's ball flies up while "Jump" is held and sinks when it is let
// go, boosts on speed pickups and stops dead on obstacles; the computer balls cruise and bob
// between two heights on their own; small track pieces show panels or remove themselves when
// the right object touches them. Forward is world +z.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class ball_jetpack : public engine::Component {
public:
    engine::Ref<engine::SceneObject> flare; ///< boost flame, shown while boosting
    engine::Ref<engine::SceneObject> smash; ///< crash effect template
    engine::Ref<engine::SceneObject> c;     ///< coin effect template
    float speed = 1;                        ///< plays no part in the movement
    float hor_speed = 10;
    float up_speed = 4;
    float down_speed = 4;
    float turn_up_down = 10; ///< pitch rate, degrees per second

    /// Sets the global gravity to (0, -29.8, 0).
    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

    static constexpr float k_boost_top = 400; ///< forward speed at which a boost turns to slowing

private:
    engine::Ref<engine::RigidBody> rb;
    int z = 0; ///< 0 cruising, 1 boosting, 2 slowing down
    int y = 0; ///< 1 once the forward speed has first exceeded hor_speed
};

class ai_players : public engine::Component {
public:
    float ai_hor_speed = 4;
    float ai_up_down_speed = 4;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

    static constexpr float k_top = 30, k_bottom = 2.4f;

private:
    int v = 0; ///< 1 once the ball has been above k_top
    int y = 0; ///< 1 once its forward speed has exceeded ai_hor_speed
    engine::Ref<engine::RigidBody> rb;
};

class pickup : public engine::Component {
public:
    engine::Ref<engine::SceneObject> a; ///< template copied 10 ahead of p
    engine::Ref<engine::SceneObject> p;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class coinz_collectz : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other) override;
};

class finish_line : public engine::Component {
public:
    engine::Ref<engine::SceneObject> f; ///< panel
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class fallzz : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p; ///< panel
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class fall_cube : public engine::Component {
public:
    engine::Ref<engine::SceneObject> r; ///< panel
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class front_barrier_script : public engine::Component {
public:
    void on_collision_begin(const engine::Collision& col) override;
};

class hit_bar_player : public engine::Component {
public:
    engine::Ref<engine::SceneObject> r; ///< panel
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class red_ball_bounce : public engine::Component {
public:
    float force = 400;
    void on_create() override;
    /// Any collision: velocity zeroed, then the impulse (0, force, 0).
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class ball_snake : public engine::Component {
public:
    void on_collision_begin(const engine::Collision& col) override;
};

/// The race's camera: keeps the offset it starts at from the followed ball, along z and y.
class jetpack_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    void on_start() override;
    void on_late_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec3 offset{};
};

} // namespace game
