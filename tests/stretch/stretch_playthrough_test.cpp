// SPDX-License-Identifier: MIT
// Playthrough of "stretch": a swipe slides the blue cube to the step, STRETCH throws the glove
// up at the orange cube, and the glove sticks to the ledge.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(StretchPlaythrough, DemoSticksTheGloveToTheLedge) {
    DemoRun r = run_demo("stretch", "scenes/demos/stretch.txt", 7);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    ASSERT_GT(r.set_active_frame("Canvas/won"), 0);
    EXPECT_TRUE(r.dump["statics"]["stretch_cube"]["yoyo"].get<bool>()) << "stuck to a wall";
    EXPECT_EQ(r.field("cube_1", "RigidBody", "kinematic"), true);
    EXPECT_EQ(r.field("cube_1", "BallJoint", "connected_body"), nullptr);
    EXPECT_EQ(r.field("cube_2", "BallJoint", "connected_body"), "hand");
    EXPECT_GT(r.position("cube_1").x, 1.5f) << "the swipe slid it right first";
    EXPECT_GT(r.position("hand").y, 3.0f) << "up at the ledge";
}
