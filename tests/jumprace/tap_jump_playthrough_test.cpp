// SPDX-License-Identifier: MIT
// Playthroughs of scene "5": a steady tap rhythm hops the ball over every kind of platform to
// the finish line; a burst of taps throws it into the sea, and the retry panel's button
// reloads the level.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(TapJumpPlaythrough, TapRhythmReachesTheFinishLine) {
    DemoRun run = run_demo("5", "scenes/demos/5.txt", 12);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the ball touched the finish line";
    EXPECT_EQ(run.set_active_frame("confetti"), won);
    EXPECT_EQ(run.set_active_frame("Canvas/hint", false), won);
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1) << "never fell";
    engine::Vec3 ball = run.position("ball");
    EXPECT_GT(ball.z, run.position("finish").z - 1.2f);
    EXPECT_GT(ball.y, 0) << "still on the finish pad at the end";
    EXPECT_EQ(run.dump["gravity"], engine::Json::parse("[0.0, -25.0, 0.0]"));
}

TEST(TapJumpPlaythrough, BurstOfTapsFallsIntoTheSeaAndRetryReloads) {
    DemoRun run = run_demo("5", "scenes/demos/5_fall.txt", 7);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost");
    ASSERT_GT(lost, 0) << "the ball fell below the course";
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    int loads = 0;
    for (const auto& e : run.events) loads += e["type"] == "scene_loaded" && e["name"] == "5";
    EXPECT_EQ(loads, 2) << "AGAIN reloaded the level";
    EXPECT_FALSE((*run.object("Canvas/lost"))["active"].get<bool>()) << "fresh level, panel hidden";
}
