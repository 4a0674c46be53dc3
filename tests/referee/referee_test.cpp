// SPDX-License-Identifier: MIT
// Referee: the tap and the run, the course markers, the kick's slow motion, the hit and the
// fling, the goal's splashes and the camera's arrival in front of the player.
#include <gtest/gtest.h>

#include "games/referee/referee.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using namespace game;
using testing_support::count_named;
using testing_support::Game;

namespace {

// Both flip markers sit at z 10, so one frame can cross them together, while the jump markers at
// 20 and 30 stay apart from them. The referee starts at x 50, well off the player's path, until a
// test moves it. The back and the final panel start inactive, so finding them active later proves
// that the game switched them on.
const std::string k_scene = R"({"controllers": {"p": {"layers": [{"name": "Base Layer",
    "states": ["Run"]}]}},
  "templates": {"wow": {"name": "wow"}, "perfect": {"name": "perfect"},
                "splash": {"name": "splash"}},
  "objects": [
    {"name": "cart", "components": [{"class": "referee_car", "speed": 6}], "children": [
      {"name": "player", "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false},
        {"class": "AnimationController", "controller": "p"},
        {"class": "referee_player", "speed": 300, "jump_force": 5, "referee": {"object": "ref"},
         "flip1": {"object": "m1"}, "flip2": {"object": "m2"}, "jump_line": {"object": "m3"},
         "jump_line2": {"object": "m4"}, "wow_text": {"template": "wow"},
         "trail_objects": {"object": "trail"}}]}]},
    {"name": "trail"},
    {"name": "m1", "position": [0, 0, 10]}, {"name": "m2", "position": [0, 0, 10]},
    {"name": "m3", "position": [0, 0, 20]}, {"name": "m4", "position": [0, 0, 30]},
    {"name": "ref", "position": [50, 0, 0], "components": [
        {"class": "SphereCollider", "trigger": true}, {"class": "RigidBody", "use_gravity": false},
        {"class": "referee_body", "force_y": 7, "force_z": 9, "splash": {"template": "splash"},
         "back_cube": {"object": "back"}, "follow_referee_cube": {"object": "follow"},
         "perfect_text": {"template": "perfect"}}]},
    {"name": "back", "active": false},
    {"name": "follow", "position": [0, 0, 100]},
    {"name": "leg", "tag": "wall", "position": [1, 1, 1], "components": [{"class": "BoxCollider"}]},
    {"name": "goal", "tag": "goal", "position": [-10, 0, 5], "components": [{"class": "BoxCollider"}]},
    {"name": "final", "active": false},
    {"name": "cam", "position": [0, 5, -5], "components": [{"class": "referee_cam",
        "player": {"object": "cart/player"}, "referee": {"object": "ref"},
        "final": {"object": "final"}, "z_offset": 5, "player_cam_move1": 1, "move": 6,
        "RotationSpeed": 1}]}]})";

// Press and release get a step each, so every tap costs two frames, which the distances checked
// below have to count.
void tap(Game& g) {
    g.rt.input().pointer_button(0, true);
    g.step();
    g.rt.input().pointer_button(0, false);
    g.step();
}

// Looks the player up under the cart, so it only works while the two are joined. Once the flips
// have detached the player this path no longer names it, and a test must keep a reference taken
// before.
referee_player& player(Game& g) { return *g.obj("cart/player").get_component<referee_player>(); }

} // namespace

TEST(Referee, CreationSetsTheHeavierGravity) {
    Game g;
    g.load(k_scene);
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -20, 0}));
    // A second scene in the same runtime must not inherit the -20 set by the first.
    g.load(R"({"objects": [{"name": "next game"}]})", "other");
    g.step();
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -9.81f, 0})) << "the next scene starts from its own";
}

TEST(Referee, NothingMovesUntilTheTapThenTheCartDrivesAndTheRunSpeedsUp) {
    Game g;
    g.load(k_scene);
    g.step(10);
    EXPECT_FALSE(referee_car::b);
    EXPECT_EQ(g.obj("cart").position().z, 0);
    tap(g);
    EXPECT_TRUE(referee_car::b);
    EXPECT_TRUE(player(g).b);
    // Sampled after the tap's two frames, so exactly thirty frames of growth lie between it and
    // the check: 30 x 0.02 = 0.6.
    float speed = player(g).speed;
    g.step(30);
    // The tap's two frames count too: 32 frames at 6 / 60 = 0.1 each give 3.2, and the tolerance
    // allows three frames either way.
    EXPECT_NEAR(g.obj("cart").position().z, 6 * 32 / 60.0f, 0.3f);
    EXPECT_NEAR(player(g).speed, speed + 30 * 0.02f, 1e-3);
    EXPECT_GT(player(g).anim_s, 1.1f) << "the playback speed grows by 0.006 a frame";
}

TEST(Referee, BothFlipMarkersInOneFrameDetachAndStopTheCart) {
    Game g;
    g.load(k_scene);
    tap(g);
    SceneObject& p = g.obj("cart/player");
    // 10.5 is past both flip markers at 10 but short of the jump line at 20, so k and l are set
    // while e stays false.
    p.set_position({0, 0, 10.5f});
    g.step();
    referee_player& pl = *p.get_component<referee_player>();
    EXPECT_TRUE(pl.k);
    EXPECT_TRUE(pl.l);
    EXPECT_FALSE(pl.e);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_FALSE(referee_car::b);
    EXPECT_FALSE(g.obj("trail").active_self());
    EXPECT_EQ(pl.speed, 0) << "the flips come after the frame's speed-up";
}

