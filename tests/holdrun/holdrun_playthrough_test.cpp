// SPDX-License-Identifier: MIT
// Playthrough of scene "hold_to_run": PLAY starts the watcher looking round, RUN is held in
// three stretches (the runner drops flat between them) and the sixth course trigger shows the
// last panel. The course has no losing state.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(HoldToRunPlaythrough, HoldingRunWithPausesReachesTheLastPanel) {
    DemoRun r = run_demo("hold_to_run", "scenes/demos/hold_to_run.txt", 17);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    const int play = r.set_active_frame("Canvas/play", false);
    const int halfway = r.set_active_frame("Canvas/halfway");
    const int sign_gone = r.set_active_frame("Canvas/warning", false);
    const int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(play, 0);
    EXPECT_LT(play, halfway);
    EXPECT_LT(halfway, sign_gone) << "the sign shrinks away after the third point";
    EXPECT_LT(sign_gone, won);

    EXPECT_EQ(r.field("runner", "inf_move", "x"), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.object("trig_" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(r.object("trig_5"), nullptr) << "the sixth trigger stays";
    EXPECT_TRUE(r.dump["statics"]["inf_enemy"]["b"].get<bool>());
    EXPECT_TRUE(r.dump["statics"]["inf_enemy"]["turn_back"].get<bool>());
    EXPECT_TRUE(r.dump["statics"]["warning_symbol"]["b"].get<bool>());
    // It stops where it enters the last trigger, just before the last point (z 30), 36 - z
    // short of the watcher.
    const float z = r.position("runner").z;
    EXPECT_GT(z, 29);
    EXPECT_NEAR(r.field("Canvas/progress", "inf_fill", "greenz").get<double>(), z / 36, 1e-4);
}
