// SPDX-License-Identifier: MIT
// Playthrough of scene "7": the demo steers the defender through a neutral and the chasers,
// steps aside near the goal, kicks in the slow motion and scores; the VIEW control then flies
// the camera to its point and the footballer turns round.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(FootballPlaythrough, SteeringAndTheKickScoreAGoal) {
    DemoRun run = run_demo("7", "scenes/demos/7.txt", 18);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the ball touched the goal";
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    int kick = run.set_active_frame("Canvas/kick");
    EXPECT_GT(kick, 60 * 8) << "KICK shows only once the footballer stops at the goal";
    EXPECT_LT(kick, won);
    EXPECT_EQ(run.set_active_frame("splash"), won);
    // Slow motion at the goal, the kick's fixed step, normal speed back with the goal.
    std::vector<std::pair<std::string, double>> timing;
    for (const auto& e : run.events)
        if (e["type"] == "time_scale" || e["type"] == "fixed_step")
            timing.emplace_back(e["type"], e["value"].get<double>());
    ASSERT_GE(timing.size(), 3u);
    auto slow =
        std::find(timing.begin(), timing.end(), std::pair<std::string, double>{"time_scale", 0.2f});
    ASSERT_NE(slow, timing.end()) << "slow motion near the goal";
    ASSERT_LT(slow + 2, timing.end());
    EXPECT_EQ(slow[1].first, "fixed_step");
    EXPECT_NEAR(slow[1].second, 0.004, 1e-6) << "set by the kick";
    EXPECT_EQ(slow[2], (std::pair<std::string, double>{"time_scale", 1}));
    EXPECT_NEAR(run.dump["fixed_step"].get<double>(), 0.004, 1e-6) << "the goal leaves it";

    const auto& statics = run.dump["statics"];
    EXPECT_TRUE(statics["foot_soccer"]["aaaa"].get<bool>()) << "kicked";
    EXPECT_TRUE(statics["foot_cam"]["b"].get<bool>()) << "VIEW started the fly-to shot";
    EXPECT_TRUE(statics["foot_footballer"]["yoyo"].get<bool>()) << "and the camera arrived";
    EXPECT_NEAR((*run.object("footballer"))["rotation"][1].get<float>(), 180, 0.01f);
    engine::Vec3 cam = run.position("Main Camera"), point = run.position("cam_point");
    EXPECT_NEAR(engine::distance(cam, point), 0, 1e-4f);

    // Steering recruited the first neutral (a chaser then took it out) and knocked chasers
    // away.
    EXPECT_NE(run.set_active_frame("arch_text"), -1) << "the defender ran through the arch";
    bool recruited = run.object("neutral_1") == nullptr;
    int knocked = 0;
    for (const auto& o : run.dump["objects"]) {
        if (o["path"] == "defender/neutral_1") recruited = true;
        if (o["name"].get<std::string>().rfind("enemy_", 0) == 0)
            knocked += o["components"][3]["fields"]["aaaa"].get<bool>();
    }
    EXPECT_TRUE(recruited);
    EXPECT_GE(knocked, 2);
}

TEST(FootballPlaythrough, AMissedShotEndsTheRound) {
    DemoRun run = run_demo("7", "scenes/demos/7_miss.txt", 12);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_TRUE(run.dump["statics"]["foot_soccer"]["aaaa"].get<bool>())
        << "kicked long before the goal";
    EXPECT_GT(run.set_active_frame("Canvas/lost"), 0) << "not an endless run";
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
}
