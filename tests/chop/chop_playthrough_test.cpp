// SPDX-License-Identifier: MIT
// Playthroughs of scene "chop": the fighter's swing breaks the board and FINISH shows the
// finish panels; the second script fails the chop.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

// Runs two scripted demos of the chop scene and compares the frames on which objects were shown or
// hidden, then reads the final state from the dump. Equal frames mean that the changes belong to
// one event, and -1 means that the change never happened.
TEST(ChopPlaythrough, TheSwingBreaksTheBoardThenTheFinishPanels) {
    DemoRun run = run_demo("chop", "scenes/demos/chop.txt", 5);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int broken = run.set_active_frame("board_1_pieces");
    ASSERT_GT(broken, 0) << "the chopping hand met the board";
    EXPECT_EQ(run.set_active_frame("board_1", false), broken);
    EXPECT_EQ(run.set_active_frame("boom"), broken);
    int won = run.set_active_frame("Canvas/won");
    EXPECT_GT(won, broken);
    EXPECT_EQ(run.set_active_frame("confetti"), won);
    // The dump holds the gravity at the end of the run, so the stronger pull set by the breaking
    // board has to last through the finish.
    EXPECT_EQ(run.dump["gravity"], engine::Json::parse("[0.0, -40.0, 0.0]"));
    EXPECT_TRUE(run.dump["statics"]["kick_hand"]["b"].get<bool>()) << "the glove froze";
    EXPECT_EQ(run.set_active_frame("Canvas/lost_cry_face"), -1);
}

TEST(ChopPlaythrough, FailingShowsTheCryingFace) {
    DemoRun run = run_demo("chop", "scenes/demos/chop_fail.txt", 4);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost_cry_face");
    ASSERT_GT(lost, 0);
    EXPECT_EQ(run.set_active_frame("hand_ball"), lost);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    // The pieces never appear, so the failed swing did not break the board.
    EXPECT_EQ(run.set_active_frame("board_1_pieces"), -1);
    EXPECT_TRUE(run.dump["statics"]["chop_player"]["d"].get<bool>());
    const engine::Json* glove = run.object("glove");
    ASSERT_NE(glove, nullptr);
    // The component is picked by position, so its class is confirmed before its enabled state is
    // read.
    EXPECT_EQ((*glove)["components"][0]["class"], "BoxCollider");
    EXPECT_FALSE((*glove)["components"][0]["enabled"].get<bool>()) << "the glove's collider off";
}
