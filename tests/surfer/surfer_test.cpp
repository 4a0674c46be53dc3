// SPDX-License-Identifier: MIT
// The ceiling surfer's pieces: the stack counter and the shooter flag it drives, boxes stacking,
// knocked off and kicked, figures joining, lifted and traded, the end line with the kicker, and
// the camera's three views.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "games/surfer/stack_shooters.hpp"
#include "games/surfer/surfer.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using game::ceiling_position;
using testing_support::Game;
using testing_support::touching;

namespace {

// Shared by the figures and the kicker. With "Idle" as the sole state, the parameters can be set
// and read back without any change of animation.
constexpr const char* k_controllers = R"("controllers": {
    "crowd": {"parameters": {"run": "bool", "attack_1": "trigger"},
              "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}})";

/// A base whose "Player" board sits at (1, 0.5, 3) below `base`, a rider, two boxes, an obstacle,
/// two neutral figures, an enemy and the counter; nothing falls.
struct Course : Game {
    Course() {
        // Nothing here has a collider, so contacts come from the tests' own calls. The two walkers
        // differ on purpose: walker1 has a disabled renderer on itself, walker2 an enabled one on
        // a child. box1 is frozen along x so that clearing the constraints shows.
        load(std::string("{") + k_controllers + R"(,
            "objects": [
              {"name": "counter", "components": [{"class": "ceiling_position"}]},
              {"name": "base", "position": [1, 0, 3], "children": [
                {"name": "board", "tag": "Player", "position": [0, 0.5, 0]},
                {"name": "rider", "position": [0, 1, 0]},
                {"name": "crowd"}]},
              {"name": "box1", "position": [0, 0, 9], "components": [
                {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true},
                {"class": "ceiling_collect", "final_force": 2, "top_char": {"object": "base/rider"}}]},
              {"name": "box2", "position": [0, 0, 12], "components": [
                {"class": "RigidBody", "use_gravity": false},
                {"class": "ceiling_collect", "final_force": 2, "top_char": {"object": "base/rider"}}]},
              {"name": "wall", "tag": "obstacle"},
              {"name": "walker1", "position": [5, 0, 5], "components": [
                {"class": "MeshRenderer", "mesh": "box", "enabled": false},
                {"class": "RigidBody", "use_gravity": false},
                {"class": "AnimationController", "controller": "crowd"},
                {"class": "ceiling_surfer", "m": [0, 0, 1, 1], "defender": {"object": "base/crowd"},
                 "rot_speed": 90}]},
              {"name": "walker2", "position": [6, 0, 5], "children": [
                {"name": "look", "components": [{"class": "MeshRenderer", "mesh": "box"}]}],
               "components": [
                {"class": "RigidBody", "use_gravity": false},
                {"class": "AnimationController", "controller": "crowd"},
                {"class": "ceiling_surfer", "m": [0, 0, 1, 1], "defender": {"object": "base/crowd"},
                 "rot_speed": 90}]},
              {"name": "guard", "tag": "enemy"}]})");
        b1 = &obj("box1");
        b2 = &obj("box2");
        f1 = &obj("walker1");
        f2 = &obj("walker2");
        box1 = obj("box1").get_component<game::ceiling_collect>();
        box2 = obj("box2").get_component<game::ceiling_collect>();
        w1 = obj("walker1").get_component<game::ceiling_surfer>();
        w2 = obj("walker2").get_component<game::ceiling_surfer>();
    }
    // Held by pointer: joining moves them below the base.
    SceneObject *b1, *b2, *f1, *f2;
    game::ceiling_collect *box1, *box2;
    game::ceiling_surfer *w1, *w2;
};

} // namespace

