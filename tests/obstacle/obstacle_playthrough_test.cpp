// SPDX-License-Identifier: MIT
// Playthrough of scene "13": the demo takes the ramp, is steered by touch round the bends of
// the road, knocks every enemy over, breaks through the wall and the bonus block, takes both
// bullets and runs into the end trigger. A runner who leaves the road is stopped and lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(ObstacleRunnerPlaythrough, DemoReachesTheEndTrigger) {
    DemoRun r = run_demo("13", "scenes/demos/13.txt", 25);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(won, 0) << "the end trigger showed the panel";
    EXPECT_EQ(r.set_active_frame("Canvas/won_message"), won) << "and the message with it";
    EXPECT_GT(r.set_active_frame("bonus_cube"), 0) << "the bonus block was touched";
    EXPECT_LT(r.set_active_frame("tower_1/bullet"), r.set_active_frame("tower_2/bullet"));
    EXPECT_LT(r.set_active_frame("tower_2/bullet"), won);

    EXPECT_EQ(r.field("runner", "obstacle_char", "i"), true) << "the ramp jump was taken";
    EXPECT_EQ(r.field("runner", "obstacle_char", "speed"), 6.0) << "landed after it";
    EXPECT_EQ(r.field("runner", "RigidBody", "freeze_position_y"), true);
    const auto& objects = r.dump["objects"];
    auto count = [&](const std::string& name) {
        return std::count_if(objects.begin(), objects.end(),
                             [&](const engine::Json& o) { return o["name"] == name; });
    };
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.object("enemy_" + std::to_string(i)), nullptr) << "enemy " << i << " knocked";
    EXPECT_EQ(count("bullet"), 0) << "both bullets reached the runner";
    EXPECT_EQ(count("boom"), 2);
    EXPECT_GE(count("crack"), 1);
    EXPECT_GE(count("smoke"), 1);
    EXPECT_GT((*r.object("wall_2"))["position"][2].get<double>(), 46.5) << "the wall was knocked";
    EXPECT_GT((*r.object("runner"))["position"][2].get<double>(), 118);
    EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1) << "kept to the road";
}

// The car variant drives the same road: the same pieces answer to it.
TEST(ObstacleRunnerPlaythrough, TheCarDemoDrivesTheRoadToTheEndTrigger) {
    DemoRun r = run_demo("obstacle_car", "scenes/demos/obstacle_car.txt", 24);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(won, 0);
    EXPECT_EQ(r.set_active_frame("Canvas/won_message"), won);
    EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1);
    EXPECT_GT(r.set_active_frame("bonus_cube"), 0);
    EXPECT_LT(r.set_active_frame("tower_2/bullet"), won);
    int booms = 0;
    for (const auto& o : r.dump["objects"]) booms += o["name"] == "boom";
    EXPECT_EQ(booms, 2) << "both bullets reached the car";
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.object("enemy_" + std::to_string(i)), nullptr) << "enemy " << i << " knocked";
    EXPECT_EQ(r.field("car", "obstacle_player", "speed"), 6.0);
}

// Leaving the road ends the run: without it the runner ran on beside the course (holding Left
// took him into the sky beyond the field) and a run with no input at all was won. Steering
// matters: the road bends, and the end trigger is reached only by following it.
TEST(ObstacleRunnerPlaythrough, LeavingTheRoadStopsTheRunnerOnTheLostPanel) {
    struct Case {
        const char* scene;
        const char* mover;
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"13", "obstacle_char", "no input", "12 quit\n"},
        {"13", "obstacle_char", "Left held for a second",
         "5.0 touch_down 1 150 150\n6.0 touch_up 1 150 150\n"},
        {"13", "obstacle_char", "Right held on the straight",
         "1.0 touch_down 1 570 150\n2.5 touch_up 1 570 150\n"},
        {"obstacle_car", "obstacle_player", "no input", "12 quit\n"},
        {"obstacle_car", "obstacle_player", "Left held for a second",
         "4.0 touch_down 1 150 150\n5.0 touch_up 1 150 150\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.name);
        DemoRun r = run_script(c.scene, c.script, 11);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        int lost = r.set_active_frame("Canvas/lost");
        EXPECT_GT(lost, 0);
        EXPECT_EQ(r.set_active_frame("Canvas/won_panel"), -1);
        std::string player = c.scene == std::string("13") ? "runner" : "car";
        ASSERT_NE(r.object(player), nullptr);
        for (const auto& comp : (*r.object(player))["components"])
            if (comp["class"] == c.mover) {
                EXPECT_FALSE(comp["enabled"].get<bool>()) << "the mover is stopped";
            }
        EXPECT_LT(r.position(player).z, 60) << "it stops where it left the road";
    }
}
