// SPDX-License-Identifier: MIT
// Playthrough of "jetpack": FLY held and let go hovers the ball; the speed pad boosts it past
// the coins at hundreds of units a second into the thin wall, which stops it dead; FLY lifts it
// over, it breaks the glass and crosses the finish line far ahead of the computer balls.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(JetpackPlaythrough, BoostCrashAndFinishAheadOfTheComputerBalls) {
    DemoRun run = run_demo("jetpack", "scenes/demos/jetpack.txt", 19);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    int boost = run.set_active_frame("ball/flare");
    int boost_over = run.set_active_frame("ball/flare", false);
    ASSERT_GT(boost, 0);
    EXPECT_EQ(run.set_active_frame("speed_pad", false), boost) << "the pad boosted the ball";
    // Every coin in the ball's path was taken during the boost, none passed through.
    int coins = 0;
    for (int i = 1; i <= 8; ++i) {
        int f = run.set_active_frame("coin_" + std::to_string(i), false);
        if (f < 0) continue;
        ++coins;
        EXPECT_GT(f, boost);
        EXPECT_LT(f, boost_over);
    }
    EXPECT_GE(coins, 4);
    EXPECT_LT(boost_over - boost, 30) << "the crash cut the boost short";

    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, boost_over);
    EXPECT_EQ(run.set_active_frame("finish", false), won);
    EXPECT_EQ(run.object("glass"), nullptr) << "the glass barrier broke";
    const float finish = run.position("finish").z;
    EXPECT_GT(run.position("ball").z, 300);
    EXPECT_LT(run.position("ai_red").z, finish - 100);
    EXPECT_LT(run.position("ai_green").z, finish - 100);
    EXPECT_GT(run.position("ai_red").z, 100) << "they raced too";
}
