// SPDX-License-Identifier: MIT
// Playthroughs of the three rolly scenes: each demo steers (or dives) to the small car and
// catches it; the bumper car and the chariot throw it over the barrier on to the catch board,
// with the camera following it 8 behind; the push car carries it to the gate and stops there
// with it on the roof, and only then is it won. Left alone, steered off or flown over, each
// vehicle meets the lost panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(RollyPlaythrough, BumperAndChariotThrowTheSmallCarOnToTheCatchBoard) {
    struct Case {
        const char* scene;
        const char* vehicle;
        const char* camera;
        double camera_offset;
        double own_spin; ///< the vehicle's spin at the end: the chariot's is never stopped
    };
    const Case cases[] = {{"rolly_bumper", "b_d_car", "b_d_cam", 8, 0},
                          {"rolly_chariot", "chariot_player", "chariot_cam", 8, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        DemoRun r = run_demo(c.scene, std::string("scenes/demos/") + c.scene + ".txt", 23);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        int caught = r.set_active_frame("player_car/smoke");
        int won = r.set_active_frame("Canvas/won");
        ASSERT_GT(caught, 0) << "the small car landed on the roof";
        EXPECT_GT(won, caught) << "then was thrown on to the catch board";
        EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1);

        EXPECT_NE(r.object("rolly"), nullptr) << "detached from the vehicle";
        EXPECT_EQ(r.field("player_car", c.vehicle, "d"), true);
        EXPECT_EQ(r.field("player_car", c.vehicle, "speed"), 0.0);
        EXPECT_EQ(r.field("player_car", "RigidBody", "kinematic"), true) << "stopped dead";
        const auto& statics = r.dump["statics"];
        EXPECT_EQ(statics["rolly_car"]["q"], true);
        EXPECT_EQ(statics["rolly_car"]["speed"], 0.0);
        EXPECT_EQ(statics[c.camera]["b"], true);
        EXPECT_EQ(statics["b_d_car"]["rolly_rot"], 0.0) << "the thrown car landed on the ground";
        EXPECT_EQ(statics[c.vehicle]["rolly_rot"], c.own_spin);
        const auto& cam = (*r.object("Main Camera"))["position"];
        const auto& rolly = (*r.object("rolly"))["position"];
        EXPECT_NEAR(cam[2].get<double>(), rolly[2].get<double>() - c.camera_offset, 1e-3)
            << "the camera follows the small car";
        EXPECT_GT(rolly[2].get<double>(), 40) << "over the barrier";
    }
}

TEST(RollyPlaythrough, PushCarIsWonOnlyWhenItReachesTheGateWithTheSmallCar) {
    DemoRun r = run_demo("rolly_push", "scenes/demos/rolly_push.txt", 13);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the banner saw the small car arrive";
    EXPECT_NE(r.object("player_car/rolly"), nullptr) << "still on the roof";
    EXPECT_EQ(r.field("player_car", "push_car", "c"), true);
    EXPECT_EQ(r.field("player_car", "push_car", "d"), true) << "reached the gate";
    EXPECT_EQ(r.field("player_car", "RigidBody", "kinematic"), true);
    EXPECT_EQ(r.dump["statics"]["b_d_cam"]["b"], true);
    const auto& car = (*r.object("player_car"))["position"];
    EXPECT_NEAR(car[2].get<double>(), -51.5, 1.5) << "stopped at the gate";

    // Played up to a few frames after the panel shows: the push car stands at the gate (the
    // catch, seconds before, showed nothing).
    DemoRun at = run_demo("rolly_push", "scenes/demos/rolly_push.txt", (won + 3) / 60.0);
    EXPECT_EQ(at.field("player_car", "push_car", "d"), true);
    EXPECT_GT(at.set_active_frame("Canvas/won"), 0);
    DemoRun before = run_demo("rolly_push", "scenes/demos/rolly_push.txt", (won - 30) / 60.0);
    EXPECT_EQ(before.field("player_car", "push_car", "c"), true) << "caught by then";
    EXPECT_EQ(before.set_active_frame("Canvas/won"), -1);
}

TEST(RollyPlaythrough, AMissedSmallCarAFallAndAFlyOverEndOnTheLostPanel) {
    struct Case {
        const char* scene;
        const char* demo;
        double seconds;
    };
    const Case cases[] = {{"rolly_bumper", "rolly_bumper_miss", 28},
                          {"rolly_chariot", "rolly_chariot_off", 6},
                          {"rolly_push", "rolly_push_over", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo);
        DemoRun r = run_demo(c.scene, std::string("scenes/demos/") + c.demo + ".txt", c.seconds);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_GT(r.set_active_frame("Canvas/lost"), 0);
        EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
        if (std::string(c.scene) != "rolly_bumper") continue;
        EXPECT_GT(r.set_active_frame("Canvas/horn"), 0) << "Q honked";
        EXPECT_EQ(r.field("player_car", "b_d_car", "d"), true) << "stopped at the barrier";
    }
}
