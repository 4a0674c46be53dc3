// SPDX-License-Identifier: MIT
// Playthroughs of the three small cup scenes, by touch: the cannon's aim decides where its cup
// goes, the falling cup is caught in the dragged cup bottom or missed, the dragged cup let go
// on its spot ends the round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

DemoRun play(const std::string& scene, const std::string& demo = "") {
    DemoRun run = run_demo(scene, "scenes/demos/" + (demo.empty() ? scene : demo) + ".txt", 20);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    return run;
}

} // namespace

TEST(CupToysPlaythrough, CannonAimsFiresAndKnocksTheStack) {
    DemoRun run = play("cup_cannon");
    ASSERT_NE(run.object("cannon/barrel"), nullptr);
    float pitch = (*run.object("cannon/barrel"))["rotation"][0];
    EXPECT_GT(std::fabs(pitch - 342), 1) << "aimed";
    EXPECT_GT(run.position("cannon/barrel/cup").z, 8) << "fired down the range";
    EXPECT_LT(run.position("target_6").y, 2.5) << "the top of the stack was knocked down";
    EXPECT_EQ(run.object("smoke"), nullptr) << "the puffs are gone after 1 s";
}

// The cup rides on the barrel: turned left it flies down the left of the range and knocks the
// stack's left cup of the middle row off, turned right the right one.
TEST(CupToysPlaythrough, CannonsAimDecidesWhereTheCupGoes) {
    DemoRun left = run_demo("cup_cannon", "scenes/demos/cup_cannon.txt", 4.5);
    DemoRun right = run_demo("cup_cannon", "scenes/demos/cup_cannon_keys.txt", 4.5);
    ASSERT_EQ(left.result.status, 0) << left.result.err;
    ASSERT_EQ(right.result.status, 0) << right.result.err;
    EXPECT_LT(left.position("cannon/barrel/cup").x, 0.0f);
    EXPECT_GT(right.position("cannon/barrel/cup").x, 0.6f);
    EXPECT_LT(left.position("target_4").y, 0.8f) << "off its stand";
    EXPECT_GT(left.position("target_5").y, 1.5f) << "still in the stack";
    EXPECT_LT(right.position("target_5").y, 0.8f);
    EXPECT_GT(right.position("target_4").y, 1.5f);
}

TEST(CupToysPlaythrough, FallingCupIsCaughtInTheDraggedCupBottom) {
    DemoRun run = play("falling_cup");
    EXPECT_GE(run.set_active_frame("hit"), 0);
    EXPECT_NE(run.object("hand"), nullptr) << "detached from the arm";
    EXPECT_EQ(run.object("arm/hand"), nullptr);
    engine::Vec3 cup = run.position("held_cup"), bottom = run.position("cup_bottom");
    EXPECT_NEAR(cup.x, bottom.x, 0.2);
    EXPECT_NEAR(cup.y, bottom.y + 0.8, 0.05) << "on the cup bottom";
    EXPECT_GT(run.set_active_frame("Canvas/won"), run.set_active_frame("hit"));
    EXPECT_EQ(run.set_active_frame("Canvas/lost"), -1);
    EXPECT_EQ(run.dump["gravity"], (engine::Json{0.0, -30.0, -0.5}));
}

TEST(CupToysPlaythrough, FallingCupDraggedPastTheHandIsMissed) {
    DemoRun run = play("falling_cup", "falling_cup_missed");
    EXPECT_GE(run.set_active_frame("hit"), 0) << "the sensor still let it go";
    EXPECT_NEAR(run.position("held_cup").y, 0.5, 0.05) << "on the table";
    EXPECT_GT(run.set_active_frame("Canvas/lost"), 0);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
}

TEST(CupToysPlaythrough, DragPutsTheCupOnTheSpot) {
    DemoRun run = play("cup_drag");
    engine::Vec3 cup = run.position("cup"), spot = run.position("spot");
    EXPECT_NEAR(cup.x, spot.x, 0.1);
    EXPECT_NEAR(cup.y, spot.y + 0.51, 0.1);
    EXPECT_EQ(cup.z, 0) << "in the plane facing the camera";
    EXPECT_GT(run.set_active_frame("Canvas/won"), 0) << "let go on the spot";
}

// A tap on the cup where it stands lets it go off the spot: no panel.
TEST(CupToysPlaythrough, DragLetGoOffTheSpotEndsNothing) {
    Game g(source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("cup_drag", &err)) << err;
    g.step();
    g.click("cup");
    g.step(2);
    EXPECT_FALSE(g.obj("Canvas/won").active_self());
    EXPECT_FALSE(g.log.contains("error"));
}