TEST(CeilingSurfer, BoxesStackOnceOnTheBoardsParentAndCountDownOnceWhenKnocked) {
    Course g;
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    EXPECT_EQ(ceiling_position::aaaa, 1);
    EXPECT_EQ((*g.b1).parent(), &g.obj("base")) << "attached to the board's parent";
    // The base adds (1, 0, 3) to the board's 0.5, and the first box goes 0.35 above that. The
    // rider follows, 0.2 above the box.
    EXPECT_EQ((*g.b1).position(), (Vec3{1, 0.5f + 0.35f, 3}));
    EXPECT_EQ(g.obj("base/rider").position(), (Vec3{1, 0.5f + 0.35f + 0.2f, 3}));
    EXPECT_TRUE(game::ceiling_surfer::b) << "the next figure to run lifts itself";

    // Sent before box2's contact so that a wrongly counted repeat would also show in box2's
    // height, which would be 1.55 instead of 1.2.
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    g.box2->on_collision_begin(touching(g.obj("base/board")));
    EXPECT_EQ(ceiling_position::aaaa, 2) << "a box stacks only once";
    EXPECT_NEAR((*g.b2).position().y, 0.5f + 0.7f, 1e-5f);
    EXPECT_NEAR(g.obj("base/rider").position().y, 0.5f + 0.7f + 0.2f, 1e-5f);

    g.obj("base").set_position({4, 0, 20});
    // The box keeps its place relative to the base, so moving the base from (1, 0, 3) to (4, 0,
    // 20) moves the box by the same amount.
    EXPECT_EQ((*g.b2).position(), (Vec3{4, 1.2f, 20})) << "the stack rides along";

    g.box2->on_collision_begin(touching(g.obj("wall")));
    g.box2->on_collision_begin(touching(g.obj("wall")));
    EXPECT_EQ(ceiling_position::aaaa, 1) << "knocked off once";
    EXPECT_EQ((*g.b2).parent(), nullptr);
    // Detaching keeps the world position; a box that kept its local values would jump to (0, 1.2,
    // 0).
    EXPECT_EQ((*g.b2).position(), (Vec3{4, 1.2f, 20})) << "left where it was hit";

    // A box knocked off before it ever stacked still counts down, below zero too.
    g.box1->c = false;
    g.box1->on_collision_begin(touching(g.obj("wall")));
    // A fresh component that never touched the board. With box1's hit before it, the count goes
    // from 1 to 0 and then to -1: there is no floor at zero.
    auto* loose = g.obj("guard").add_component<game::ceiling_collect>();
    loose->on_collision_begin(touching(g.obj("wall")));
    EXPECT_EQ(ceiling_position::aaaa, -1);
}

TEST(CeilingSurfer, TheCounterHoldsFireAtZeroAndReleasesItAtTwo) {
    Course g;
    EXPECT_TRUE(game::stack_shooter_bullets::b) << "holding fire when the program starts";
    struct Step {
        int count;
        bool hold;
    };
    // One box keeps whatever the flag had: fire starts at two and stops only at zero.
    for (Step s : {Step{1, true}, Step{2, false}, Step{3, false}, Step{1, false}, Step{0, true},
                   Step{1, true}, Step{-1, true}}) {
        // The count is set directly, and one frame lets the counter update the flag. A count of 1
        // comes up three times and expects what the step before left: hold at the start, fire
        // after 3, hold after 0.
        ceiling_position::aaaa = s.count;
        g.step();
        EXPECT_EQ(game::stack_shooter_bullets::b, s.hold) << "at " << s.count;
    }
    // The count is static and would outlive the change of scene; creating the new counter is what
    // has to clear it.
    ceiling_position::aaaa = 5;
    g.load(R"({"objects": [{"name": "counter", "components": [{"class": "ceiling_position"}]}]})");
    EXPECT_EQ(ceiling_position::aaaa, 0) << "a new counter starts from zero";
}

TEST(CeilingSurfer, TheKeyKicksEveryBoxOnceStackedOrNot) {
    Course g;
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    auto* rb1 = (*g.b1).get_component<RigidBody>();
    auto* rb2 = (*g.b2).get_component<RigidBody>();
    g.rt.input().key_event(Key::z, true);
    // A frame as long as the fixed step of 0.02 s, so that each call covers one physics step.
    g.step(1, 0.02f);
    g.rt.input().key_event(Key::z, false);
    EXPECT_TRUE(g.box1->d && g.box2->d);
    EXPECT_EQ((*g.b1).parent(), nullptr);
    EXPECT_FALSE(rb1->freeze_position_x) << "constraints cleared";
    // The kick's impulse shows in the velocity after a further physics step, so it is read one
    // frame after the key.
    g.step(1, 0.02f);
    EXPECT_NEAR(rb1->velocity().z, 2, 1e-3f) << "impulse 2 on mass 1";
    EXPECT_NEAR(rb2->velocity().z, 2, 1e-3f);
    // A new press, since the key was released in between. A second impulse would make the velocity
    // 4.
    g.rt.input().key_event(Key::z, true);
    g.step(1, 0.02f);
    g.step(1, 0.02f);
    EXPECT_NEAR(rb1->velocity().z, 2, 1e-3f) << "kicked once only";

    // The class-wide flag kicks without the key.
    Course h;
    game::ceiling_collect::oooo = true;
    h.step();
    EXPECT_TRUE(h.box1->d && h.box2->d);
}

