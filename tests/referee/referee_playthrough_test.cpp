// SPDX-License-Identifier: MIT
// Playthrough of scene "11": one tap sets the cart rolling; the flips, the leap and the kick
// follow from the markers, the referee is flung into the goal (its back comes on there) and
// once its back has landed the camera's arrival in front of the player brings the won panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {
int first_event(const DemoRun& run, const std::string& type, double value) {
    for (const auto& e : run.events)
        if (e["type"] == type && e["value"].get<double>() == value) return e["frame"].get<int>();
    return -1;
}
} // namespace

TEST(RefereePlaythrough, OneTapReachesTheWonPanel) {
    DemoRun run = run_demo("11", "scenes/demos/11.txt", 10);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    int trail_off = run.set_active_frame("cart/trail", false);
    ASSERT_GT(trail_off, 0) << "the first flip line hides the trail";
    int slow = first_event(run, "time_scale", 0.5);
    ASSERT_GT(slow, trail_off) << "the kick comes after the flips";
    int back = run.set_active_frame("referee/back");
    ASSERT_GT(back, slow) << "the referee reached the goal";
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, back);

    EXPECT_EQ(run.dump["time_scale"].get<double>(), 1) << "normal speed after the goal";
    const auto& statics = run.dump["statics"];
    EXPECT_TRUE(statics["referee_player"]["g"].get<bool>());
    EXPECT_TRUE(statics["referee_cam"]["b"].get<bool>());
    EXPECT_TRUE(statics["referee_cam"]["c"].get<bool>());
    EXPECT_FALSE(statics["referee_car"]["b"].get<bool>()) << "the cart stopped at the flip";
    for (const char* flag : {"k", "l", "e", "f", "d"})
        EXPECT_TRUE(run.field("player", "referee_player", flag).get<bool>()) << flag;
    EXPECT_LT(run.position("referee").x, -4) << "flung sideways towards the goal";
}
