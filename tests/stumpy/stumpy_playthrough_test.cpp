// SPDX-License-Identifier: MIT
// Playthrough of scene "stumpy": a minute of held and released lifts climbs the shaft while the
// ball and the enemies keep turning back between the walls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(StumpyPlaythrough, AMinuteOfPlayClimbsTheShaft) {
    DemoRun r = run_demo("stumpy", "scenes/demos/stumpy.txt", 60);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GE(r.dump["frame"].get<int>(), 59 * 60);

    const auto& ball = (*r.object("ball"))["position"];
    EXPECT_GT(ball[1].get<double>(), 40) << "lifted up five floors";
    // 60 s at 6 per second is 360 units of running: inside a shaft 10 wide only by turning back.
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
