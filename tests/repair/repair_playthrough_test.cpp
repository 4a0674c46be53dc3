// SPDX-License-Identifier: MIT
// Playthrough of "15": the asphalt is drawn into the pothole, shovelled, pressed, rolled dry,
// and the white line is painted over its 27 markers, which brings up the level panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(RoadRepairPlaythrough, DemoRepairsThePotholeAndPaintsTheLine) {
    DemoRun r = run_demo("15", "scenes/demos/15.txt", 40);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the level panel after the last marker";

    const auto& statics = r.dump["statics"];
    EXPECT_GE(statics["filler_bar"]["greenz"].get<double>(), 100) << "the pothole was filled";
    EXPECT_GE(statics["roller_detect"]["aaaa"].get<int>(), 5) << "rolled dry";
    EXPECT_TRUE(statics["roller_detect"]["q"].get<bool>());
    EXPECT_TRUE(statics["cam_repair"]["d"].get<bool>()) << "the final view";
    EXPECT_FALSE(statics["cam_repair"]["c"].get<bool>());
    ASSERT_TRUE(r.object("painter"));
    EXPECT_FALSE((*r.object("painter"))["active"].get<bool>());
}
