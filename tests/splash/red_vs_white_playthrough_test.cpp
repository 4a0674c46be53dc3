// SPDX-License-Identifier: MIT
// Playthroughs of scene "18" by touch: taps splash figures away (each with its slanted splat),
// a swipe across the square knocks one over (thrown and removed), and once every figure is
// cleared the final panel comes with no Z key. A swipe over a paint pot splashes beside it.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {
int count_named(const DemoRun& r, const std::string& name) {
    int n = 0;
    for (const auto& o : r.dump["objects"])
        if (o["name"] == name) ++n;
    return n;
}
} // namespace

TEST(RedVsWhitePlaythrough, ClearingEveryFigureBringsTheFinalPanel) {
    DemoRun r = run_demo("18", "scenes/demos/18.txt", 14.5);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    int last_cleared = 0, present = 0;
    for (int i = 1; i <= 14; ++i) {
        const std::string name = "enemy_" + std::to_string(i);
        last_cleared = std::max(last_cleared, r.set_active_frame(name, false));
        if (const auto* o = r.object(name)) {
            ++present;
            EXPECT_FALSE((*o)["active"].get<bool>()) << name << " still walks";
        }
    }
    EXPECT_EQ(present, 13) << "the knocked-over figure was removed";
    bool logged = false;
    for (const auto& e : r.events)
        if (e["type"] == "log" && e["message"] == "right swipe") logged = true;
    EXPECT_TRUE(logged);
    const int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(won, 0) << "shown by the cleared square, no Z pressed";
    EXPECT_GE(won, last_cleared + 90) << "1.5 s after the last figure went";
    // One per tap (the knocked figure, tapped as it flew, too); the pots were not swiped.
    EXPECT_EQ(count_named(r, "splash"), 14);
}

TEST(RedVsWhitePlaythrough, ASwipeOverAPaintPotSplashesBesideIt) {
    DemoRun r = run_demo("18", "scenes/demos/18_pot.txt", 3);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    const engine::Vec3 pot = r.position("paint_pot_1");
    int beside = 0;
    for (const auto& o : r.dump["objects"]) {
        if (o["name"] != "splash") continue;
        const auto& p = o["position"];
        const float x = p[0].get<float>() - pot.x, z = p[2].get<float>() - pot.z;
        if ((std::abs(x) < 1e-3f && std::abs(z - 1) < 1e-3f) ||
            (std::abs(x + 1) < 1e-3f && std::abs(z - 1.2f) < 1e-3f))
            ++beside;
    }
    EXPECT_EQ(beside, 2) << "the pot's two splashes, and none from the tap before";
    EXPECT_EQ(r.set_active_frame("Canvas/won_panel"), -1);
}

// The two flung blobs (their own camera looks at x 1000, a unit a pixel): in view, a third of
// the way across, 1.5 s in; then at rest in the tray below the screen, each at its own wall.
TEST(RedVsWhitePlaythrough, TwoPaintBlobsFlyAcrossTheScreenAndLandOutOfSight) {
    const float centre = 1000, half_width = 360, half_height = 640;
    DemoRun flying = run_script("18", "9 quit\n", 1.5);
    ASSERT_EQ(flying.result.status, 0) << flying.result.err;
    ASSERT_NE(flying.object("fling_right"), nullptr);
    ASSERT_NE(flying.object("fling_left"), nullptr);
    const engine::Vec3 right = flying.position("fling_right"), left = flying.position("fling_left");
    EXPECT_NEAR(right.x - centre, -380 + 220 * 1.5f, 10) << "thrown right at 220 a second";
    EXPECT_NEAR(left.x - centre, 380 - 220 * 1.5f, 10) << "thrown left at 220 a second";
    for (const engine::Vec3& p : {right, left}) EXPECT_LT(std::abs(p.y), half_height) << "in view";

    DemoRun landed = run_script("18", "9 quit\n", 8);
    ASSERT_EQ(landed.result.status, 0) << landed.result.err;
    EXPECT_TRUE(landed.errors().empty()) << landed.errors().front();
    const engine::Vec3 r = landed.position("fling_right"), l = landed.position("fling_left");
    EXPECT_GT(r.x - centre, half_width) << "past the right edge, not held by the other blob";
    EXPECT_LT(l.x - centre, -half_width);
    for (const engine::Vec3& p : {r, l}) {
        EXPECT_LT(p.y, -half_height) << "below the screen";
        EXPECT_GT(p.y, -760) << "on the tray's floor, not falling";
    }
}