TEST(CeilingSurfer, FiguresJoinTurnWithTheInputAndOnlyOneIsLiftedPerBox) {
    Course g;
    // Turned before the contact, so that a figure taking over the base's heading differs from one
    // that keeps its own 0 degrees.
    g.obj("base").set_euler_angles({0, 30, 0});
    g.w1->on_collision_begin(touching(g.obj("base/board")));
    EXPECT_EQ((*g.f1).parent(), &g.obj("base/crowd"));
    // The crowd it joins is moved and turned with the base, yet the world position must stay the
    // same after the change of parent.
    EXPECT_EQ((*g.f1).position(), (Vec3{5, 0, 5})) << "keeps its place";
    EXPECT_EQ((*g.f1).tag(), "Player");
    EXPECT_NEAR((*g.f1).euler_angles().y, 30, 1e-3f);
    EXPECT_TRUE((*g.f1).get_component<AnimationController>()->get_bool("run"));
    auto* r = (*g.f1).get_component<MeshRenderer>();
    EXPECT_TRUE(r->enabled()) << "switched on at creation";
    EXPECT_EQ(r->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ((*g.f2->find("look")).get_component<MeshRenderer>()->color, Color::white())
        << "not joined yet";

    // A joined figure recruits the next one.
    g.w2->on_collision_begin(touching((*g.f1)));
    EXPECT_EQ((*g.f2).tag(), "Player");
    EXPECT_EQ((*g.f2->find("look")).get_component<MeshRenderer>()->color, (Color{0, 0, 1, 1}));

    // Two figures run in the frame after a box stacks: the first one alone is lifted.
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    g.step();
    EXPECT_NEAR((*g.f1).position().y, 0.7f, 1e-5f);
    EXPECT_NEAR((*g.f2).position().y, 0, 1e-5f);
    EXPECT_FALSE(game::ceiling_surfer::b);

    float before = (*g.f2).euler_angles().y;
    g.rt.input().key_event(Key::right, true);
    g.step(30);
    // The second figure is the one that was not lifted, so turning does not depend on the lift.
    EXPECT_GT((*g.f2).euler_angles().y, before + 10) << "every figure turns";
}

TEST(CeilingSurfer, AFigureTradesItselfForAnEnemyThatThenTakesNoOther) {
    Course g;
    // This figure has not joined yet; the trade works all the same. The step after it lets the
    // removal take effect.
    g.w1->on_collision_begin(touching(g.obj("guard")));
    g.step();
    EXPECT_EQ(g.rt.find("walker1"), nullptr);
    EXPECT_EQ(g.obj("guard").tag(), "Untagged");
    // The guard lost its "enemy" tag in the first trade, so this contact costs the second figure
    // nothing.
    g.w2->on_collision_begin(touching(g.obj("guard")));
    g.step();
    EXPECT_NE(g.rt.find("walker2"), nullptr);

    // Only a "green_balls" contact while `c` is set is remembered: the lift goes 0.7 above it.
    g.obj("guard").set_tag("green_balls");
    g.obj("guard").set_position({0, 2, 0});
    g.w2->on_collision_begin(touching(g.obj("guard")));
    // Raised by hand, as a stacked box would do it. With no contact remembered the figure goes to
    // 0.7; had the one just made counted, it would be at 2.7.
    game::ceiling_surfer::b = true;
    g.step();
    EXPECT_NEAR((*g.f2).position().y, 0.7f, 1e-5f) << "c was clear";
    game::ceiling_surfer::c = true;
    g.w2->on_collision_begin(touching(g.obj("guard")));
    // The contact uses the flag up, so a later one is not remembered until the flag is set again.
    EXPECT_FALSE(game::ceiling_surfer::c);
    game::ceiling_surfer::b = true;
    g.step();
    // The height is set, not added: the guard's 2 plus 0.7, whatever height the figure had before.
    EXPECT_NEAR((*g.f2).position().y, 2.7f, 1e-5f);
}

TEST(CeilingSurfer, TheTopCharRisesByTheCountEveryFrame) {
    Game g;
    g.load(R"({"objects": [{"name": "top", "position": [1, 2, 3],
                            "components": [{"class": "ceiling_top_char"}]}]})");
    g.step(3);
    EXPECT_EQ(g.obj("top").position(), (Vec3{1, 2, 3})) << "an empty stack";
    ceiling_position::aaaa = 2;
    g.step(2);
    // Each frame adds count × 0.35 whatever the frame's length: two frames at a count of 2 add
    // 1.4, from 2 to 3.4. The three frames before added nothing.
    EXPECT_NEAR(g.obj("top").position().y, 2 + 2 * 2 * 0.35f, 1e-4f);
}

