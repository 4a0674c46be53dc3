// SPDX-License-Identifier: MIT
// Chop: the keys of the control and the platform, the fighter's swings, the boards, the
// gravity changes, the pulsing ball and the sliding mark, and the hand flag shared with the kick.
#include <gtest/gtest.h>

#include "games/chop/chop.hpp"
#include "games/kick/kick.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;
using testing_support::touching;

namespace {

// The values are chosen to tell results apart. The platform and the mark have a y and z unlike
// those of p1 and p2, the ball has three different scales, and hand and fist carry the two tags
// the boards tell apart. Attack2 can be reached from both Idle and Chop.
const std::string k_scene = R"({"controllers": {"f": {"parameters": {"idlez": "trigger",
    "attack_1": "trigger", "attack2": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle", "Chop", "Attack2"],
      "transitions": [{"from": "Idle", "to": "Chop", "when": ["attack_1"]},
                      {"from": "Idle", "to": "Attack2", "when": ["attack2"]},
                      {"from": "Chop", "to": "Attack2", "when": ["attack2"]}]}]}},
  "objects": [
    {"name": "settings", "components": [{"class": "chop_gravity"},
        {"class": "chop_test_control", "top_panel": {"object": "top"},
         "finish_panel": {"object": "finish"}, "confetti_panel": {"object": "confetti"},
         "green3": {"object": "green3"}, "hand": {"object": "hand"},
         "hand_ball": {"object": "ball"}, "cry_face": {"object": "cry"}}]},
    {"name": "top"}, {"name": "finish", "active": false}, {"name": "confetti", "active": false},
    {"name": "green1", "active": false}, {"name": "green2", "active": false},
    {"name": "green3", "active": false}, {"name": "cry", "active": false},
    {"name": "ball", "active": false, "scale": [2, 3, 4], "components": [
        {"class": "chop_hand_ball", "v": 0.5, "speed": 2}]},
    {"name": "hand", "tag": "trig1", "components": [{"class": "BoxCollider"}]},
    {"name": "fist", "tag": "ball", "components": [{"class": "BoxCollider"}]},
    {"name": "fighter", "components": [{"class": "AnimationController", "controller": "f"},
        {"class": "chop_player"}]},
    {"name": "p1", "position": [-4, 0, 0]}, {"name": "p2", "position": [6, 0, 0]},
    {"name": "platform", "position": [0, 1, 2], "components": [{"class": "chop_move_platform",
        "point1": {"object": "p1"}, "point2": {"object": "p2"}, "green1": {"object": "green1"},
        "green2": {"object": "green2"}, "move": 2}]},
    {"name": "mark", "position": [0, 2, 3], "components": [{"class": "chop_hit_mark",
        "lerp_pos1": {"object": "p1"}, "lerp_pos2": {"object": "p2"}, "speed": 2}]},
    {"name": "board1", "components": [{"class": "BoxCollider"}, {"class": "chop_wood1",
        "wood1": {"object": "board1"}, "wood_piece1": {"object": "pieces1"},
        "boom": {"object": "boom"}}]},
    {"name": "pieces1", "active": false}, {"name": "boom", "active": false},
    {"name": "board2", "components": [{"class": "BoxCollider"}, {"class": "chop_trig",
        "wood2": {"object": "board2"}, "wood_piece2": {"object": "pieces2"}}]},
    {"name": "pieces2", "active": false}]})";

// Every test gets a new fixture and so a new runtime, but the static flags of the game classes are
// shared by the whole process and need the reset in SetUp.
struct Chop : ::testing::Test {
    Game g;
    void SetUp() override {
        // The flags are cleared before the load, so that the scene's components never start with
        // values left by an earlier test.
        game::chop_player::b = game::chop_player::d = false;
        game::kick_hand::b = false;
        g.load(k_scene);
    }
    void press(Key k) { g.press(k); }
    // The controller is looked up on each call and not kept, because a load replaces the fighter
    // and a stored reference would dangle.
    AnimationController& fighter() {
        return *g.obj("fighter").get_component<AnimationController>();
    }
};

} // namespace

TEST_F(Chop, ZChopsOnceAndFreezesTheSharedHand) {
    // Checked before any step, so the value must come from the load itself and not from a first
    // frame.
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -20, 0})) << "set when the scene is created";
    // Three frames without a key show that the fighter does not chop by itself.
    g.step(3);
    EXPECT_TRUE(fighter().is_state("Idle"));
    press(Key::z);
    EXPECT_TRUE(game::kick_hand::b && game::chop_player::b);
    EXPECT_TRUE(fighter().is_state("Chop"));
}

TEST_F(Chop, XShowsTheFinishPanelsWithConfetti) {
    press(Key::x);
    EXPECT_TRUE(g.obj("finish").active_self());
    EXPECT_TRUE(g.obj("confetti").active_self());
    EXPECT_TRUE(g.obj("green3").active_self());
    // The top panel starts active, so this checks that the finish takes its place.
    EXPECT_FALSE(g.obj("top").active_self());
}

