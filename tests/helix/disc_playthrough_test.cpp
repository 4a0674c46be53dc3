// SPDX-License-Identifier: MIT
// Playthroughs of scene "6": the demo collects all 28 discs with the on-screen controls; the
// fall script rolls off the edge, loses within a second, and restarts with the count at 0; a
// snake ball nudged onto a disc pops and leaves the disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(run.object("snake_" + std::to_string(i)), nullptr)
            << "a ball keeping to the columns leaves the snake whole";
}

// Up the first column to the snake's head, then a short push right: the head rolls onto the
// next column's disc at z 5 and pops; the disc is still there for the player.
TEST(DiscPlaythrough, ASnakeBallNudgedOntoADiscPops) {
    const std::string up = "0.3 touch_down 1 360 240\n1.925 touch_up 1 360 240\n";
    const std::string right = "2.0 touch_down 1 580 150\n2.25 touch_up 1 580 150\n";
    DemoRun before = testing_support::run_script("6", up, 1.95);
    ASSERT_EQ(before.result.status, 0) << before.result.err;
    ASSERT_NE(before.object("snake_1"), nullptr) << "the head lies beside the first column";
    DemoRun run = testing_support::run_script("6", up + right, 4);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    EXPECT_EQ(run.object("snake_1"), nullptr) << "popped on the disc";
    for (int i = 2; i <= 5; ++i) EXPECT_NE(run.object("snake_" + std::to_string(i)), nullptr);
    ASSERT_NE(run.object("disc_b_3"), nullptr) << "a snake ball takes no disc";
    EXPECT_NEAR(run.position("disc_b_3").z, 5, 1e-3);
    EXPECT_LT(run.position("player").x, -2) << "the ball itself stopped short of the disc";
}

TEST(DiscPlaythrough, AFallLosesAndTheRestartClearsTheCount) {
    DemoRun run = run_demo("6", "scenes/demos/6_fall.txt", 12.5);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost");
    EXPECT_GT(lost, 0);
    // The ball leaves the edge at about 2.9 s and sinks slowly (its vertical velocity is zeroed
    // every frame): the platform lies just above the lose height, so the panel does not keep
    // the player waiting beside it (it came at 10.5 s when the ball had a unit to sink).
    EXPECT_LT(lost, 60 * 4) << "lost within a second of leaving the edge";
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

// Two discs taken in one step jump the count past 28, and neither panel can show again: the
// round would be stuck. The layout keeps every two counted discs more than the ball's width
// apart, so that it cannot reach both at once.
TEST(DiscPlaythrough, NoTwoDiscsAreWithinTheBallsReachAtOnce) {
    DemoRun run = testing_support::run_script("6", "", 0.05);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    struct Disc {
        double x, z, half;
    };
    std::vector<Disc> discs;
    double ball = 0;
    for (auto& o : run.dump["objects"]) {
        std::string path = o["path"];
        for (auto& c : o["components"]) {
            if (path == "player" && c["class"] == "SphereCollider")
                ball = 2 * c["fields"]["radius"].get<double>() * o["scale"][0].get<double>();
            if (path.rfind("disc_", 0) == 0 && c["class"] == "BoxCollider")
                discs.push_back(
                    {o["position"][0].get<double>(), o["position"][2].get<double>(),
                     c["fields"]["size"][0].get<double>() * o["scale"][0].get<double>() / 2});
        }
    }
    ASSERT_EQ(discs.size(), 28u);
    ASSERT_GT(ball, 0);
    for (std::size_t i = 0; i < discs.size(); ++i)
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            const Disc &a = discs[i], &b = discs[j];
            double gap = std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z)) - a.half - b.half;
            EXPECT_GT(gap, ball) << "discs " << i << " and " << j;
        }
}
