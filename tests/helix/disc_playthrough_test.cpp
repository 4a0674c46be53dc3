// SPDX-License-Identifier: MIT
// Playthroughs of scene "6": the demo collects all 28 discs (keys and an on-screen control);
// the fall script rolls off the edge, loses, and restarts with the count back at 0.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(DiscPlaythrough, TheDemoCollectsAll28Discs) {
    DemoRun run = run_demo("6", "scenes/demos/6.txt", 20);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_GT(run.set_active_frame("Canvas/won"), 0);
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    EXPECT_EQ(run.dump["statics"]["disc_count_script"]["a"], 28);
    int discs = 0, gold_on_carrier = 0;
    for (auto& o : run.dump["objects"]) {
        std::string path = o["path"];
        discs += path.rfind("disc_", 0) == 0;
        gold_on_carrier += path.rfind("player/carrier/gold_", 0) == 0;
    }
    EXPECT_EQ(discs, 0) << "every counted disc removed";
    EXPECT_EQ(gold_on_carrier, 3) << "the sticking discs ride on the player";
}

TEST(DiscPlaythrough, AFallLosesAndTheRestartClearsTheCount) {
    DemoRun run = run_demo("6", "scenes/demos/6_fall.txt", 12.5);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost");
    EXPECT_GT(lost, 0);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    int lost_count = -1, loads = 0;
    for (auto& e : run.events) {
        loads += e["type"] == "scene_loaded";
        // The count is logged every frame: when the ball fell it held two discs.
        if (e["type"] == "log" && e["frame"] == lost)
            lost_count = std::stoi(e["message"].get<std::string>());
    }
    EXPECT_EQ(lost_count, 2);
    EXPECT_EQ(loads, 2) << "AGAIN reloaded the scene";
    EXPECT_EQ(run.dump["statics"]["disc_count_script"]["a"], 0);
    EXPECT_EQ(run.dump["scene"], "6");
}
