// SPDX-License-Identifier: MIT
// Cricket: the opening camera glides in and the bowler starts; Z delivers the ball, the game
// slows for the batsman's swing and the ball is struck away near him at normal speed; a second
// camera and a fire effect take over the flight and a follow camera chases the ball. A right
// swipe also swings; X shows the finish panel.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class cricket_ball : public engine::Component {
public:
    float force_y = 0, force_z = 0;
    float hit_force_x = 0, hit_force_y = 0, hit_force_z = 0;
    engine::Ref<engine::SceneObject> batsman;
    engine::Ref<engine::SceneObject> hit_effect; ///< template
    engine::Ref<engine::SceneObject> cam1, cam2, fire, finish_panel;
    float ball_distance = 0; ///< along z, where the swing starts
    bool b = false;          ///< came within 5
    bool c = false;          ///< struck
    bool d = false;          ///< cameras switched
    bool e = false;          ///< follow started

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// The direction of a swipe, by the bands the batsman reads; none for a diagonal one.
enum class swipe_dir { none, up, down, left, right };
swipe_dir classify_swipe(engine::Vec2 normalised);

class cricket_swipe : public engine::Component {
public:
    bool c = false; ///< the automatic swing has been made
    engine::Vec2 firstPressPos{}, secondPressPos{}, m_pos{}, currentSwipe{};
    static bool b; ///< swing now

    void on_create() override { a = get_component<engine::AnimationController>(); }
    void on_frame() override;
    void Swipe();
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class cricket_start_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> start_cam_postion, baller, swipe_text;
    float speed = 0; ///< step per frame at time scale 1
    bool c = false;  ///< the opening move has finished
    static bool b;   ///< the opening move is running

    void on_create() override { b = true; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class cricket_hit_follow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    float speed = 0, RotationSpeed = 0; ///< per frame at time scale 1
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    static bool b; ///< chase the ball

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The round around the shot, the scene's own: the BOWL control shows only while it can
/// deliver (the bowler is bowling and the ball is still in his hand), and the finish panel
/// comes `finish_delay` seconds after the follow camera has taken the struck ball, so a round
/// ends by playing it (X stays the key that shows the panel at once).
class cricket_round : public engine::Component {
public:
    engine::Ref<cricket_ball> ball;
    engine::Ref<cricket_start_cam> opening;
    engine::Ref<engine::SceneObject> bowl;
    float finish_delay = 2;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_finishing = false;
};

} // namespace game
