// SPDX-License-Identifier: MIT
// The draw football's pieces that the path football plays with too: a footballer who runs after
// the ball, a camera that tilts up from a low view and then follows the ball, coins that raise
// the shared coin total, a pulsing hint, the field trigger (whose flag the prototypes' followers
// read) and the goal mouth. The goal sequence (slow motion, the camera closing in) runs while
// `draw_camm::b` is set: the path drawing sets it for a path into the goal zone, `draw_goal`
// when the ball enters the goal.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// Runs after the ball, slower inside a square round it, and stands once the camera follows.
class real_player : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    engine::Ref<engine::SceneObject> puff; ///< shown once the camera follows the ball
    float dist_ball = 1;
    float move = 0.01f; ///< units per second; 1 or 0.2 from the second frame on
    float RotationSpeed = 0;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
};

class draw_camm : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    float r_speed = 0; ///< tilt, degrees per second
    float m_speed = 0; ///< follow step per frame at time scale 1
    float z_off = 0;   ///< distance behind the ball: 1, or 1.8 before the line
    float RotationSpeed = 0;
    static bool c; ///< following the ball
    static bool b; ///< the goal sequence runs

    static constexpr float k_low = 1.8f;        ///< below this height the camera tilts
    static constexpr float k_follow_pitch = 30; ///< tilting ends below this pitch
    static constexpr float k_line_z = -0.687f;
    static constexpr float k_goal_time_scale = 0.7f;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
};

class draw_football_coin : public engine::Component {
public:
    engine::Ref<engine::SceneObject> c; ///< template of the pick-up effect
    static constexpr int k_value = 10;

    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A hint that pulses between about 0.9 and 1 of its size and goes on the first press.
class draw_text : public engine::Component {
public:
    float speed = 0.2f; ///< scale change per second
    bool b = false;     ///< the scale has just turned at an edge

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class move_field : public engine::Component {
public:
    static bool x; ///< the player's object has entered the field

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// The goal mouth of the draw-football scenes: the "Player" entering it starts the goal
/// sequence and shows the won panel. The round is over then: `drawing` (when set) is switched
/// off, so a later press draws nothing and asks for no further try, and a `lost` panel an
/// early press showed while the last path was still being walked gives way.
class draw_goal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> won; ///< the won panel
    engine::Ref<engine::SceneObject> lost;
    engine::Ref<engine::Component> drawing;

    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
