// SPDX-License-Identifier: MIT
// The wax crowd: the runner's move, figures stacking one level each on the shared counter,
// knocked off and taken by enemies, every figure turning with the input, and the camera's
// fly-to shot setting the football's turn-around flag.
#include <gtest/gtest.h>

#include "games/football/football.hpp"
#include "games/surfer/surfer.hpp"
#include "games/wax/wax.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using game::ceiling_position;
using testing_support::Game;
using testing_support::touching;

namespace {

// Builds a small scene with a runner, three figures, an enemy and an obstacle, and checks how they
// react to contacts and key input. Contacts are handed straight to on_collision_begin, so stacking
// is tested without moving bodies into each other. The level counter and the camera and football
// flags are statics shared across objects, and the tests expect them to start at zero or false.
// The camera test needs none of the figures and loads its own scene.
struct Crowd : Game {
    Crowd() {
        // The fragment ends by closing the components array and the figure's object. Each figure
        // below therefore opens both itself and can put its own renderer, or a child, in front.
        std::string walker = R"({"class": "RigidBody", "use_gravity": false},
            {"class": "AnimationController", "controller": "wax"},
            {"class": "wax_neutrals", "m": [1, 0.5, 0, 1], "rot_speed": 90, "y_offset": 0.9,
             "defender": {"object": "runner"}}]})";
        // The three figures differ in their renderer: w1 has a disabled one, w2 has it on a child,
        // and w3 has an enabled one on itself. Joining has to cope with each layout.
        load(R"({"controllers": {"wax": {"parameters": {"run": "bool"},
                 "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
            "objects": [
              {"name": "counter", "components": [{"class": "ceiling_position"}]},
              {"name": "runner", "tag": "Player", "position": [1, 0, 2], "rotation": [0, 20, 0],
               "components": [{"class": "RigidBody", "kinematic": true},
                 {"class": "AnimationController", "controller": "wax"},
                 {"class": "wax_men", "speed": 4, "rot_speed": 30}]},
              {"name": "w1", "position": [5, 0, 5], "components": [
                {"class": "MeshRenderer", "mesh": "box", "enabled": false}, )" +
             walker + R"(,
              {"name": "w2", "position": [6, 0, 5], "children": [
                {"name": "look", "components": [{"class": "MeshRenderer", "mesh": "box"}]}],
               "components": [)" +
             walker + R"(,
              {"name": "w3", "position": [7, 0, 5], "components": [
                {"class": "MeshRenderer", "mesh": "box"}, )" +
             walker + R"(,
              {"name": "giant", "tag": "enemy"}, {"name": "beam", "tag": "obstacle"}]})");
        // The pointers are taken while the figures are still at the root. Joining changes the
        // path, so w1 is afterwards found as "runner/w1".
        w1 = &obj("w1");
        w2 = &obj("w2");
        w3 = &obj("w3");
    }
    game::wax_neutrals* n(SceneObject* o) { return o->get_component<game::wax_neutrals>(); }
    SceneObject *w1, *w2, *w3;
};

} // namespace

TEST(WaxCrowd, TheRunnerMovesAndTurnsInItsOwnAxes) {
    Crowd g;
    g.step(60);
    Vec3 p = g.obj("runner").position();
    float yaw = 20 * 3.14159265f / 180;
    // Yaw 0 faces +z and a positive yaw turns towards +x, hence sine for x and cosine for z. At 20
    // degrees, 4 units give about (1.37, 3.76), so the runner ends near (2.37, 5.76).
    EXPECT_NEAR(p.x, 1 + 4 * std::sin(yaw), 1e-3f) << "4 units along its own forward";
    EXPECT_NEAR(p.z, 2 + 4 * std::cos(yaw), 1e-3f);
    EXPECT_TRUE(g.obj("runner").get_component<AnimationController>()->get_bool("run"));
    g.rt.input().key_event(Key::left, true);
    g.step(60);
    auto* men = g.obj("runner").get_component<game::wax_men>();
    EXPECT_LT(men->h, -0.99f);
    EXPECT_LT(g.obj("runner").euler_angles().y, 0.1f + 360 - 0) << "turned left";
    // Angles read back within one turn, so a left turn from 20 that goes 10 degrees past zero
    // reads as 350. A runner that had not turned, or had turned right, would still read a small
    // angle and fail here.
    EXPECT_GT(g.obj("runner").euler_angles().y, 300);
}

