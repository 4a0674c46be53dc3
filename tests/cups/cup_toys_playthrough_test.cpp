// SPDX-License-Identifier: MIT
// Playthroughs of the three small cup scenes: each demo does its scene's one thing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

// Replays each scene's recorded demo from start to end and judges the outcome from what the run
// leaves behind: its events for things that happened on the way, its dump for where objects ended
// up. The checks here don't stop a test, so its own checks still run after a failed replay and add
// detail.
DemoRun play(const std::string& scene) {
    DemoRun run = run_demo(scene, "scenes/demos/" + scene + ".txt", 20);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    return run;
}

} // namespace

TEST(CupToysPlaythrough, CannonAimsFiresAndKnocksTheStack) {
    DemoRun run = play("cup_cannon");
    ASSERT_NE(run.object("cannon/barrel"), nullptr);
    // The first rotation component is the pitch in degrees, where 342 is the same turn as -18. The
    // barrel counts as aimed once it is more than one degree away from that.
    float pitch = (*run.object("cannon/barrel"))["rotation"][0];
    EXPECT_GT(std::fabs(pitch - 342), 1) << "aimed";
    EXPECT_GT(run.position("cup").z, 8) << "fired down the range";
    EXPECT_LT(run.position("target_6").y, 2.5) << "the top of the stack was knocked down";
    EXPECT_EQ(run.object("smoke"), nullptr) << "the puffs are gone after 1 s";
}

TEST(CupToysPlaythrough, FallingCupIsLetGoWhenTheCupBottomArrives) {
    DemoRun run = play("falling_cup");
    // The event list is searched as a whole, since showing the object is what matters and not the
    // moment at which it happened.
    bool hit = false;
    for (auto& e : run.events)
        hit = hit || (e["type"] == "set_active" && e["object"] == "hit" && e["value"] == true);
    EXPECT_TRUE(hit);
    EXPECT_NE(run.object("hand"), nullptr) << "detached from the arm";
    EXPECT_EQ(run.object("arm/hand"), nullptr);
    engine::Vec3 cup = run.position("held_cup");
    EXPECT_NEAR(cup.y, 0.5, 0.05) << "fell onto the table";
    EXPECT_NEAR(cup.x, 0, 0.2);
    EXPECT_EQ(run.dump["gravity"], (engine::Json{0.0, -30.0, -0.5}));
}

TEST(CupToysPlaythrough, DragPutsTheCupOnTheSpot) {
    DemoRun run = play("cup_drag");
    engine::Vec3 cup = run.position("cup"), spot = run.position("spot");
    EXPECT_NEAR(cup.x, spot.x, 0.1);
    // The cup rests above the spot, so the expected height is the spot's own plus 0.51. The
    // tolerance of 0.1 allows for a pointer-driven drop.
    EXPECT_NEAR(cup.y, spot.y + 0.51, 0.1);
    EXPECT_EQ(cup.z, 0) << "in the plane facing the camera";
}
