// SPDX-License-Identifier: MIT
// Stumpy: the sideways run and its wall reversals, the lift while "Jump" is held, the enemies
// and the camera.
#include <gtest/gtest.h>

#include "games/stumpy/stumpy.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::Game;
using testing_support::touching;

namespace {

// The walls and the floor have tags but no colliders, so nothing here touches by itself: tests
// send contacts by hand and the runners otherwise move undisturbed. The ball's body is kinematic,
// which leaves its movement to the script even with gravity on.
struct Shaft : Game {
    Shaft() {
        rt.set_gravity({0, -9.81f, 0});
        load(R"({"templates": {"spare": {}}, "objects": [
            {"name": "wall_a", "tag": "wall"}, {"name": "wall_b", "tag": "wall"},
            {"name": "floor", "tag": "ground"},
            {"name": "ball", "position": [0, 5, 0], "components": [{"class": "SphereCollider"},
                {"class": "RigidBody", "kinematic": true}, {"class": "stumpy_ball"}]},
            {"name": "enemy", "position": [0, 20, 0], "components": [{"class": "stumpy_enemy"}]},
            {"name": "cam", "position": [2, 0, -10], "components": [
                {"class": "camera_stumpy", "player": {"object": "ball"}}]},
            {"name": "spawner", "components": [{"class": "ball_spawn_stumpy",
                                                "ballzz": {"template": "spare"}}]}]})");
        ball = obj("ball").get_component<game::stumpy_ball>();
        enemy = obj("enemy").get_component<game::stumpy_enemy>();
    }
    // Both point into the loaded scene and do not own what they point to. Loading again would
    // leave them dangling, so a test keeps to the scene built here.
    game::stumpy_ball* ball;
    game::stumpy_enemy* enemy;
};

} // namespace

TEST(Stumpy, BallRunsSidewaysAndRisesWhileJumpIsHeld) {
    Shaft g;
    EXPECT_EQ(g.ball->speed, 6) << "default";
    EXPECT_EQ(g.enemy->speed, 2) << "default";
    // Turned 90 degrees about z, the ball's own x axis points up, so one second at 6 takes it from
    // y 5 to 11. Running along the world's x would end at {6, 5, 0} instead.
    g.obj("ball").set_euler_angles({0, 0, 90});
    g.step(60);
    EXPECT_LT(distance(g.obj("ball").position(), Vec3{0, 11, 0}), 1e-3f)
        << "6 per second along its own x (turned up here)";
    // Set upright again, so the run and the lift act on different axes and can be read apart: 6
    // along x, and 5 up from 11 to 16.
    g.obj("ball").set_euler_angles({0, 0, 0});
    g.rt.input().key_event(Key::space, true);
    g.step(60);
    EXPECT_LT(distance(g.obj("ball").position(), Vec3{6, 16, 0}), 1e-3f)
        << "Space lifts it by 5 per second, the kinematic body does nothing";
    EXPECT_NEAR(g.obj("enemy").position().y, 20, 1e-5f) << "enemies are not lifted";
    // Space is let go first, so the virtual button alone can cause the next rise: 30 frames, or
    // half a second, at 5 is 2.5.
    g.rt.input().key_event(Key::space, false);
    g.rt.input().set_virtual_button("Jump", true);
    g.step(30);
    EXPECT_NEAR(g.obj("ball").position().y, 16 + 2.5f, 1e-3f) << "so does the on-screen control";
}

TEST(Stumpy, LiftDoesNotDependOnTheBody) {
    // A falling body with drag: the lift still adds exactly 5 per second on top of its fall.
    Game held, free;
    // The two scenes are the same and differ only in the key held below, so gravity and drag
    // cancel out in the difference. Speed 0 leaves out the sideways run. A lift given as velocity
    // would be worn down by the drag of 4 and fall short of 5.
    for (Game* g : {&held, &free}) {
        g->rt.set_gravity({0, -9.81f, 0});
        g->load(R"({"objects": [{"name": "ball", "position": [0, 50, 0], "components": [
            {"class": "SphereCollider"}, {"class": "RigidBody", "drag": 4},
            {"class": "stumpy_ball", "speed": 0}]}]})");
    }
    held.rt.input().key_event(Key::space, true);
    held.run_for(1.0);
    free.run_for(1.0);
    EXPECT_NEAR(held.obj("ball").position().y - free.obj("ball").position().y, 5, 0.1f);
}

