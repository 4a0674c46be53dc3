// SPDX-License-Identifier: MIT
// Staged cup stacking: seven stage sliders, each keyed, sliding to the x of its current target
// point; falling cups that join the base they land on and count the landings, which move
// every stage on; the hand marker that climbs the rows and shows the win at the 28th landing;
// the camera; and the one-stage variant.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {
class RigidBody;
}

namespace game {

/// Slides the object along world x towards the x of `cup_pointz[x]` while `key` is held.
void slide_to_point(engine::Component& slider, engine::Key key,
                    const std::vector<engine::Ref<engine::SceneObject>>& points, int x, int limit,
                    float move);

/// First stage (R): hands over to the second stage once, then removes itself.
class move_cup_towards : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> cup_pointz;
    static int x;       ///< index of the current target point, shared by every instance
    static int x_limit; ///< number of target points
    engine::Ref<engine::SceneObject> per_t; ///< shown when the stage is complete
    float move = 0;                         ///< slide speed, units per second

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// A later stage, keyed by `Key`, that sets the index of the stage `Next` back to 0 in every
/// frame in which its own index is at its limit (the last stage names itself).
template <class Self, class Next> class later_stage : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> cup_pointz;
    static int x;    ///< index of the stage's current target point
    int x_limit = 0; ///< number of target points
    float move = 0;  ///< slide speed, units per second

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class move_cup_towards_red1;
class move_cup_towards_red2;
class move_cup_towards_blue2;
class move_cup_towards_yellow1;
class move_cup_towards_yellow2;
class move_cup_towards_yellow3;

class move_cup_towards_red1 : public later_stage<move_cup_towards_red1, move_cup_towards_red2> {
public:
    static constexpr engine::Key key = engine::Key::q;
};
class move_cup_towards_red2 : public later_stage<move_cup_towards_red2, move_cup_towards_blue2> {
public:
    static constexpr engine::Key key = engine::Key::w;
};
class move_cup_towards_blue2
    : public later_stage<move_cup_towards_blue2, move_cup_towards_yellow1> {
public:
    static constexpr engine::Key key = engine::Key::e;
};
class move_cup_towards_yellow1
    : public later_stage<move_cup_towards_yellow1, move_cup_towards_yellow2> {
public:
    static constexpr engine::Key key = engine::Key::a;
};
class move_cup_towards_yellow2
    : public later_stage<move_cup_towards_yellow2, move_cup_towards_yellow3> {
public:
    static constexpr engine::Key key = engine::Key::d;
};
class move_cup_towards_yellow3
    : public later_stage<move_cup_towards_yellow3, move_cup_towards_yellow3> {
public:
    static constexpr engine::Key key = engine::Key::s;
};

/// A falling cup: joins the base it lands on and counts the landing.
class cup_bottom_touch : public engine::Component {
public:
    static int t_count; ///< landings in this scene so far

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// The hand marker: goes to the next row as each stage's share of landings is complete.
class hand_movement : public engine::Component {
public:
    engine::Ref<engine::SceneObject> r1, r2, b2, y1, y2, y3, last_pos;
    engine::Ref<engine::SceneObject> splash;       ///< effect shown at the end
    engine::Ref<engine::SceneObject> awesome_next; ///< win panel shown at the end
    float move = 0;                                ///< units per second

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class cam_sort : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p; ///< followed in z, 14 behind
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The one-stage variant: slides to one point while Z is held; P shows the restart panel.
class move_blue_on_red : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pointzzzz;
    engine::Ref<engine::SceneObject> restart_panel;
    float move = 0;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
