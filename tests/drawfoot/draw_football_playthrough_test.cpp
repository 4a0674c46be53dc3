// SPDX-License-Identifier: MIT
// Playthrough of scene "draw_football": the demo draws one line from the ledge to the goal;
// the ball rolls down the dots through both coins into the goal mouth, which starts the goal
// sequence (time scale 0.7, the camera closing in on the ball) and shows the won panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(DrawFootballPlaythrough, TheDrawnLineRollsTheBallIntoTheGoal) {
    DemoRun r = run_demo("draw_football", "scenes/demos/draw_football.txt", 12);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int hint_gone = r.set_active_frame("Canvas/hint", false);
    int won = r.set_active_frame("Canvas/won");
    EXPECT_EQ(hint_gone, 60) << "the hint goes on the first press";
    ASSERT_GT(won, hint_gone);

    int dots = 0;
    for (const auto& o : r.dump["objects"]) dots += o["name"] == "dot";
    EXPECT_EQ(dots, 62) << "one dot for each frame from the press to the release";

    const auto& statics = r.dump["statics"];
    EXPECT_EQ(statics["draw_camm"]["b"], true) << "the goal sequence runs";
    EXPECT_EQ(statics["draw_camm"]["c"], false) << "a camera this high never tilts to follow";
    EXPECT_EQ(statics["coin_text"]["scorevalue"], 2040) << "both coins, 10 each";
    EXPECT_EQ(r.object("coin_1"), nullptr);
    EXPECT_EQ(r.object("coin_2"), nullptr);
    EXPECT_NEAR(r.dump["time_scale"].get<double>(), 0.7, 1e-6);
    EXPECT_NEAR(r.dump["fixed_step"].get<double>(), 0.014, 1e-6);

    engine::Vec3 ball = r.position("ball");
    engine::Vec3 cam = r.position("Main Camera");
    EXPECT_GT(ball.x, 1.5f) << "in the goal";
    EXPECT_NEAR(ball.y, 3.18, 0.05) << "on the goal's floor";
    EXPECT_LT(engine::distance(cam, {ball.x, ball.y, ball.z - 1}), 1e-3f)
        << "the camera closed in to z_off in front of the ball";
    EXPECT_EQ(r.field("footballer", "real_player", "move"), 0.0) << "he stands";

    // The ball crossed the drop: the field trigger started the backdrop camera's drift in
    // towards the crowd, 0.02 a frame, not yet at its stop.
    EXPECT_EQ(statics["move_field"]["x"], true);
    const float drift = r.position("backdrop_camera").z;
    EXPECT_GT(drift, -6 + 3.0f);
    EXPECT_LE(drift, 2.55f);
}

TEST(DrawFootballPlaythrough, ABallThatDropsPastTheGoalIsLost) {
    DemoRun r = run_demo("draw_football", "scenes/demos/draw_football_lost.txt", 12);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/lost"), 0) << "not a fall for ever";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
}