namespace {

/// A block on a frictionless floor, the kicker and the camera with its path points.
struct EndLine : Game {
    EndLine() {
        // Without gravity the block keeps its height and the kicker's upward speed is not eaten
        // away. The kicker starts with its y position and y rotation frozen, so jumping and
        // turning depend on the constraints being cleared.
        load(std::string("{") + k_controllers + R"(,
            "objects": [
              {"name": "block", "position": [0, 0.5, 100], "components": [
                {"class": "BoxCollider"}, {"class": "RigidBody", "use_gravity": false},
                {"class": "ceiling_move_stick", "speed": 300, "x_speed": 120}]},
              {"name": "kicker", "position": [2, 0, 108], "components": [
                {"class": "RigidBody", "use_gravity": false, "freeze_position_y": true,
                 "freeze_rotation_y": true},
                {"class": "AnimationController", "controller": "crowd"},
                {"class": "ceiling_char", "force": 3}]},
              {"name": "cam", "position": [0, 3, 80], "components": [
                {"class": "ceiling_camera", "main_block": {"object": "block"},
                 "point1": {"object": "p1"}, "point2": {"object": "p2"},
                 "point3": {"object": "p3"}, "point4": {"object": "p4"},
                 "point5": {"object": "p5"}, "kick_effect": {"object": "effect"},
                 "move": 60, "move2": 30, "move3": 30, "RotationSpeed": 20,
                 "RotationSpeed2": 20}]},
              {"name": "p1", "position": [-3, 3, 102]}, {"name": "p2", "position": [0, 0, 106]},
              {"name": "p3", "position": [-2, 4, 103]}, {"name": "p4", "position": [0, 0, 115]},
              {"name": "p5", "position": [0, 5, 110]},
              {"name": "effect", "active": false}]})");
        stick = obj("block").get_component<game::ceiling_move_stick>();
        rb = obj("block").get_component<RigidBody>();
    }
    game::ceiling_move_stick* stick;
    RigidBody* rb;
};

} // namespace

