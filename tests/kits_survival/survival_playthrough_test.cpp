// SPDX-License-Identifier: MIT
// Playthroughs of "survival": the demo walks the trail (axe, fire, first aid, meat, gem, the axe
// dragged out of the inventory, the raft, the crate) to the altar; the losing script stays in
// the fire pit until the flames kill.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(SurvivalPlaythrough, TheGemReachesTheAltar) {
    DemoRun r = run_demo("survival", "scenes/demos/survival.txt", 28);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/won"), 0);
    EXPECT_LT(r.set_active_frame("Canvas/lost"), 0);
    EXPECT_EQ(r.field("player", "PlayerController", "mCurrentItem"),
              "player/model/torso/right_arm/Hand/gem");
    int health = r.field("player", "PlayerController", "Health").get<int>();
    EXPECT_LT(health, 100) << "the fire hurt";
    EXPECT_GT(health, 70) << "the first-aid kit healed";
    EXPECT_GT(r.field("player", "PlayerController", "Food").get<int>(), 80) << "the meat was eaten";
    EXPECT_FALSE(r.object("food")) << "used up";
    EXPECT_FALSE(r.object("first_aid")) << "used up";
    EXPECT_TRUE(r.object("axe")) << "dropped into the world";
    EXPECT_EQ(r.field("axe", "Axe", "Slot"), -1);
    EXPECT_EQ(r.field("crate", "Crate", "mIsOpen"), true);
    EXPECT_GT(r.position("player").z, 27) << "across the stream";
    // The embers over the fire pit (2D bodies that fall faster than they rise) still hop.
    for (const char* ember : {"ember_0", "ember_1", "ember_2"}) {
        EXPECT_GT(r.position(ember).y, 0.15f) << ember;
        EXPECT_LT(r.position(ember).y, 1.85f) << ember;
        EXPECT_GT(std::abs(r.field(ember, "RigidBody2D", "velocity")[1].get<float>()), 0.5f) << ember;
    }
}

TEST(SurvivalPlaythrough, StayingInTheFireKills) {
    DemoRun r = run_demo("survival", "scenes/demos/survival_lost.txt", 9);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/lost"), 0);
    EXPECT_LT(r.set_active_frame("Canvas/won"), 0);
    EXPECT_EQ(r.field("player", "PlayerController", "Health"), 0);
    EXPECT_EQ(r.field("fire_pit", "DamageSource", "_isCausingDamage"), false) << "the zone stopped";
}

TEST(SurvivalPlaythrough, WalkingOnStopsAtTheCampsEdge) {
    DemoRun r = run_demo("survival", "scenes/demos/survival_edge.txt", 15);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    engine::Vec3 p = r.position("player");
    EXPECT_NEAR(p.y, 0.95f, 0.1f) << "still on the ground, not falling off the world";
    EXPECT_LT(std::abs(p.x), 15.f);
}
