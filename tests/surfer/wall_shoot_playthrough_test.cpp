// SPDX-License-Identifier: MIT
// Playthrough of "wall_shoot": the stack grows, the blaster fires through the pillars in the
// board's way, hurdles take crates, and past the end line the stack is kicked.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(WallShootPlaythrough, DemoShootsThroughThePillarsAndKicksTheStack) {
    DemoRun r = run_demo("wall_shoot", "scenes/demos/wall_shoot.txt", 22);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int kicked = r.set_active_frame("kick_effect");
    ASSERT_GT(kicked, 0);
    EXPECT_EQ(r.set_active_frame("Canvas/won"), kicked);

    const auto& statics = r.dump["statics"];
    EXPECT_GE(statics["ceiling_position"]["aaaa"].get<int>(), 2);
    EXPECT_FALSE(statics["stack_shooter_bullets"]["b"].get<bool>()) << "still firing at the end";
    EXPECT_GT(r.position("surfer").z, 105.5f) << "the pillars in its way were shot";
    for (int i : {1, 2, 4, 6, 7})
        EXPECT_EQ(r.object("pillar_" + std::to_string(i)), nullptr) << "pillar " << i;
    for (int i : {3, 5, 8})
        EXPECT_NE(r.object("pillar_" + std::to_string(i)), nullptr) << "out of the line of fire";
    EXPECT_EQ(r.object("crate_1"), nullptr) << "taken by the first hurdle";
    EXPECT_EQ(r.object("surfer/crate_1"), nullptr);
}
