// SPDX-License-Identifier: MIT
// Playthroughs of scene "chop" by touch: two timed chops break the board on the platform,
// then the second board the platform carries in, and the finish panels follow; the second
// script chops with the glove high and fails.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(ChopPlaythrough, TwoTimedChopsBreakBothBoardsThenTheFinishPanels) {
    DemoRun run = run_demo("chop", "scenes/demos/chop.txt", 10);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int broken = run.set_active_frame("platform/board_1_pieces");
    ASSERT_GT(broken, 0) << "the chopping hand met the board";
    EXPECT_EQ(run.set_active_frame("platform/board_1", false), broken);
    EXPECT_EQ(run.set_active_frame("boom"), broken);
    int next = run.set_active_frame("Canvas/next_board");
    EXPECT_GT(next, broken) << "the next board's control comes after the break";
    // The second board rode the platform to the fighter instead of falling off the bricks.
    int second = run.set_active_frame("platform/board_2_pieces");
    ASSERT_GT(second, next) << "the second chop swapped the second board";
    EXPECT_EQ(run.set_active_frame("platform/board_2", false), second);
    EXPECT_NEAR(run.position("platform").x, -1.6f, 1e-3f);
    EXPECT_GT(run.position("platform/board_2_pieces/half_0").y, 0.8f) << "on the bricks";
    int won = run.set_active_frame("Canvas/won");
    EXPECT_GT(won, second);
    EXPECT_EQ(run.set_active_frame("confetti"), won);
    EXPECT_EQ(run.set_active_frame("Canvas/lost_cry_face"), -1);
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    EXPECT_EQ(run.dump["gravity"], engine::Json::parse("[0.0, -8.0, 0.0]"))
        << "-40 at the first break, -8 from the platform's move";
}

TEST(ChopPlaythrough, AChopWithTheGloveHighFailsToTheLostPanel) {
    DemoRun run = run_demo("chop", "scenes/demos/chop_fail.txt", 4);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int failed = run.set_active_frame("Canvas/lost_cry_face");
    ASSERT_GT(failed, 0);
    EXPECT_EQ(run.set_active_frame("hand_ball"), failed);
    EXPECT_GT(run.set_active_frame("Canvas/lost"), failed) << "a way on after the crying face";
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    EXPECT_EQ(run.set_active_frame("platform/board_1_pieces"), -1) << "a miss breaks nothing";
    EXPECT_TRUE(run.dump["statics"]["chop_player"]["d"].get<bool>());
    const engine::Json* hand = run.object("fighter/torso/right_arm/hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ((*hand)["components"][1]["class"], "BoxCollider");
    EXPECT_FALSE((*hand)["components"][1]["enabled"].get<bool>()) << "the hand's collider off";
}
