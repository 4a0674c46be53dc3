// SPDX-License-Identifier: MIT
// Playthrough of scene "stumpy": bursts of holding, by mouse and by finger, climb the shaft to
// the finish line under the roof while the ball and the enemies keep turning back between the
// walls; held for good, the ball stays under the roof.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(StumpyPlaythrough, HeldBurstsClimbTheShaftToTheFinishLine) {
    DemoRun r = run_demo("stumpy", "scenes/demos/stumpy.txt", 71);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    EXPECT_GT(won, 60 * 60) << "a climb of a minute and more";

    const auto& ball = (*r.object("ball"))["position"];
    EXPECT_GT(ball[1].get<double>(), r.position("floor_7_l").y) << "above the last floor";
    // 70 s at 6 per second is 420 units of running: inside a shaft 10 wide only by turning back.
    EXPECT_LT(std::fabs(ball[0].get<double>()), 4.6);
    EXPECT_EQ(std::fabs(r.field("ball", "stumpy_ball", "speed").get<double>()), 6.0);
    EXPECT_NEAR(ball[2].get<double>(), 0, 1e-4);

    const auto& cam = (*r.object("Main Camera"))["position"];
    EXPECT_NEAR(cam[1].get<double>(), ball[1].get<double>() + 1.09, 1e-3) << "fixed height above";
    EXPECT_NEAR(cam[0].get<double>(), 0, 1e-6);
    EXPECT_NEAR(cam[2].get<double>(), -17, 1e-6);

    const double speeds[] = {2, 3, 2.5, 2};
    for (int i = 1; i <= 4; ++i) {
        std::string e = "enemy_" + std::to_string(i);
        SCOPED_TRACE(e);
        ASSERT_NE(r.object(e), nullptr);
        EXPECT_LT(std::fabs((*r.object(e))["position"][0].get<double>()), 4.6)
            << "between the walls";
        EXPECT_EQ(std::fabs(r.field(e, "stumpy_enemy", "speed").get<double>()), speeds[i - 1]);
    }
}

TEST(StumpyPlaythrough, HeldForGoodTheBallStaysUnderTheRoof) {
    DemoRun r = run_script("stumpy", "1 touch_down 0 360 150\n", 50);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_GT(r.set_active_frame("Canvas/won"), 0);
    EXPECT_LT(r.position("ball").y, r.position("roof").y) << "never out of the shaft";
    EXPECT_GT(r.position("ball").y, r.position("finish").y - 1);
}