TEST(Referee, TheJumpLineSprintsLeapsAndSaysWow) {
    Game g;
    g.load(k_scene);
    tap(g);
    SceneObject& p = g.obj("cart/player");
    // 20.5 lies past the jump line at 20 and short of the second one at 30.
    p.set_position({0, 0, 20.5f});
    g.step();
    referee_player& pl = *p.get_component<referee_player>();
    EXPECT_TRUE(pl.e);
    EXPECT_EQ(pl.speed, 300);
    EXPECT_EQ(count_named(g, "wow"), 1);
    g.step(2); // the impulse lands in the next physics step
    EXPECT_GT(p.get_component<RigidBody>()->velocity().y, 0);
}

TEST(Referee, TheKickSlowsTimeAndASecondTapAfterItRunsAgain) {
    Game g;
    g.load(k_scene);
    tap(g);
    tap(g); // a second tap while running changes nothing
    EXPECT_TRUE(player(g).b);
    // One unit ahead of the player is close enough for the kick to come in the next step.
    g.obj("ref").set_position(g.obj("cart/player").position() + Vec3{0, 0, 1});
    g.step();
    EXPECT_FALSE(player(g).b);
    EXPECT_TRUE(player(g).c);
    EXPECT_EQ(g.rt.time_scale(), 0.5f);
    // The physics step shrinks with the time scale, 0.02 x 0.5 = 0.01, so slow motion keeps the
    // number of physics steps per frame.
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.01f);
    // The flag is static and was set by the first tap; clearing it by hand means only the later
    // tap can have set it again.
    referee_car::b = false;
    tap(g);
    EXPECT_TRUE(player(g).b);
    EXPECT_TRUE(referee_car::b);
}

TEST(Referee, TheLegHitsOnceAndEveryGoalEntrySplashesThrice) {
    Game g;
    g.load(k_scene);
    referee_body& body = *g.obj("ref").get_component<referee_body>();
    Collider& leg = *g.obj("leg").get_component<Collider>();
    // The handler is called directly, with no step in between, so the number of entries is exact.
    // A second leg hit that was not ignored would make two perfect texts.
    body.on_trigger_enter(leg);
    body.on_trigger_enter(leg);
    EXPECT_EQ(count_named(g, "perfect"), 1);
    EXPECT_TRUE(referee_referee::b);
    EXPECT_TRUE(referee_player::h);
    EXPECT_EQ(g.rt.time_scale(), 0.5f);
    Collider& goal = *g.obj("goal").get_component<Collider>();
    body.on_trigger_enter(goal);
    EXPECT_EQ(count_named(g, "splash"), 3);
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_TRUE(g.obj("back").active_self());
    // Unlike the leg, the goal has no once-only latch: 3 + 3 = 6.
    body.on_trigger_enter(goal);
    EXPECT_EQ(count_named(g, "splash"), 6);
}

TEST(Referee, TheFKeyFlingsTheBodyOnce) {
    Game g;
    g.load(k_scene);
    // Read in the physics step: a frame of one whole step sees the key go down.
    g.rt.input().key_event(Key::f, true);
    // At 1/60 s, about 0.0167, a frame can pass without a physics step of 0.02, and the press
    // would go unseen.
    g.step(1, 0.02f);
    g.rt.input().key_event(Key::f, false);
    g.step(2, 0.02f);
    Vec3 v = g.obj("ref").get_component<RigidBody>()->velocity();
    // The y and z values are the scene's force_y and force_z. The body takes no gravity, so 7 is
    // still there after the extra steps.
    EXPECT_NEAR(v.x, -40, 1e-3);
    EXPECT_NEAR(v.y, 7, 1e-3);
    EXPECT_NEAR(v.z, 9, 1e-3);
    g.rt.input().key_event(Key::f, true);
    g.step(1, 0.02f);
    g.rt.input().key_event(Key::f, false);
    g.step(2, 0.02f);
    // A second fling added to the first would bring x to -80.
    EXPECT_NEAR(g.obj("ref").get_component<RigidBody>()->velocity().x, -40, 1e-3);
}

TEST(Referee, TheFinalPanelComesOnTheFrameTheCameraArrives) {
    Game g;
    g.load(k_scene);
    // Both flags are static, so setting them here starts the camera's last move without playing up
    // to the goal.
    referee_cam::b = referee_cam::c = true;
    SceneObject& p = g.obj("cart/player");
    SceneObject& cam = g.obj("cam");
    // The target is (x, player y + 2, player z + 10); start 0.25 away at 0.1 a frame.
    cam.set_position(p.position() + Vec3{0, 2, 10.25f});
    g.step();
    EXPECT_FALSE(g.obj("final").active_self());
    EXPECT_FALSE(referee_player::g);
    // The gap shrinks from 0.25 to 0.15, 0.05 and then 0, so the third step in all is the one that
    // arrives.
    g.step(2);
    EXPECT_TRUE(g.obj("final").active_self());
    EXPECT_TRUE(referee_player::g);
}
