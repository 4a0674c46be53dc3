// SPDX-License-Identifier: MIT
// Football run to goal: the footballer runs at the goal by himself, the steered defender keeps
// one unit ahead of him and clears the way, neutrals join the defender's side, chasers go for
// the ball and are knocked away, and three units before the goal the game drops into slow
// motion for the A-key kick past the sliding keeper. The camera follows; Z flies it to a
// fixed point. The classes meet through class-wide flags that no reload clears.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/renderers.hpp"
#include "frame/fly_to_camera.hpp"
#include "frame/recruit.hpp"
#include "frame/turn_towards.hpp"

namespace game {

class foot_footballer : public engine::Component {
public:
    float speed = 0; ///< units per second along its own forward; 0 at the goal
    engine::Ref<engine::SceneObject> goal;
    static bool& yoyo; ///< turn around: the fly-to camera's `arrived` (it is at its point)
    static bool aaaa;  ///< "attack_1" and the slow motion have been started

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
};

class foot_soccer : public engine::Component {
public:
    float force = 0;  ///< kick strength
    static bool yo;   ///< the footballer has stopped at the goal
    static bool aaaa; ///< the ball has been kicked
    static bool bbbb; ///< the ball's body has been reset once

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class foot_defender : public engine::Component {
public:
    engine::Ref<engine::SceneObject> footballer;
    float speed = 0;     ///< sideways speed factor
    float rot_speed = 0; ///< degrees per second at full input
    float h = 0;         ///< the horizontal axis this frame

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class foot_neutrals : public engine::Component {
public:
    engine::Color m; ///< the defender's side, given on recruitment
    float rot_speed = 0;
    float h = 0;
    engine::Ref<engine::SceneObject> defender;

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Renderer> r;
    engine::Ref<engine::AnimationController> a;
};

class foot_enemy : public engine::Component {
public:
    float force = 0, x_force = 0; ///< knock-away impulse
    engine::Ref<engine::SceneObject> player_ball;
    engine::Ref<engine::SceneObject> p_text; ///< template: the pop-up text
    float move = 0;                          ///< chasing speed, units per second
    float dist_ball = 0; ///< half-width of the square inside which the ball is chased
    float d2 = 0;        ///< half-width of the square inside which it stands
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
    bool aaaa = false; ///< the pop-up text has been shown
};

class foot_goalchie : public engine::Component {
public:
    float speed = 0.1f; ///< sideways, units per second
    static bool b;      ///< has just turned at an edge

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class foot_goal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> finished_panel;
    engine::Ref<engine::SceneObject> splash;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class foot_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> footballer, cam_point, cam_point2;
    float z_offset = 0;
    float move = 0; ///< fly-to speed, units per second
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;
    static bool b; ///< in fly-to mode

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Carried by scene objects of the football scenes; it does nothing.
class foot_g : public engine::Component {};

/// Keeps a keeper sliding across the goal: beyond +edge it turns in every frame, beyond -edge
/// once until it is back inside (the latch `turned`).
void keeper_slide(engine::SceneObject& keeper, float& speed, bool& turned, float dt);

/// Scene helper for the run to goal: `kick_pad` shows once the footballer has stopped at the
/// goal, where a kick can score; a kicked ball that has not scored (`won` shown) `miss_seconds`
/// of game time later (five times as long in the kick's slow motion), or a ball fallen off the
/// pitch, shows `lost`: a missed shot ends the round instead of leaving it in slow motion.
class foot_round_watch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball, kick_pad, won, lost;
    float miss_seconds = 1.2f;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    double m_kicked_at = -1;
};

/// Scene helper on a figure: its `parts` wear whatever colour its first renderer is given, so a
/// neutral recruited with the side's material on that one part wears the side's colour whole.
class foot_team_colour : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> parts;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Renderer> m_first;
    engine::Color m_seen;
};

} // namespace game
