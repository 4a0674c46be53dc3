// SPDX-License-Identifier: MIT
// The ant crowd: ants walking on their own level to the centre and tilting towards a higher
// one, legs rocking between their two angles and marks pulsing, all in step on the game clock.
#include <gtest/gtest.h>

#include <cmath>

#include "games/ants/ants.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// The centre lies 6 across, 8 deep and 1.5 above the ant's level, so the walk is 10 units in the
// plane and leaves y at 0.5.
TEST(AntCrowd, AntsWalkOnTheirLevelToTheCentreAndTiltTowardsAHigherOne) {
    Game g;
    g.load(R"({"objects": [
        {"name": "centre", "position": [6, 2, 8]},
        {"name": "ant", "position": [0, 0.5, 0], "components": [{"class": "ant_move",
          "crowd_centre": {"object": "centre"}, "move": 5, "RotationSpeed": 6}]}]})");
    g.step(60);
    EXPECT_NEAR(g.obj("ant").position().y, 0.5f, 1e-5f) << "its own level";
    // At 5 units a second, 60 frames cover half of the 10.
    EXPECT_NEAR((g.obj("ant").position() - Vec3{0, 0.5f, 0}).length(), 5, 0.1f);
    // Two more seconds could cover 10 units while only 5 remain, so the exact match below shows
    // that the ant stops on the spot and does not overshoot.
    g.run_for(2);
    EXPECT_EQ(g.obj("ant").position(), (Vec3{6, 0.5f, 8}));
    // Once there, the centre is straight overhead, 2 - 0.5 = 1.5 up, so the expected look is
    // vertical.
    const Quat look = Quat::look_rotation(Vec3{0, 1.5f, 0}.normalized());
    EXPECT_LT(angle_between(g.obj("ant").rotation(), look), 0.5f) << "tilted up at the centre";
}

// The legs start at x angles 0 and 5 but must agree after each step, since the swing replaces the
// authored x and keeps y and z.
TEST(AntCrowd, LegsAndMarksFollowTheCommonClockInStep) {
    Game g;
    g.load(R"({"objects": [
        {"name": "leg1", "rotation": [0, 30, 10], "components": [
          {"class": "ant_leg_lerp", "lerp_speed": 3, "start_x": -20, "end_x": 20}]},
        {"name": "leg2", "rotation": [5, 30, 10], "components": [
          {"class": "ant_leg_lerp", "lerp_speed": 3, "start_x": -20, "end_x": 20}]},
        {"name": "mark", "scale": [2, 0.5, 4], "components": [
          {"class": "ant_splash_lerp", "lerp_speed": 3}]}]})");
    auto* mark = g.obj("mark").get_component<game::ant_splash_lerp>();
    EXPECT_EQ(mark->xx, 2);
    EXPECT_EQ(mark->yy, 0.5f);
    EXPECT_EQ(mark->zz, 4);
    for (int i = 0; i < 40; ++i) {
        g.step(1);
        // The sine is mapped from -1..1 to 0..1; a sine of 0 gives f = 0.5, a leg angle of 0 and a
        // mark at half size.
        const float f = float((std::sin(3 * g.rt.game_time()) + 1) / 2);
        const Vec3 e1 = g.obj("leg1").local_euler_angles();
        // Euler angles may come back in 0..360, so 340 is read as -20 before comparing.
        float x = e1.x > 180 ? e1.x - 360 : e1.x;
        ASSERT_NEAR(x, -20 + 40 * f, 0.05f) << i;
        EXPECT_NEAR(e1.y, 30, 0.05f);
        EXPECT_NEAR(e1.z, 10, 0.05f);
        EXPECT_LT(angle_between(g.obj("leg1").local_rotation(), g.obj("leg2").local_rotation()),
                  0.05f)
            << "same rate, same swing";
        EXPECT_NEAR(g.obj("mark").local_scale().z, 4 * f, 1e-4f);
        EXPECT_NEAR(g.obj("mark").local_scale().x, 2 * f, 1e-4f);
    }
}
