// SPDX-License-Identifier: MIT
// Playthrough of the "helix" showcase: the blocks fall and freeze on the tower, the on-screen
// control and the arrow keys spin it, and the flyer slides along its forward axis.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(HelixPlaythrough, BlocksFreezeOnTheSpunTowerAndTheFlyerCrosses) {
    DemoRun run = run_demo("helix", "scenes/demos/helix.txt", 10);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int blocks = 0;
    for (auto& o : run.dump["objects"]) {
        std::string path = o["path"];
        if (path == "helix") {
            // Right for 2 s, left for 2.5 s, right for 1 s at 100 degrees a second.
            float turned = o["rotation"][1];
            if (turned > 180) turned -= 360;
            EXPECT_NEAR(turned, 50, 15);
        }
        if (path == "flyer") {
            EXPECT_NEAR(o["position"][0].get<float>(), -8 + 1.1f * 10, 0.1f);
        }
        if (path.rfind("block_", 0) == 0 && path.find('/') == std::string::npos) {
            ++blocks;
            EXPECT_GT(o["position"][1].get<float>(), 1.0f) << path << " stopped on the tower";
            for (auto& c : o["components"]) {
                if (c["class"] == "RigidBody") {
                    EXPECT_EQ(c["fields"]["kinematic"], true) << path;
                }
            }
        }
    }
    EXPECT_EQ(blocks, 8);
}
