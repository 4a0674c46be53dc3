// SPDX-License-Identifier: MIT
// Playthrough of scene "cricket" by touch: the opening glide, a right swipe, BOWL, the swing in
// slow motion and the stroke, the camera switch and follow, and the finish panel after the
// flight; left alone, the round neither bowls nor ends.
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
    // The panel comes two seconds after the follow camera took the ball, with no key pressed.
    EXPECT_GT(run.set_active_frame("Canvas/won"), switched + 120);
    // BOWL shows once the bowler bowls and goes with the ball.
    EXPECT_EQ(run.set_active_frame("Canvas/bowl"), hint);
    EXPECT_GT(run.set_active_frame("Canvas/bowl", false), hint);
    EXPECT_LT(run.set_active_frame("Canvas/bowl", false), scales[0].first);
    EXPECT_TRUE(run.dump["statics"]["cricket_hit_follow"]["b"].get<bool>());
    EXPECT_TRUE(run.field("ball", "cricket_ball", "e").get<bool>());
    EXPECT_GT(run.position("ball").z, 40) << "struck far into the outfield";
    EXPECT_EQ(run.dump["gravity"], engine::Json::parse("[0.0, -20.0, 0.0]"));
}

TEST(CricketPlaythrough, LeftAloneTheBallStaysInHandAndNoPanelComes) {
    DemoRun run = run_script("cricket", "", 12);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_GT(run.set_active_frame("Canvas/bowl"), 0);
    EXPECT_EQ(run.set_active_frame("Canvas/bowl", false), -1);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    EXPECT_FALSE(run.field("ball", "cricket_ball", "c").get<bool>()) << "never struck";
}
