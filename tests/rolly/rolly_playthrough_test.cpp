// SPDX-License-Identifier: MIT
// Playthroughs of the three rolly scenes: each demo catches the small car; the bumper car and
// the chariot throw it over the barrier on to the catch board, with the camera following it;
// the push car carries it to the barrier and stops there with it on the roof.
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
                          {"rolly_chariot", "chariot_player", "chariot_cam", 2, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        DemoRun r = run_demo(c.scene, std::string("scenes/demos/") + c.scene + ".txt", 21);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        int caught = r.set_active_frame("player_car/smoke");
        int won = r.set_active_frame("Canvas/won");
        ASSERT_GT(caught, 0) << "the small car landed on the roof";
        EXPECT_GT(won, caught) << "then was thrown on to the catch board";
        EXPECT_GT(r.set_active_frame("Canvas/horn"), 0) << "Q honked";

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

TEST(RollyPlaythrough, PushCarCarriesTheSmallCarToTheBarrier) {
    DemoRun r = run_demo("rolly_push", "scenes/demos/rolly_push.txt", 24);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/won"), 0) << "the small car touched the push car";
    EXPECT_NE(r.object("player_car/rolly"), nullptr) << "still on the roof";
    EXPECT_EQ(r.field("player_car", "push_car", "c"), true);
    EXPECT_EQ(r.field("player_car", "push_car", "d"), true) << "reached the barrier";
    EXPECT_EQ(r.field("player_car", "RigidBody", "kinematic"), true);
    EXPECT_EQ(r.dump["statics"]["b_d_cam"]["b"], true);
    const auto& car = (*r.object("player_car"))["position"];
    EXPECT_NEAR(car[2].get<double>(), -51.5, 1.5) << "stopped at the barrier";
}
