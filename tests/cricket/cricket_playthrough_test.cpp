// SPDX-License-Identifier: MIT
// Playthrough of scene "cricket": the opening glide, a right swipe, the delivery, the swing in
// slow motion and the stroke, the camera switch and follow, and the finish panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(CricketPlaythrough, ADeliveryAndAStrokeReachThePanel) {
    DemoRun run = run_demo("cricket", "scenes/demos/cricket.txt", 10);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    int hint = run.set_active_frame("Canvas/swipe_text");
    ASSERT_GT(hint, 0) << "the camera arrived";
    std::vector<std::pair<int, double>> scales;
    int swiped = -1;
    for (const auto& e : run.events) {
        if (e["type"] == "time_scale") scales.emplace_back(e["frame"], e["value"]);
        if (e["type"] == "log" && e["message"] == "right swipe") swiped = e["frame"];
    }
    EXPECT_GT(swiped, hint);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(scales[0].second, 0.4, 1e-6);
    EXPECT_EQ(scales[1].second, 1);
    int switched = run.set_active_frame("cam2");
    EXPECT_GT(switched, scales[1].first) << "after the stroke";
    EXPECT_EQ(run.set_active_frame("cam1", false), switched);
    EXPECT_EQ(run.set_active_frame("ball/fire"), switched);
    EXPECT_GT(run.set_active_frame("Canvas/won"), switched);
    EXPECT_TRUE(run.dump["statics"]["cricket_hit_follow"]["b"].get<bool>());
    EXPECT_TRUE(run.field("ball", "cricket_ball", "e").get<bool>());
    EXPECT_GT(run.position("ball").z, 40) << "struck far into the outfield";
    EXPECT_EQ(run.dump["gravity"], engine::Json::parse("[0.0, -20.0, 0.0]"));
}
