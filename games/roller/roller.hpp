// SPDX-License-Identifier: MIT
// Roller ball: a ball rolled forward by torque and steered by the horizontal axis, pushed by
// fixed zones of the track, boosted and then launched with gravity off along trigger
// waypoints, given gravity back at the ninth and pushed on to the final cube; its camera
// switches between a follow, a cinematic and a catch-up view. Also the holder and fire that
// ride with the ball, the car body variant and a wall slid by the same input.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// The ball. Its stages follow from its world z and its waypoint count `x` alone.
class rollerball_move : public engine::Component {
public:
    float speed = 0; ///< steering torque per unit of horizontal input
    engine::Ref<engine::SceneObject> fire;
    float push_force_z = 0; ///< torque about world x every frame; 12 when boosted, 1000 launched
    float push_force_y = 0; ///< torque about world y every frame; 0 once launched
    engine::Ref<engine::SceneObject> force1_end; ///< its z is the launch line
    engine::Ref<engine::SceneObject> holder;
    engine::Ref<engine::SceneObject> end_wall;
    bool zzzz = false;                                   ///< waypoint flight under way
    bool qqqq = false;                                   ///< the jump at z 27.45 has been done
    std::vector<engine::Ref<engine::SceneObject>> point; ///< waypoints; 1 to 8 are flown to
    float move = 0;  ///< flight speed, units per second; 5 from the fourth waypoint on
    float xx = 1.4f; ///< sideways part of the final push; 1.2 after the jump
    int x = 0;       ///< waypoints reached

    // The track's fixed places and the values the stages set.
    static constexpr float k_slalom_start = -5.96529f, k_slalom_turn = -0.93f, k_slalom_end = 4;
    static constexpr float k_boost_start = 6;
    static constexpr float k_holder_lead = 12; ///< holder hidden this far before the launch line
    static constexpr float k_boost_torque = 12, k_launch_torque = 1000;
    static constexpr float k_jump_z = 27.45f;
    static constexpr int k_last_flight_point = 8;
    static constexpr engine::Vec3 k_gravity_back{0, -9.8f, 0};

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// The camera: follow view behind `player`, cinematic view at `point1` during the flight,
/// catch-up view after the ninth waypoint; chosen by the class-wide flags the ball sets.
class rollerball_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player; ///< placed behind
    engine::Ref<engine::SceneObject> ball;   ///< looked at
    engine::Ref<engine::SceneObject> point1, point2;
    float z_offset = 0, y_offset = 0;
    float move = 0; ///< units per second towards point1
    float RotationSpeed = 0;
    float RotationSpeed2 = 0;

    static float move2; ///< catch-up speed, 6 at first, 5 after the jump
    static bool cccc;   ///< cinematic view on
    static bool dddd;   ///< catch-up view on
    static bool eeee;   ///< holds off the follow and catch-up views

    /// The follow view looks this far ahead of the ball.
    static constexpr engine::Vec3 k_look_ahead{0, 0, 1.4f};

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
    void look(engine::Vec3 target, float t);
};

/// Rides under the ball along z, at the ball's height plus 0.1, keeping its own x.
class rollerball_holder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// A fire effect that stays on the ball.
class roller_fire : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The car body variant: sits on the ball and turns towards its own waypoints 0 to 4.
class rollerball_car : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    std::vector<engine::Ref<engine::SceneObject>> points;
    float RotationSpeed = 0;
    static constexpr int k_last_point = 4;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    int x = 0;
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

/// The goal: shows the splash and the praise and stops the "Player" that touches it.
class roller_final_cube : public engine::Component {
public:
    engine::Ref<engine::SceneObject> splash, awesome;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// A body slid sideways by the horizontal axis (its velocity, not a force).
class roller_wall : public engine::Component {
public:
    float speed = 0;
    float h = 0;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

} // namespace game
