// SPDX-License-Identifier: MIT
// Playthrough of scene "12": the demo steers the ball round the slalom's pits, through the
// zones and the boost, the launch turns gravity off, the ball flies the hoops (the car body on
// it taking them down), gravity comes back at the ninth and the ball is pushed on to the final
// cube; the camera then catches up with it. Left alone, the ball falls into a pit and loses.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(RollerBallPlaythrough, DemoReachesTheFinalCubeAndTheCameraCatchesUp) {
    DemoRun r = run_demo("12", "scenes/demos/12.txt", 27);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    int won = r.set_active_frame("Canvas/won_awesome");
    ASSERT_GT(won, 0) << "the final cube was touched";
    EXPECT_EQ(r.set_active_frame("splash"), won);
    EXPECT_GT(r.set_active_frame("fire"), 0) << "boosted";
    int end_wall = r.set_active_frame("end_wall");
    EXPECT_GT(end_wall, r.set_active_frame("fire"));
    EXPECT_LT(end_wall, won) << "the ninth waypoint came before the goal";

    // Gravity: off from the launch, back to (0, -9.8, 0) at the ninth waypoint.
    int off = -1, back = -1;
    for (auto& e : r.events) {
        if (e["type"] != "gravity") continue;
        if (e["value"][1] == 0.0 && off < 0) off = e["frame"];
        if (e["value"][1].get<double>() < -9 && back < 0) back = e["frame"];
    }
    ASSERT_GT(off, 0);
    EXPECT_EQ(back, end_wall);
    EXPECT_LT(off, back);

    EXPECT_EQ(r.field("ball", "rollerball_move", "x"), 11) << "eleven waypoints counted";
    EXPECT_EQ(r.field("ball", "rollerball_move", "qqqq"), true) << "the jump was taken";
    EXPECT_EQ(r.field("ball", "rollerball_move", "push_force_z"), 1000.0);
    EXPECT_EQ(r.field("ball", "RigidBody", "kinematic"), true) << "stopped by the cube";
    const auto& statics = r.dump["statics"]["rollerball_cam"];
    EXPECT_EQ(statics["cccc"], false);
    EXPECT_EQ(statics["dddd"], false) << "the catch-up view handed back to the follow view";
    EXPECT_EQ(statics["move2"], 5.0);
    EXPECT_LT(r.dump["gravity"][1].get<double>(), -9.7);
    const auto& ball = (*r.object("ball"))["position"];
    const auto& cam = (*r.object("Main Camera"))["position"];
    EXPECT_NEAR(cam[2].get<double>(), ball[2].get<double>() - 6, 1e-3) << "behind the ball";
    EXPECT_GT(ball[2].get<double>(), 80);
    EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1);

    // The car body rode on the ball, turned to its five points and took each hoop down.
    EXPECT_EQ(r.field("car_body", "rollerball_car", "x"), 5);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ((*r.object("point_" + std::to_string(i)))["active"], false) << i;
}

TEST(RollerBallPlaythrough, ABallLeftAloneFallsIntoThePitAndLoses) {
    DemoRun r = run_demo("12", "scenes/demos/12_pit.txt", 6);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_GT(r.set_active_frame("Canvas/lost"), 0);
    EXPECT_EQ(r.set_active_frame("Canvas/won_awesome"), -1);
    EXPECT_LT(r.position("ball").y, -3) << "in the pit";
}