TEST_F(Chop, QFailsTheChopForTheRestOfTheRound) {
    press(Key::q);
    EXPECT_TRUE(game::chop_player::d);
    // Only the collider goes off; the hand object itself can still be found.
    EXPECT_FALSE(g.obj("hand").get_component<BoxCollider>()->enabled());
    EXPECT_TRUE(g.obj("ball").active_self());
    EXPECT_TRUE(g.obj("cry").active_self());
    EXPECT_TRUE(fighter().is_state("Attack2"));
    // Nothing resets the flags by hand here, unlike in SetUp, so d turning false has to come from
    // the load and the two frames after it.
    g.load(k_scene);
    g.step(2);
    EXPECT_FALSE(game::chop_player::d);
    EXPECT_FALSE(fighter().is_state("Attack2")) << "the reloaded fighter starts afresh";
}

TEST_F(Chop, PlatformKeysRestartTheHandAndSlideToTheirPoints) {
    // Z raises both hand flags first, so that finding them false after S shows a real change.
    press(Key::z);
    press(Key::s);
    EXPECT_FALSE(game::kick_hand::b || game::chop_player::b);
    EXPECT_TRUE(g.obj("green2").active_self());
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -8, 0}));
    // At 2 units a second, half a second covers 1 unit from x = 0 towards p2; the bound of 0.9
    // leaves some slack.
    g.run_for(0.5);
    EXPECT_GT(g.obj("platform").position().x, 0.9f);
    // A after S: both targets apply each frame, point2's last; between the points the two
    // steps cancel and the platform stands still.
    g.rt.set_gravity({0, -9.8f, 0});
    // About 1 by now, between p1 at -4 and p2 at 6, which is where the two opposite steps can
    // cancel.
    float x = g.obj("platform").position().x;
    press(Key::a);
    EXPECT_TRUE(g.obj("green1").active_self());
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -8, 0}));
    g.run_for(2);
    Vec3 p = g.obj("platform").position();
    EXPECT_NEAR(p.x, x, 1e-4f);
    // The points lie at y = 0 and z = 0, so keeping 1 and 2 shows that the platform slides along x
    // alone.
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.z, 2);
}

// S was not pressed here, so p1 is the only target. The 4 units take 2 s, and the rest of the 10 s
// shows that the platform stays there and does not overshoot.
TEST_F(Chop, PlatformGoesToPointOneOnA) {
    press(Key::a);
    g.run_for(10);
    EXPECT_NEAR(g.obj("platform").position().x, -4, 1e-3f);
}

TEST_F(Chop, BoardsBreakOnlyForTheirOwnTags) {
    auto* wood1 = g.obj("board1").get_component<game::chop_wood1>();
    auto* trig = g.obj("board2").get_component<game::chop_trig>();
    // The colliders are swapped first: board1 answers to the tag "ball" on the fist, and board2 to
    // "trig1" on the hand. Neither the boards nor the starting gravity of -20 may change.
    wood1->on_collision_begin(touching(g.obj("hand")));
    trig->on_collision_begin(touching(g.obj("fist")));
    EXPECT_TRUE(g.obj("board1").active_self() && g.obj("board2").active_self());
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -20, 0}));

    wood1->on_collision_begin(touching(g.obj("fist")));
    EXPECT_FALSE(g.obj("board1").active_self());
    EXPECT_TRUE(g.obj("pieces1").active_self());
    EXPECT_TRUE(g.obj("boom").active_self());
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -40, 0}));
    // board1 has just set -40, so that value still standing shows that this handler does not write
    // the gravity.
    trig->on_collision_begin(touching(g.obj("hand")));
    EXPECT_FALSE(g.obj("board2").active_self());
    EXPECT_TRUE(g.obj("pieces2").active_self());
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -40, 0})) << "a swapped board leaves the gravity";
}

TEST_F(Chop, BallPulsesAroundItsScaleAndTheMarkSlides) {
    press(Key::q); // shows the ball
    g.step(5);
    // Taken from the same runtime with no step in between, so k matches the frame that set the
    // scale. The 2 is the speed given to both the ball and the mark.
    float k = game::kick_bob(g.rt, 2);
    Vec3 s = g.obj("ball").local_scale();
    // The expected size is the starting scale less v plus k: 2 - 0.5 = 1.5 for x, and likewise 2.5
    // and 3.5 for y and z.
    EXPECT_NEAR(s.x, 1.5f + k, 1e-4f);
    EXPECT_NEAR(s.y, 2.5f + k, 1e-4f);
    EXPECT_NEAR(s.z, 3.5f + k, 1e-4f);
    Vec3 m = g.obj("mark").position();
    // The mark runs from p1 at -4 to p2 at 6, a span of 10, so k = 0.5 would put it at x = 1.
    EXPECT_NEAR(m.x, -4 + 10 * k, 1e-4f);
    EXPECT_EQ(m.y, 2);
    EXPECT_EQ(m.z, 3);
}
