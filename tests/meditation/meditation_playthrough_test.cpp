// SPDX-License-Identifier: MIT
// Playthrough of "meditation": held by one finger, then another, the figure walks all seven
// waypoints, gathering every orb, and the shrine at the end shows the final panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(MeditationPlaythrough, TheWalkGathersTheOrbsAndEndsAtTheShrine) {
    DemoRun run = run_demo("meditation", "scenes/demos/meditation.txt", 16);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, 7 * 60) << "reached only after the rest and the second hold";
    EXPECT_EQ(run.field("walker", "meditation_player", "x"), 6);
    const engine::Vec3 end = run.position("path/point_7"), at = run.position("walker");
    EXPECT_NEAR(at.x, end.x, 1e-3f);
    EXPECT_NEAR(at.z, end.z, 1e-3f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(run.object("orb_" + std::to_string(i)), nullptr) << "orb " << i << " gathered";
    // The spirits still glide between the hedges.
    for (int i = 1; i <= 3; ++i) {
        const float x = run.position("spirit_" + std::to_string(i)).x;
        EXPECT_LT(std::abs(x), 4.2f);
    }
}