TEST(CeilingSurfer, TheBlockRunsPastTheLineStopsAndTheKickerJumpsOnce) {
    EndLine g;
    g.rt.input().key_event(Key::right, true);
    // A third of a second at speed 5 brings the block from 100 to about 101.7, still short of the
    // line, with the input almost fully built up.
    g.step(20);
    EXPECT_GT(game::ceiling_move_stick::h, 0.9f);
    EXPECT_NEAR(g.rb->velocity().z, 300.0f / 60, 1e-3f) << "speed × frame time";
    EXPECT_NEAR(g.rb->velocity().x, game::ceiling_move_stick::h * 120 / 60, 1e-3f);
    // The allowance of 0.2 covers more than the 5/60 = 0.08 that the block moves in one frame, so
    // the order in which the two are updated does not matter.
    EXPECT_NEAR(g.obj("cam").position().z, g.obj("block").position().z - 6, 0.2f)
        << "follows 6 behind";
    EXPECT_FALSE(game::ceiling_char::b);

    g.rt.input().key_event(Key::right, false);
    // Measured in real time, so the slow motion that sets in at the line does not stretch the
    // wait. At speed 5 the block has ample time to get there.
    g.run_for(2);
    EXPECT_EQ(g.stick->speed, 0);
    EXPECT_TRUE(game::ceiling_char::b && game::ceiling_camera::a);
    EXPECT_FALSE(game::ceiling_collect::oooo);
    EXPECT_TRUE(game::ceiling_char::c);
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.2f);
    // The physics step shrinks with the time scale, 0.02 × 0.2 = 0.004, so slow motion still gets
    // as many physics steps per frame.
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f);
    auto* krb = g.obj("kicker").get_component<RigidBody>();
    EXPECT_FALSE(krb->freeze_position_y) << "constraints cleared";
    // The kicker steps 0.3 aside from x = 2 and turns to face along x.
    EXPECT_NEAR(g.obj("kicker").position().x, 1.7f, 1e-4f);
    EXPECT_NEAR(g.obj("kicker").euler_angles().y, 90, 1e-3f);
    // An impulse of 3 on mass 1 gives 3 upwards; the bound leaves a little room.
    EXPECT_GT(krb->velocity().y, 2.9f) << "the jump";

    // Past the line the flags are raised again every frame; the jump is not repeated.
    game::ceiling_char::b = false;
    game::ceiling_camera::a = false;
    // Back to normal speed by hand, so that a second jump would give itself away by setting 0.2
    // again.
    g.rt.set_time_scale(1);
    g.step();
    EXPECT_TRUE(game::ceiling_char::b && game::ceiling_camera::a);
    g.step(5);
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 1) << "no second slow motion";
    EXPECT_NEAR(g.obj("kicker").euler_angles().y, 90, 1e-3f);
}

TEST(CeilingSurfer, TheCameraFliesToTheFirstViewThenTheKickPath) {
    EndLine g;
    // Put past the line at once, so the camera leaves the block without the run-up.
    g.obj("block").set_position({0, 0.5, 106});
    g.run_for(3);
    // Compared exactly: the flight ends on the point itself and does not merely close in on it.
    EXPECT_EQ(g.obj("cam").position(), g.obj("p1").position()) << "first view";
    Vec3 to_p2 = (g.obj("p2").position() - g.obj("p1").position()).normalized();
    // A dot product above 0.999 of two unit vectors means that they are less than about 2.6
    // degrees apart.
    EXPECT_GT(dot(g.obj("cam").forward(), to_p2), 0.999f) << "looking at point2";
    EXPECT_FALSE(game::ceiling_camera::b);

    g.rt.input().key_event(Key::z, true);
    g.step();
    g.rt.input().key_event(Key::z, false);
    EXPECT_TRUE(game::ceiling_camera::b);
    EXPECT_TRUE(g.obj("effect").active_self());
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.7f);
    // Again 0.02 × the time scale: 0.02 × 0.7 = 0.014.
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.014f);
    g.run_for(3);
    // The second flight has two legs: the flag goes up on passing point3, then the camera goes on
    // to point5 and ends there, looking at point4.
    EXPECT_TRUE(game::ceiling_camera::qq) << "passed point3";
    EXPECT_EQ(g.obj("cam").position(), g.obj("p5").position());
    Vec3 to_p4 = (g.obj("p4").position() - g.obj("p5").position()).normalized();
    EXPECT_GT(dot(g.obj("cam").forward(), to_p4), 0.999f);
}

TEST(CeilingSurfer, TheKeyBeforeTheLineGoesStraightToTheSecondView) {
    EndLine g;
    g.rt.input().key_event(Key::z, true);
    g.step();
    g.rt.input().key_event(Key::z, false);
    // Read after the frame of the key press, so the ten frames that follow are measured from the
    // start of the flight.
    float z = g.obj("cam").position().z;
    g.step(10);
    EXPECT_FALSE(game::ceiling_camera::a);
    // A camera riding behind the block would gain at most about 10 × 5/60 = 0.83 in these frames,
    // so more than 1 means that it is flying on its own.
    EXPECT_GT(g.obj("cam").position().z, z + 1) << "heading for point3, not following";
}
