// SPDX-License-Identifier: MIT
// Knife run: the knife carrier that waggles, levels while M is held and flies along +z once Z
// is released; the blade that strikes the "end_target"; the bobbing hand; and the camera with
// its Q and T viewpoints, the end view past the marker and the final view after the strike.
// The four talk through class-wide flags that no scene load resets, so a reloaded run finds
// the knife stopped and the camera heading straight for its final moves.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// (sin(k × game time) + 1) / 2: the 0..1 swing every knife piece waggles, bobs or pulses by.
float knife_swing(const engine::Runtime& rt, float k);

class knife_rotate : public engine::Component {
public:
    static bool bbbb; ///< steerable; set when a knife_rotate starts
    static bool dddd; ///< moving to cam_point_run
    static bool eeee; ///< M held: level and boosted
    static bool ffff; ///< the blade has struck the target
    static bool yo;   ///< the current M press has been counted
    static int yyyy;  ///< multiplier of the forward motion: 0 after the strike
    static int abcd;  ///< M presses counted

    float h = 0;           ///< last "Vertical" reading
    float speed = 0;       ///< pitch degrees per second per unit of the axis
    float front_speed = 0; ///< forward units per second; 9 after each release of M
    float lerp2_speed = 0; ///< waggle, radians per second
    float move = 0;        ///< units per second towards cam_point_run
    engine::Ref<engine::SceneObject> fire, wow_text, money, smile, side_wave, perfect_text, lol;
    engine::Ref<engine::SceneObject> cam_point_run;
    engine::Ref<engine::SceneObject> end_cam_change; ///< passing its z starts the end view

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false; ///< launched
    bool g = false; ///< past end_cam_change
};

class knife_main1 : public engine::Component {
public:
    float knife_sharp_rotate_speed = 0; ///< E-key swing, radians per second
    float rotate = 0;                   ///< spin after E is released, degrees per second
    engine::Ref<engine::SceneObject> crack, spark, confetti, fire, knife_spark;

    void on_start() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& collision) override;
    static void describe(engine::ClassInfo& c);

private:
    bool c = false; ///< E released: the blade spins
    engine::Ref<engine::RigidBody> rb;
};

class knife_hand : public engine::Component {
public:
    static bool b; ///< M held: the hand holds the middle height
    static bool c; ///< struck: the hand stops bobbing

    engine::Ref<engine::SceneObject> top, bottom, middle;
    float h = 0;           ///< last "Vertical" reading
    float speed = 0;       ///< sideways units per second per unit of the axis
    float lerp2_speed = 0; ///< bob, radians per second

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class knife_cam : public engine::Component {
public:
    static bool x;    ///< follows the knife; set when a knife_cam starts
    static bool y;    ///< Q: to the first viewpoint
    static bool aaaa; ///< T: to the second viewpoint
    static bool bbbb; ///< end view
    static bool cccc; ///< final view
    static bool dddd; ///< final_moveto reached
    static int hhhh;  ///< divisor of the follow speed: 2 after the strike

    engine::Ref<engine::SceneObject> knife;
    engine::Ref<engine::SceneObject> cam_point, cam_point2, cam_point3, cam_point4;
    engine::Ref<engine::SceneObject> end_cam_moveto, end_cam_dir, final_moveto, f2_move;
    float move = 0;         ///< Q and T moves, units per second
    float knife_follow = 0; ///< follow speed, units per second
    float z_offset = 4;     ///< distance behind the knife along z
    float RotationSpeed = 0;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    void look_at(engine::Vec3 target);
    void move_to(engine::Vec3 target, float step);
};

/// Shows the won panel `delay` seconds of game time after the blade has struck the target, so
/// the strike and the camera's flight to the final view are seen first.
class knife_won : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;
    float delay = 1.5f;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_shown = false;
};

} // namespace game
