// SPDX-License-Identifier: MIT
// Playthrough of scene "4": the demo holds the forward control and taps JUMP before each pool;
// the runner reaches the finish block ahead of the yellow rival and the won panel opens.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(JumpRacePlaythrough, ForwardAndJumpsReachTheFinishAheadOfTheRival) {
    DemoRun run = run_demo("4", "scenes/demos/4.txt", 14);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the runner entered the finish block";
    EXPECT_LT(won, 12 * 60);

    const float finish_z = run.position("finish").z;
    EXPECT_GT(run.position("runner").z, finish_z);
    EXPECT_GT(run.position("runner").y, 0.3f) << "on the lane, not in a pool";
    EXPECT_LT(run.position("rival").z, finish_z - 3) << "the rival is still well behind";
    EXPECT_GT(run.position("rival").z, 10) << "but it did run, hopping all the way";
    // Coins on the way vanished with their effects.
    EXPECT_FALSE((*run.object("coin_1"))["active"].get<bool>());
    EXPECT_GE(run.set_active_frame("coin_3", false), 0);
}
