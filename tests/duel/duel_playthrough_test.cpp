// SPDX-License-Identifier: MIT
// Playthrough of scene "9": holding WALK takes the swordsman through the door to both
// opponents, whose hits his swung sword really lands, past the fifth duel point to the
// camera's final view and the two flags, to the end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(SwordDuelPlaythrough, HoldingWalkBeatsBothOpponentsAndReachesTheEndScreen) {
    DemoRun r = run_demo("9", "scenes/demos/9.txt", 32);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    const int first = r.set_active_frame("opponent_1", false);
    const int second = r.set_active_frame("opponent_2", false);
    const int awesome = r.set_active_frame("Canvas/awesome");
    const int red = r.set_active_frame("red_flag_group");
    const int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(first, 0) << "the first opponent was beaten";
    EXPECT_LT(first, second);
    EXPECT_LT(second, awesome);
    EXPECT_LT(awesome, red);
    EXPECT_LT(red, won);
    // 11 and then 10 real hits: each swing takes half a second or more.
    EXPECT_GT(first, 11 * 30);
    EXPECT_GT(second - first, 10 * 30);

    EXPECT_EQ(r.field("swordsman/right_arm/sword", "sword_player_hit", "gg"), 2);
    EXPECT_EQ(r.field("counter_1", "TextLabel", "text"), "0");
    EXPECT_EQ(r.field("counter_2", "TextLabel", "text"), "0");
    EXPECT_EQ(r.field("swordsman", "move_duel_click", "x"), 5);
    EXPECT_EQ(r.field("swordsman", "move_duel_click", "y"), 2);
    EXPECT_TRUE(r.dump["statics"]["rotate_duel_door_hinge"]["b"].get<bool>())
        << "the door swung open against its stop";
    ASSERT_NE(r.object("head"), nullptr) << "the second opponent's head came off";
    EXPECT_LT(r.position("head").y, 0.5f);
    EXPECT_NEAR(r.position("red_flag_group/red_flag").y, 3.6f, 1e-4f);
}

TEST(SwordDuelPlaythrough, BlockingAsTheFirstFallsStillLeadsToTheSecond) {
    DemoRun r = run_demo("9", "scenes/demos/9_block.txt", 45);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    const int first = r.set_active_frame("opponent_1", false);
    const int second = r.set_active_frame("opponent_2", false);
    const int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(first, 0);
    EXPECT_GT(second, 16 * 60) << "beaten after the block ended";
    EXPECT_GT(won, second) << "the end screen only after both";
    EXPECT_EQ(r.field("swordsman/right_arm/sword", "sword_player_hit", "gg"), 2);
}

TEST(SwordDuelPlaythrough, WalkingOnSpaceLeavesThePowerBarFull) {
    DemoRun r = run_demo("9", "scenes/demos/9_keys.txt", 40);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_GT(r.set_active_frame("Canvas/won_panel"), 0) << "Space walks as WALK does";
    EXPECT_EQ(r.set_active_frame("Canvas/per"), -1) << "no POWER UP!";
    EXPECT_EQ(r.dump["statics"]["balck_sword"]["greenz"].get<double>(), 100);
}

// The squire in the yard (the survival kit's swordsman controller) swings at a tap on the
// world: his sword arm is turned well away from where it rests without one.
TEST(SwordDuelPlaythrough, ATapOnTheYardSwingsTheSquiresSword) {
    const std::string tap = "0.3 touch_down 1 420 700\n0.4 touch_up 1 420 700\n";
    DemoRun idle = run_script("9", "", 0.7), tapped = run_script("9", tap, 0.7);
    ASSERT_EQ(idle.result.status, 0) << idle.result.err;
    ASSERT_EQ(tapped.result.status, 0) << tapped.result.err;
    EXPECT_TRUE(tapped.errors().empty()) << tapped.errors().front();
    const engine::Json* rest = idle.object("squire/model/right_arm");
    const engine::Json* swing = tapped.object("squire/model/right_arm");
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(swing, nullptr);
    float turned = 0;
    for (int i = 0; i < 3; ++i) {
        const float d = std::fmod(
            std::abs((*swing)["rotation"][i].get<float>() - (*rest)["rotation"][i].get<float>()),
            360.0f);
        turned = std::max(turned, std::min(d, 360 - d));
    }
    EXPECT_GT(turned, 20) << "the slash is under way";
}
