// SPDX-License-Identifier: MIT
// Chop: a hand bobs over the boards (the kick's `kick_hand`, stopped and restarted through its
// class-wide flag), a hit mark slides and a ball pulses. Z freezes the hand and the fighter
// chops; boards touched by a "ball" break under strong gravity, boards touched by a "trig1"
// piece swap for their broken version. X finishes, Q fails, A and S slide the platform on.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class chop_gravity : public engine::Component {
public:
    void on_create() override;
};

class chop_hand_ball : public engine::Component {
public:
    float v = 0;     ///< pulse amplitude on each scale component
    float speed = 0; ///< radians per second

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float xx = 0, yy = 0, zz = 0; ///< the local scale at creation
};

class chop_hit_mark : public engine::Component {
public:
    engine::Ref<engine::SceneObject> lerp_pos1, lerp_pos2;
    float speed = 0;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class chop_move_platform : public engine::Component {
public:
    engine::Ref<engine::SceneObject> point1, point2, green1, green2;
    float move = 0; ///< units per second

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool a = false, b = false; ///< moving to `point1`, to `point2`
};

class chop_player : public engine::Component {
public:
    static bool b; ///< swing
    static bool d; ///< failed: the second attack

    void on_create() override { a = get_component<engine::AnimationController>(); }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool c = false; ///< the swing was started
    engine::Ref<engine::AnimationController> a;
};

class chop_test_control : public engine::Component {
public:
    engine::Ref<engine::SceneObject> top_panel, finish_panel, confetti_panel, green3, hand,
        hand_ball, cry_face;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class chop_trig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> wood2, wood_piece2;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class chop_wood1 : public engine::Component {
public:
    engine::Ref<engine::SceneObject> wood1, wood_piece1, boom;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
