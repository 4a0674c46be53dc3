// SPDX-License-Identifier: MIT
// Playthrough of "tower_defense": a wave walks the path, the towers kill some, the castle falls
// (its tower bursts), and the survivors reach the end of the path and celebrate.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(TowerDefensePlaythrough, TheWaveBreaksTheCastleAndSurvivorsCelebrate) {
    DemoRun r = run_demo("tower_defense", "scenes/demos/tower_defense.txt", 24);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/lost"), 0) << "a survivor reached the path's end";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
    EXPECT_FALSE(r.object("castle")) << "the castle fell";
    EXPECT_FALSE(r.object("castle_tower")) << "its tower burst";
    int survivors = 0, celebrating = 0;
    for (const auto& o : r.dump["objects"])
        for (const auto& c : o["components"])
            if (c["class"] == "Enemy") {
                ++survivors;
                if (c["fields"]["curWaypointIndex"].get<int>() == 3) ++celebrating;
            }
    EXPECT_LT(survivors, 6) << "the towers killed some of the six";
    EXPECT_GE(celebrating, 1);
    EXPECT_EQ(celebrating, survivors) << "every survivor is at the end of the path";
}
