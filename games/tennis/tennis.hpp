// SPDX-License-Identifier: MIT
// Tennis: the player walks the court and the strokes are automatic. A ball entering the
// player's trigger goes out long or short after a fixed pattern, the bot slides in line with
// the ball and returns it, and side walls send balls back into play by who touched them last.
// The seventh return is the fire shot: slow motion, and the bot is knocked out when the ball
// reaches it. The classes meet through class-wide values that no reload clears.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// A stroke: velocity = normalised(aim - from) x force + (0, up, 0), set on the ball directly.
void tennis_shot(engine::SceneObject& ball, engine::Vec3 from, engine::Vec3 aim, float force,
                 float up);

class tennis_player : public engine::Component {
public:
    float speed = 0;
    float h = 0, g = 0; ///< the "Horizontal" and "Vertical" axes this frame
    engine::Ref<engine::SceneObject> ball;
    engine::Ref<engine::SceneObject> aimtarget, a2; ///< long and short shot aim points
    bool hitting = false;                           ///< steer `aimtarget` sideways
    bool aaaa = false;                              ///< swung at the current approach
    float force = 10, up_force = 3;
    engine::Ref<engine::SceneObject> qq; ///< template: hit effect
    engine::Ref<engine::SceneObject> fire;
    std::vector<int> q{1, 1, 2, 1, 2, 2, 1, 2}; ///< return pattern: 2 makes the next short
    int xx = 0;                                 ///< returns made
    int cccc = 0;                               ///< pattern value of the last return
    static bool bbbb;                           ///< the next return is a short shot

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class tennis_bot : public engine::Component {
public:
    float speed = 50; ///< sideways tracking, units per second
    float force = 10, up_force = 3;
    engine::Ref<engine::SceneObject> ball, aimtarget;
    engine::Vec3 targetposition{};
    engine::Ref<engine::SceneObject> qq; ///< template: hit effect
    engine::Ref<engine::SceneObject> splash, final, fire_trail, exp;
    static bool yoyo; ///< final mode: the next ball to reach the bot knocks it out
    static bool aaaa; ///< swung at the current approach

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    void Move();
    /// What C does: the final panel and the camera's fly-to shot.
    void end_match();
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

/// The match's end for a player without the C key: `delay` after the bot is knocked out
/// (its explosion shown) the bot ends the match as C does; a ball that leaves the court
/// (beyond `out_x` across it or `out_z` along it, or below `out_y`), or one that lies still
/// for `rest_time`, shows `lost_panel` instead.
class tennis_umpire : public engine::Component {
public:
    engine::Ref<tennis_bot> bot;
    engine::Ref<engine::SceneObject> lost_panel;
    float out_x = 4, out_z = 12, out_y = -1, delay = 1.5f;
    float rest_time = 2; ///< seconds a ball may lie (almost) still

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    void end(bool won);
    bool m_ended = false;
    engine::Vec3 m_last{};
    float m_still = 0; ///< seconds the ball has hardly moved
};

class tennis_ball : public engine::Component {
public:
    engine::Ref<engine::SceneObject> crack; ///< template: crack mark on a wall
    static bool b;                          ///< the player touched the ball last

    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A side wall's redirect, made only for balls last touched by the side it answers.
class tennis_wall : public engine::Component {
public:
    engine::Ref<engine::SceneObject> aimtarget;
    float force = 0, up_force = 0;
    static void describe(engine::ClassInfo& c);

protected:
    void redirect(engine::Collider& other, bool player_last);
};

class tennis_left_wall : public tennis_wall {
public:
    void on_trigger_enter(engine::Collider& other) override { redirect(other, false); }
    static void describe(engine::ClassInfo& c) { tennis_wall::describe(c); }
};

class tennis_right_wall : public tennis_wall {
public:
    void on_trigger_enter(engine::Collider& other) override { redirect(other, true); }
    static void describe(engine::ClassInfo& c) { tennis_wall::describe(c); }
};

/// An aim point whose z follows the player's x: z = 0.25 x + `offset`.
class tennis_target : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

protected:
    explicit tennis_target(float offset) : m_offset(offset) {}

private:
    float m_offset;
};

class tennis_right_target : public tennis_target {
public:
    tennis_right_target() : tennis_target(-2.7f) {}
    static void describe(engine::ClassInfo& c) { tennis_target::describe(c); }
};

class tennis_bot_right_target : public tennis_target {
public:
    tennis_bot_right_target() : tennis_target(2.3f) {}
    static void describe(engine::ClassInfo& c) { tennis_target::describe(c); }
};

class tennis_crack : public engine::Component {
public:
    void on_create() override;
};

class tennis_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> cam_point, cam_point2;
    float move = 0, RotationSpeed = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    static bool b; ///< in the fly-to shot

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