TEST(Stumpy, WallsReverseRunnersAndTwoInOneFrameCancel) {
    Shaft g;
    g.ball->on_collision_begin(touching(g.obj("floor")));
    EXPECT_EQ(g.ball->speed, 6) << "only walls";
    g.ball->on_collision_begin(touching(g.obj("wall_a")));
    EXPECT_EQ(g.ball->speed, -6);
    g.step(30);
    // Half a second at -6 from x 0.
    EXPECT_NEAR(g.obj("ball").position().x, -3, 1e-3f);
    g.ball->on_collision_begin(touching(g.obj("wall_a")));
    // Each contact flips the sign on its own, with nothing to limit it to once a frame: -6 becomes
    // 6 and then -6 again.
    g.ball->on_collision_begin(touching(g.obj("wall_b")));
    EXPECT_EQ(g.ball->speed, -6) << "two walls in one frame: reversed twice";
    g.enemy->on_collision_begin(touching(g.obj("wall_b")));
    EXPECT_EQ(g.enemy->speed, -2);
    g.step(30);
    // The enemy moved during the first 30 frames too, reaching x 1 at speed 2. After its reversal
    // the second 30 frames bring it back to 0.
    EXPECT_NEAR(g.obj("enemy").position().x, 0, 1e-3f) << "out 1 and back 1";
}

TEST(Stumpy, CameraKeepsItsPlaceAndAFixedHeightAboveTheBall) {
    Shaft g;
    g.rt.input().key_event(Key::space, true);
    // 45 frames lift the ball by 3.75 to y 8.75, so the camera belongs at 9.84. The ball has also
    // run 4.5 along x, which the camera must not follow.
    g.step(45);
    Vec3 b = g.obj("ball").position();
    EXPECT_LT(distance(g.obj("cam").position(), Vec3{2, b.y + 1.09f, -10}), 1e-4f);
}

TEST(Stumpy, BallTurnsBackBetweenRealWallsByContactsAlone) {
    // A ball between two real walls bounces back and forth by contacts alone.
    Game g;
    // With no gravity and the rotation frozen, the ball stays level and its own x axis keeps
    // pointing at the walls, so contacts alone change its course.
    g.rt.set_gravity({0, 0, 0});
    g.load(R"({"objects": [
        {"name": "left", "tag": "wall", "position": [-3, 0, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "right", "tag": "wall", "position": [3, 0, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "ball", "components": [{"class": "SphereCollider"},
            {"class": "RigidBody", "use_gravity": false, "freeze_rotation_x": true,
             "freeze_rotation_y": true, "freeze_rotation_z": true},
            {"class": "stumpy_ball", "speed": 4}]}]})");
    float lo = 0, hi = 0;
    int reversals = 0;
    // Must match the speed in the scene, or the first frame would count as a reversal.
    float last = 4;
    auto* ball = g.obj("ball").get_component<game::stumpy_ball>();
    for (int i = 0; i < 600; ++i) {
        g.step(1);
        float x = g.obj("ball").position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // Compares the speed once a frame, so two flips within one frame would cancel out and not
        // be counted.
        reversals += ball->speed != last;
        last = ball->speed;
    }
    // 10 s at 4 is 40 units of running, room for about ten crossings of 4, so the limit of 4
    // leaves a wide margin.
    EXPECT_GE(reversals, 4) << "10 s at 4 per second between walls 4 apart";
    // The walls' inner faces are at -2.5 and 2.5. These limits catch a ball that pushes through a
    // wall instead of turning back.
    EXPECT_GT(lo, -2.6f);
    EXPECT_LT(hi, 2.6f);
}
