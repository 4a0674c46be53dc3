// SPDX-License-Identifier: MIT
// Playthroughs of "stretch" by touch: a swipe slides the blue cube under the ledge, STRETCH
// throws the glove up to the ledge's underside where it sticks, and the orange cube, now tied
// to the glove (the arm drawn between them), is swiped off the ledge into the goal. A left
// swipe and a later tap: the glove bumps the room's side without sticking, and the tap starts
// no slide from the swipe's old press point.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(StretchPlaythrough, TheOrangeCubeTakesOverAndReachesTheGoal) {
    DemoRun r = run_demo("stretch", "scenes/demos/stretch.txt", 7);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    ASSERT_GT(r.set_active_frame("Canvas/won"), 3 * 60) << "after the orange cube's slide";
    EXPECT_TRUE(r.dump["statics"]["stretch_cube"]["yoyo"].get<bool>()) << "stuck to the ledge";
    EXPECT_EQ(r.field("cube_1", "RigidBody", "kinematic"), true);
    EXPECT_EQ(r.field("cube_1", "BallJoint", "connected_body"), nullptr);
    EXPECT_EQ(r.field("cube_2", "BallJoint", "connected_body"), "hand");
    EXPECT_GT(r.position("cube_1").x, 3) << "the swipe slid it right, under the ledge";
    EXPECT_NEAR(r.position("cube_1").y, 0.5f, 0.15f) << "frozen on the floor, not in mid-air";
    const engine::Vec3 orange = r.position("cube_2");
    EXPECT_LT(orange.x, -3) << "in the far left corner";
    EXPECT_NEAR(orange.y, 0.5f, 0.05f) << "resting on the floor";
    // The arm runs from the orange cube to the glove.
    const engine::Json points = r.field("arm", "LineRenderer", "points");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0][0].get<float>(), orange.x, 0.05f);
    EXPECT_NEAR(points[1][0].get<float>(), r.position("hand").x, 0.05f);
}

TEST(StretchPlaythrough, ALeftSwipeSticksNothingAndALaterTapSlidesNothing) {
    DemoRun r = run_demo("stretch", "scenes/demos/stretch_left.txt", 3);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_FALSE(r.dump["statics"]["stretch_cube"]["yoyo"].get<bool>()) << "no wall there";
    EXPECT_EQ(r.field("cube_1", "BallJoint", "connected_body"), "hand");
    EXPECT_LT(r.position("cube_1").x, -3.5f) << "slid to the left wall and stayed there";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
}

TEST(StretchPlaythrough, OneStretchPressAloneWinsNothing) {
    DemoRun r = run_demo("stretch", "scenes/demos/stretch_throw_only.txt", 6);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
    EXPECT_FALSE(r.dump["statics"]["stretch_cube"]["yoyo"].get<bool>())
        << "the ledge's side does not hold the glove";
}
