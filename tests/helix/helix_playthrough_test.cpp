// SPDX-License-Identifier: MIT
// Playthroughs of "helix": the blocks come down one by one and freeze where they first touch;
// spun by touch so that a step lies under each, all eight are caught and the round is won,
// and a caught block turns with the tower. Left alone, the first block drops through the
// front slot to the ground and the round is lost; AGAIN starts it over.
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

TEST(HelixPlaythrough, SpinningAStepUnderEveryBlockCatchesAllEight) {
    DemoRun run = run_demo("helix", "scenes/demos/helix.txt", 22);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_GT(run.set_active_frame("Canvas/won"), 60 * 15) << "the eighth block caught";
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    for (int i = 1; i <= 8; ++i) {
        std::string path = "helix/block_" + std::to_string(i);
        ASSERT_NE(run.object(path), nullptr);
        EXPECT_GT(run.position(path).y, 0.6f) << path << " on the tower";
        EXPECT_EQ(run.field(path, "RigidBody", "kinematic"), true) << path;
    }
    // Right 40 degrees (about), left 20, right 60, left 20 at 100 degrees a second.
    EXPECT_NEAR(turned(run), 60, 8);
    // The first block froze at 270 degrees round the pole while the tower stood at 40: it has
    // turned with the tower since (a positive turn takes +x towards -z).
    EXPECT_NEAR(angle_round(run.position("helix/block_1")) + 360, 270 - (turned(run) - 40), 6);
    EXPECT_NEAR((*run.object("flyer"))["position"][0].get<float>(), -8 + 1.1f * 22, 0.1f);
}

TEST(HelixPlaythrough, LeftAloneTheFirstBlockDropsThroughTheSlotAndTheRoundIsLost) {
    DemoRun run = run_demo("helix", "scenes/demos/helix_missed.txt", 7);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost");
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 60 * 6);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
    int loads = 0;
    for (const auto& e : run.events) loads += e["type"] == "scene_loaded";
    EXPECT_EQ(loads, 2) << "AGAIN started the round over";
    EXPECT_GT(run.position("helix/block_1").y, 5) << "the new round's first block still falls";
}