// Height is level times y_offset, and the level comes from the counter. w1 joins at 1 (0.9) and w2
// at 2 (1.8), the hit on w1 brings the counter back to 1, and w3 joins at 2 (1.8), the same height
// as w2.
TEST(WaxCrowd, FiguresStackOneLevelEachAndTheFreedLevelIsTakenAgain) {
    Crowd g;
    g.n(g.w1)->on_collision_begin(touching(g.obj("runner")));
    // A repeated contact must change nothing. If it counted again, the counter would be 2 and the
    // figure would stand at 1.8.
    g.n(g.w1)->on_collision_begin(touching(g.obj("runner")));
    EXPECT_EQ(ceiling_position::aaaa, 1) << "joins once";
    // No step has run yet, so the runner is still at (1, 0, 2) and the expected values are exact.
    EXPECT_EQ(g.w1->position(), (Vec3{1, 0.9f, 2})) << "one level above the runner's origin";
    EXPECT_EQ(g.w1->parent(), &g.obj("runner"));
    EXPECT_NEAR(g.w1->euler_angles().y, 20, 1e-3f);
    EXPECT_EQ(g.w1->tag(), "Untagged") << "keeps its own tag";
    EXPECT_EQ(g.w1->get_component<MeshRenderer>()->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(g.w1->get_component<MeshRenderer>()->enabled());
    EXPECT_TRUE(g.w1->get_component<AnimationController>()->get_bool("run"));

    g.n(g.w2)->on_collision_begin(touching(g.obj("runner")));
    EXPECT_NEAR(g.w2->position().y, 1.8f, 1e-5f);
    // The renderer sits on the child "look", so the colour has to be applied below the figure as
    // well as on it.
    EXPECT_EQ(g.w2->find("look")->get_component<MeshRenderer>()->color, (Color{1, 0.5f, 0, 1}));

    // The lower figure is knocked off: the next one takes level 2 beside the one still there.
    g.n(g.w1)->on_collision_begin(touching(g.obj("beam")));
    // The second hit finds w1 already off the tower. Were it counted too, the counter would drop
    // to 0 and w3 would land at 0.9 instead of 1.8.
    g.n(g.w1)->on_collision_begin(touching(g.obj("beam")));
    EXPECT_EQ(ceiling_position::aaaa, 1);
    EXPECT_EQ(g.w1->parent(), nullptr);
    EXPECT_EQ(g.w1->position(), (Vec3{1, 0.9f, 2})) << "stays where it was knocked";
    g.n(g.w3)->on_collision_begin(touching(g.obj("runner")));
    EXPECT_NEAR(g.w3->position().y, 1.8f, 1e-5f);
    EXPECT_NEAR(g.w2->position().y, 1.8f, 1e-5f);
}

TEST(WaxCrowd, AnEnemyTakesOneFigureAndEveryFigureTurnsWithTheInput) {
    Crowd g;
    g.n(g.w1)->on_collision_begin(touching(g.obj("runner")));
    g.n(g.w1)->on_collision_begin(touching(g.obj("giant")));
    g.n(g.w2)->on_collision_begin(touching(g.obj("giant")));
    // The lookups come after a step, so they hold even if an object's removal waits for the end of
    // a frame.
    g.step();
    EXPECT_EQ(g.rt.find("runner/w1"), nullptr);
    EXPECT_EQ(g.obj("giant").tag(), "Untagged");
    EXPECT_NE(g.rt.find("w2"), nullptr) << "the enemy takes no second";

    // Read before the key goes down, so the comparison measures only the turn made by the input.
    // w2 never joined the runner, so the turn cannot come from a moving parent.
    float before = g.w2->euler_angles().y;
    g.rt.input().key_event(Key::right, true);
    g.step(30);
    EXPECT_GT(g.w2->euler_angles().y, before + 10) << "standing figures turn too";
}

TEST(WaxCrowd, TheCameraFollowsThenFliesToItsPointAndTurnsTheFootballerAround) {
    Game g;
    g.load(R"({"objects": [
        {"name": "runner", "position": [0, 0, 10]},
        {"name": "cam", "position": [2, 4, 0], "components": [
          {"class": "wax_cam", "footballer": {"object": "runner"}, "cam_point": {"object": "p"},
           "cam_point2": {"object": "q"}, "z_offset": -6, "move": 10, "RotationSpeed": 30}]},
        {"name": "p", "position": [3, 5, 12]}, {"name": "q", "position": [0, 0, 20]}]})");
    g.step();
    // Following changes only z: the runner's 10 plus the offset of -6 gives 4, while x and y keep
    // their starting 2 and 4.
    EXPECT_EQ(g.obj("cam").position(), (Vec3{2, 4, 4}));
    // The key stays down across one whole step so that a frame can see it. That frame starts the
    // flight, but the point is about 8.1 units away, so the arrival flag must still be false.
    g.rt.input().key_event(Key::z, true);
    g.step();
    g.rt.input().key_event(Key::z, false);
    EXPECT_TRUE(game::wax_cam::b);
    EXPECT_FALSE(game::foot_footballer::yoyo);
    g.run_for(2);
    EXPECT_EQ(g.obj("cam").position(), g.obj("p").position());
    EXPECT_TRUE(game::foot_footballer::yoyo) << "arrived";
    Vec3 to_q = (g.obj("q").position() - g.obj("p").position()).normalized();
    // Both vectors have length 1, so a dot product above 0.999 means the camera points within
    // about 2.6 degrees of the second point.
    EXPECT_GT(dot(g.obj("cam").forward(), to_q), 0.999f);
}
