// SPDX-License-Identifier: MIT
// Ball sort on a rotating pole: the ball counters and their win test (targets by scene name),
// balls passing one gate or a chain of four, the coloured containers and their wrong-colour
// loss, the pole turned by the horizontal axis and by a sideways drag, and the coins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {
class RigidBody;
}

namespace game {

/// `detector1` and `d1`: the same counter, each class with its own class-wide values.
template <class Self> class ball_counter : public engine::Component {
public:
    static int a;  ///< balls counted so far; cleared at creation
    static int i;  ///< balls needed, from the scene name (kept for names not in the table)
    static bool f; ///< the level is won; cleared at creation
    engine::Ref<engine::SceneObject> n; ///< win panel

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class detector1 : public ball_counter<detector1> {
public:
    /// Balls needed in a scene, or nullopt where the target stays as it was.
    static std::optional<int> target_for(const std::string& scene);
};
class d1 : public ball_counter<d1> {
public:
    static std::optional<int> target_for(const std::string& scene);
};

/// What both kinds of ball share: the fall test, the wall touch and the counting step.
class ball_base : public engine::Component {
public:
    bool b = false;                          ///< counted
    bool t = false;                          ///< touched a wall before being counted
    engine::Ref<engine::SceneObject> q;      ///< template: bonus effect (no wall touched)
    engine::Ref<engine::SceneObject> r;      ///< lose panel shown below height -9
    engine::Ref<engine::SceneObject> points; ///< template: score pop-up
    float d = 0;                             ///< linear drag once counted

    void on_create() override;
    void on_collision_begin(const engine::Collision& c) override;
    void on_collision_continue(const engine::Collision& c) override;
    /// Not counted, or counted and come to rest on something since (or held by a gate): the
    /// ball is where its colour test can see it.
    bool settled() const;

protected:
    static void describe_base(engine::ClassInfo& c);
    /// Shows `r` when the ball has fallen off the world.
    void fall_test();
    /// The pop-up, the bonus and the drag of a ball being counted; sets `b`.
    void count_effects();
    engine::Ref<engine::RigidBody> rb;
    bool landed = false; ///< touched something after being counted
};

class ball_detect : public ball_base {
public:
    void on_frame() override { fall_test(); }
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class new_ballz : public ball_base {
public:
    engine::Ref<engine::SceneObject> rotator; ///< what the ball is attached to at each gate
    int num = 1;                              ///< the next gate, 1 to 4
    std::string tg_name;                      ///< the next gate's tag

    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A container: a ball of a wrong colour resting in it loses the level once every ball needed
/// has been counted. One class per colour, each with its own flag.
template <class Self> class colour_check : public engine::Component {
public:
    static bool z;                       ///< a wrong-coloured ball was found; cleared at creation
    engine::Ref<engine::SceneObject> yo; ///< lose panel

    void on_create() override { z = false; }
    void on_collision_begin(const engine::Collision& c) override;
    void on_collision_continue(const engine::Collision& c) override;
    void on_collision_end(const engine::Collision& c) override;
    /// A ball of a wrong colour touches the container now.
    bool holds_wrong_ball() const { return wrong_in > 0; }
    static void describe(engine::ClassInfo& c);

private:
    static bool wrong(const engine::SceneObject& ball);
    int wrong_in = 0; ///< wrong-coloured balls touching it
};

class blue_check : public colour_check<blue_check> {
public:
    static constexpr const char* wrong[] = {"green_balls", "yellow_balls", "red_balls"};
};
class green_check : public colour_check<green_check> {
public:
    static constexpr const char* wrong[] = {"blue_balls", "yellow_balls", "red_balls"};
};
class red_check : public colour_check<red_check> {
public:
    static constexpr const char* wrong[] = {"blue_balls", "yellow_balls", "green_balls"};
};
class yellow_check : public colour_check<yellow_check> {
public:
    static constexpr const char* wrong[] = {"blue_balls", "green_balls", "red_balls"};
};

/// Any container's flag is set.
bool wrong_colour_found();

/// Every counted ball has come down, and no container holds a ball of a wrong colour: the
/// moment a count that has reached its target is a win rather than a colour loss still to
/// come in the next physics step.
bool balls_settled(const engine::Runtime& rt);

class main_pole_rotate : public engine::Component {
public:
    float speed = 10; ///< degrees per frame at full axis
    engine::Ref<engine::SceneObject> w1, w2, w3, w4;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float h = 0; ///< last turn step
};

class main_pole_touch : public engine::Component {
public:
    void on_create() override { startrotation = object().local_euler_angles(); }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec2 lasttappos{}; ///< pointer in the previous held frame; (0, 0): none
    engine::Vec3 startrotation{};
};

class coin_coll : public engine::Component {
public:
    engine::Ref<engine::SceneObject> c; ///< template: coin effect
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class small_balls_script : public engine::Component {
public:
    void on_create() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// Feeds the waiting balls onto the pole one at a time: the first after `first` seconds, then
/// one every `interval` seconds, so the player turns the pole between two drops. The balls
/// still waiting step down one place at each drop, so the next is always the lowest.
class ball_sort_feeder : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> balls; ///< waiting, kinematic, in order
    engine::Ref<engine::SceneObject> drop_point;
    float first = 1;    ///< seconds before the first drop
    float interval = 3; ///< seconds between two drops
    int next = 0;       ///< index of the next ball to drop

    void on_start() override;
    static void describe(engine::ClassInfo& c);

private:
    void drop();
    std::vector<engine::Vec3> places; ///< where the balls wait, the first place first
};

} // namespace game
