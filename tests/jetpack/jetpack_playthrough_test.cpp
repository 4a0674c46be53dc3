// SPDX-License-Identifier: MIT
// Playthrough of "jetpack": FLY held and let go hovers the ball; the speed pad boosts it past
// the coins at hundreds of units a second into the thin wall, which stops it dead; FLY lifts it
// over, it breaks the glass and crosses the finish line far ahead of the computer balls: FIRST
// PLACE. Slower races give the place the computer balls' tapes mark; a ball left crashed loses.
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
    EXPECT_EQ(run.set_active_frame("Canvas/won/second"), -1) << "first place";
    EXPECT_EQ(run.set_active_frame("Canvas/won/third"), -1);
}

TEST(JetpackPlaythrough, TheFinishPanelShowsThePlaceTheComputerBallsLeft) {
    struct Case {
        const char* demo;
        bool second, third;
    };
    const Case cases[] = {{"jetpack_second", true, false}, {"jetpack_third", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo);
        DemoRun run = run_demo("jetpack", std::string("scenes/demos/") + c.demo + ".txt", 45);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        int won = run.set_active_frame("Canvas/won");
        ASSERT_GT(won, 0) << "the player crossed the line";
        EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
        int second = run.set_active_frame("Canvas/won/second");
        int third = run.set_active_frame("Canvas/won/third");
        EXPECT_EQ(second > 0 && second < won, c.second) << "green finished first";
        EXPECT_EQ(third > 0 && third < won, c.third) << "red finished first";
        // The player's finish took the computer balls' tapes away with the line.
        EXPECT_EQ((*run.object("finish/tape_l"))["active"], true) << "active itself";
        EXPECT_EQ((*run.object("finish"))["active"], false);
    }
}

TEST(JetpackPlaythrough, ABallOnTheRoadOrLeftCrashedAtTheWallIsOutOfTheRace) {
    struct Case {
        const char* demo;
        double seconds;
        bool crashed; ///< stopped dead at the wall, rather than down on the road
    };
    const Case cases[] = {{"jetpack_fall", 4, false}, {"jetpack_crash", 31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo);
        DemoRun run =
            run_demo("jetpack", std::string("scenes/demos/") + c.demo + ".txt", c.seconds);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_GT(run.set_active_frame("Canvas/lost"), 0);
        EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
        EXPECT_EQ(run.field("ball", "RigidBody", "kinematic"), c.crashed);
        if (!c.crashed) {
            EXPECT_LT(run.position("ball").y, 1) << "on the road";
        }
    }
}

TEST(JetpackPlaythrough, OverTheLineTheRoadNoLongerPutsTheBallOut) {
    // The first-place run played on: the ball sinks on to the road after the finish.
    DemoRun run = run_demo("jetpack", "scenes/demos/jetpack.txt", 24);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_GT(run.set_active_frame("Canvas/won"), 0);
    EXPECT_LT(run.position("ball").y, 1) << "down on the road";
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
}
