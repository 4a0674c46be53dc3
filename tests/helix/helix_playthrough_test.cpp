// SPDX-License-Identifier: MIT
// Playthroughs of "helix": the blocks come down one by one and freeze where they first touch;
// spun by touch so that a gap lies under each, all eight drop through into the well and the
// round is won. Left alone, the first block freezes on a step and the round is lost; so it is
// when a spin is held all along (the steps sweep under the blocks). AGAIN starts it over.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

namespace {

float angle_round(engine::Vec3 p) { return std::atan2(p.z, p.x) * 180 / 3.14159265f; }

float turned(const DemoRun& run) {
    float r = (*run.object("helix"))["rotation"][1].get<float>();
    return r > 180 ? r - 360 : r;
}

} // namespace

TEST(HelixPlaythrough, SpinningAGapUnderEveryBlockDropsAllEightThrough) {
    DemoRun run = run_demo("helix", "scenes/demos/helix.txt", 34);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_GT(run.set_active_frame("Canvas/won"), 60 * 28) << "the eighth block through";
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    for (int i = 1; i <= 8; ++i) {
        std::string path = "helix/block_" + std::to_string(i);
        ASSERT_NE(run.object(path), nullptr);
        EXPECT_LT(run.position(path).y, -5) << path << " down the well";
        EXPECT_EQ(run.field(path, "RigidBody", "kinematic"), true) << path;
    }
    // Right 80 and 70, left 80 and 40, right 80, left 50 and 50, at 100 degrees a second.
    EXPECT_NEAR(turned(run), 10, 8);
    // The last block fell at 260 degrees round the pole, free of the tower's turns.
    EXPECT_NEAR(angle_round(run.position("helix/block_8")) + 360, 260, 4);
    EXPECT_NEAR((*run.object("flyer"))["position"][0].get<float>(), -8 + 1.1f * 34, 0.1f);
}

TEST(HelixPlaythrough, LeftAloneOrSpunAllAlongABlockFreezesOnAStepAndTheRoundIsLost) {
    DemoRun still = run_demo("helix", "scenes/demos/helix_missed.txt", 5);
    ASSERT_EQ(still.result.status, 0) << still.result.err;
    EXPECT_TRUE(still.errors().empty()) << still.errors().front();
    int lost = still.set_active_frame("Canvas/lost");
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 60 * 3);
    EXPECT_EQ(still.set_active_frame("Canvas/won"), -1);
    int loads = 0;
    for (const auto& e : still.events) loads += e["type"] == "scene_loaded";
    EXPECT_EQ(loads, 2) << "AGAIN started the round over";
    EXPECT_GT(still.position("helix/block_1").y, 6) << "the new round's first block still falls";

    DemoRun spun = testing_support::run_script(
        "helix", "0.2 touch_down 1 560 130\n30 touch_up 1 560 130\n", 30);
    ASSERT_EQ(spun.result.status, 0) << spun.result.err;
    EXPECT_GT(spun.set_active_frame("Canvas/lost"), 0);
    EXPECT_EQ(spun.set_active_frame("Canvas/won"), -1);
}
