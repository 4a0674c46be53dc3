// SPDX-License-Identifier: MIT
// Playthrough of scene "8": the demo walks the player in line with the bot's returns; the
// seventh return is the fire shot in slow motion, the bot is knocked out and normal speed
// returns; SPLASH shows the splash and the final panel follows the knock-out by itself. A player
// who stands still lets the ball past and meets the lost panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(TennisPlaythrough, TheSeventhReturnKnocksTheBotOut) {
    DemoRun run = run_demo("8", "scenes/demos/8.txt", 30);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    std::vector<std::pair<std::string, double>> timing;
    int slow_frame = -1;
    for (const auto& e : run.events)
        if (e["type"] == "time_scale" || e["type"] == "fixed_step") {
            timing.emplace_back(e["type"], e["value"].get<double>());
            if (slow_frame < 0) slow_frame = e["frame"].get<int>();
        }
    ASSERT_EQ(timing.size(), 3u) << "slow motion with its fixed step, then normal speed";
    EXPECT_NEAR(timing[0].second, 0.2, 1e-6);
    EXPECT_EQ(timing[1].first, "fixed_step");
    EXPECT_NEAR(timing[1].second, 0.004, 1e-6);
    EXPECT_EQ(timing[2], (std::pair<std::string, double>{"time_scale", 1}));
    EXPECT_EQ(run.set_active_frame("ball/fire"), slow_frame) << "the fire shot";

    int knocked = run.set_active_frame("explosion");
    ASSERT_GT(knocked, slow_frame) << "the fire ball reached the bot";
    EXPECT_EQ(run.set_active_frame("ball/fire", false), knocked);
    EXPECT_GT(run.set_active_frame("splash"), knocked);
    int won = run.set_active_frame("Canvas/won");
    EXPECT_EQ(won, knocked + 90) << "1.5 s after the knock-out, with no C key";
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);

    EXPECT_EQ(run.field("player", "tennis_player", "xx").get<int>(), 7);
    EXPECT_EQ(run.field("bot", "tennis_bot", "speed").get<float>(), 0);
    const auto& statics = run.dump["statics"];
    EXPECT_TRUE(statics["tennis_bot"]["yoyo"].get<bool>());
    EXPECT_TRUE(statics["tennis_cam"]["b"].get<bool>()) << "the end started the camera shot";
    EXPECT_NEAR(run.dump["fixed_step"].get<double>(), 0.004, 1e-6);
    // The player walked: the rally is not won standing still.
    EXPECT_NE(run.position("player").x, 0);
}

TEST(TennisPlaythrough, StandingStillLetsTheBallPastToTheLostPanel) {
    DemoRun run = run_demo("8", "scenes/demos/8_missed.txt", 12);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_GT(run.set_active_frame("Canvas/lost"), 0);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    EXPECT_EQ(run.set_active_frame("explosion"), -1);
}
