// SPDX-License-Identifier: MIT
// Chop: a hand bobs over the boards (the kick's `kick_hand`, stopped and restarted through its
// class-wide flag), a hit mark slides and a ball pulses. Z freezes the hand and the fighter
// chops; boards touched by a "ball" break under strong gravity, boards touched by a "trig1"
// piece swap for their broken version. X finishes, Q fails, A and S slide the platform on;
// `chop_judge` ends a touch player's round by the same two outcomes.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "frame/kick_hand.hpp"

#include <vector>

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
    /// What X does: the finish panels with confetti.
    void finish();
    /// What Q does: the second attack, the hand's collider off, the ball and the crying face.
    void fail();
    static void describe(engine::ClassInfo& c);
};

/// The round's referee for a touch player, who has no X or Q: a chop made while the glove is
/// high, or one that breaks no board within `delay`, fails as Q does; once every board is
/// broken the finish panels come as X brings them. After the first break it shows the
/// `next_board` control, hidden again once the platform is sent on (A). A failed chop, by
/// either way, shows `lost_panel` after `delay`.
class chop_judge : public engine::Component {
public:
    engine::Ref<chop_test_control> control;
    engine::Ref<kick_hand> glove;                         ///< the bobbing hand that times the chop
    engine::Ref<engine::SceneObject> second_hand;         ///< its collider goes off with `hand`'s
    std::vector<engine::Ref<engine::SceneObject>> boards; ///< the whole boards
    engine::Ref<engine::SceneObject> next_board, lost_panel;
    float low_band = 0.7f; ///< how far down the bob the glove must be (0 top, 1 bottom)
    float delay = 1.2f;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    int broken() const;
    void miss();
    bool m_swinging = false, m_ended = false, m_next_shown = false;
    int m_broken_at_chop = 0;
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
