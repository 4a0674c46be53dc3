// SPDX-License-Identifier: MIT
// Playthroughs of scene "20": its keyboard demo (the viewpoints, five M presses, the hand slid
// by the "Vertical" axis, the Z throw, the coins, the end view and the strike on the end
// target; the won panel's NEXT goes on in gallery order: tests/frame/round_flow_test.cpp), and
// its main demo by touch alone. And the scene's on-screen controls pressed with a finger.
#include <gtest/gtest.h>

#include "engine/core/platform.hpp"
#include "engine/ui/canvas.hpp"
#include "knife_fixture.hpp"
#include "support/demo_run.hpp"

using namespace testing_support;

TEST(KnifeRunPlaythrough, KeyboardDemoThrowsTheKnifeIntoTheEndTarget) {
    DemoRun run = run_demo("20", "scenes/demos/20_keys.txt", 18);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});

    int loads = 0;
    std::vector<float> scales; // time scales set, without repeats
    for (auto& e : run.events) {
        if (e["type"] == "scene_loaded") ++loads;
        if (e["type"] == "time_scale" &&
            (scales.empty() || scales.back() != e["value"].get<float>()))
            scales.push_back(e["value"]);
    }
    EXPECT_EQ(loads, 1);
    for (const char* p :
         {"Canvas/lol", "Canvas/wow_text", "money", "paper_pieces", "knife_spark", "knife/fire",
          "end_target/crack", "end_target/spark", "confetti", "Canvas/won"})
        EXPECT_GE(run.set_active_frame(p), 0) << p;
    EXPECT_LT(run.set_active_frame("Canvas/lol"), 5.8 * 60) << "on the fifth press";
    EXPECT_LT(run.set_active_frame("knife/fire"), run.set_active_frame("end_target/crack"))
        << "the end view first";
    EXPECT_LT(run.set_active_frame("Canvas/won"), 17 * 60);
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_NEAR(scales[0], 0.9f, 1e-6f) << "the throw";
    EXPECT_NEAR(scales[1], 0.7f, 1e-6f) << "past the gate";
    EXPECT_EQ(scales[2], 1.0f) << "after the strike";

    EXPECT_EQ(run.dump["scene"], "20");
    EXPECT_EQ(run.dump["time_scale"], 1.0);
    const auto& st = run.dump["statics"];
    EXPECT_EQ(st["knife_rotate"]["ffff"], true);
    EXPECT_EQ(st["knife_rotate"]["yyyy"], 0);
    EXPECT_GE(st["knife_rotate"]["abcd"], 5);
    EXPECT_EQ(st["knife_cam"]["dddd"], true) << "the final view was reached";
    EXPECT_EQ(st["knife_money_text"]["money_score"], 270) << "three coins";
    EXPECT_NEAR(run.position("knife").z, 42.6f, 0.6f) << "stuck in the target";
}

TEST(KnifeRunPlaythrough, TouchDemoThrowsTheKnifeIntoTheEndTarget) {
    DemoRun run = run_demo("20", "scenes/demos/20.txt", 18);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    EXPECT_LT(run.set_active_frame("Canvas/lol"), 5.8 * 60) << "on the fifth press of AIM";
    EXPECT_GE(run.set_active_frame("end_target/crack"), 0);
    EXPECT_GE(run.set_active_frame("Canvas/won"), 0);
    EXPECT_EQ(run.dump["statics"]["knife_rotate"]["ffff"], true);
    EXPECT_GE(run.dump["statics"]["knife_rotate"]["abcd"], 5);
}

// The shipped scene's on-screen controls, pressed with a finger: AIM holds M, THROW's release
// throws, UP holds the key behind the "Vertical" axis.
TEST(KnifeRunScene, OnScreenControlsDriveTheKnifeAndTheHand) {
    knife_test::reset_statics();
    Game g(source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("20", &err)) << err;
    g.step();
    auto hold_control = [&](const char* path, int frames) {
        auto at = engine::platform_hooks().screen_point_of(g.rt, g.obj(path));
        ASSERT_TRUE(at);
        g.rt.input().pointer_move(*at);
        g.rt.input().pointer_button(0, true);
        g.step(frames);
        g.rt.input().pointer_button(0, false);
        g.step(2);
    };
    for (const char* path : {"Canvas/aim", "Canvas/throw", "Canvas/up", "Canvas/down"}) {
        auto* rect = g.obj(path).get_component<engine::LayoutRect>();
        ASSERT_TRUE(rect) << path;
        for (engine::Vec2 c : rect->screen_corners()) {
            EXPECT_GE(c.y, 0.0f) << path << " runs below the screen";
            EXPECT_GE(c.x, 0.0f) << path;
            EXPECT_LE(c.x, 720.0f) << path;
        }
    }
    const float hand_x = g.obj("hand").position().x;
    hold_control("Canvas/up", 20);
    EXPECT_GT(g.obj("hand").position().x, hand_x + 0.1f) << "the hand slid with the axis";
    hold_control("Canvas/aim", 10);
    EXPECT_EQ(game::knife_rotate::abcd, 1) << "one M press";
    EXPECT_EQ(g.obj("knife").get_component<game::knife_rotate>()->front_speed, 9.0f)
        << "released: back to 9";
    const float z = g.obj("knife").position().z;
    hold_control("Canvas/throw", 3);
    EXPECT_NEAR(g.rt.time_scale(), 0.9f, 1e-6f) << "thrown";
    g.step(10);
    EXPECT_GT(g.obj("knife").position().z, z + 0.5f);
    EXPECT_FALSE(g.log.contains("error"));
}
