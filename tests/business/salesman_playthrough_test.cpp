// SPDX-License-Identifier: MIT
// Playthrough of "salesman": KNOCK brings the hand, which knocks, swings back, knocks again and
// drops to his side as the door opens; his talking clip starts the head rocking; DEAL swaps his
// suit and shows the cash, the SOLD sign and the won panel. DEAL shows only once the door is
// open, so an early tap deals nothing.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(SalesmanPlaythrough, TwoKnocksOpenTheDoorAndTheDealIsDone) {
    DemoRun run = run_demo("salesman", "scenes/demos/salesman.txt", 7);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int hand = run.set_active_frame("hand");
    int knock1 = run.set_active_frame("Canvas/knock1");
    int knock2 = run.set_active_frame("Canvas/knock2");
    int door = run.set_active_frame("door", false);
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(hand, 0);
    EXPECT_GT(knock1, hand);
    EXPECT_GT(knock2, knock1);
    EXPECT_GT(door, knock2);
    EXPECT_GT(won, door);
    EXPECT_EQ(run.set_active_frame("salesman/body1", false), won);
    EXPECT_EQ(run.set_active_frame("salesman/body2"), won);
    EXPECT_EQ(run.set_active_frame("salesman/cash"), won);
    EXPECT_EQ(run.set_active_frame("Canvas/sold"), won);
    EXPECT_EQ(run.position("hand"), run.position("points/rest"));
    EXPECT_EQ(run.field("hand", "salesman_hand", "x"), 2);
    EXPECT_EQ(run.field("salesman/head", "salesman_head", "b"), true)
        << "the talking clip's event called move_head";
}

TEST(SalesmanPlaythrough, DealCountsOnlyOnceTheDoorIsOpen) {
    DemoRun run = run_demo("salesman", "scenes/demos/salesman_early_deal.txt", 6);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int hand = run.set_active_frame("hand");
    EXPECT_EQ(run.set_active_frame("Canvas/knock", false), hand) << "KNOCK goes with the hand";
    int door = run.set_active_frame("door", false);
    ASSERT_GT(door, hand);
    EXPECT_EQ(run.set_active_frame("Canvas/deal"), door) << "DEAL comes with the open door";
    int won = run.set_active_frame("Canvas/won");
    EXPECT_GT(won, door) << "the taps before it did nothing";
    EXPECT_GE(won, 4.5 * 60);
}
