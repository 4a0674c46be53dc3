// SPDX-License-Identifier: MIT
// Playthrough of scene "10": the demo kicks the body off the jetty, kicks it again in the air
// and steers it into the three crates; the full ouch bar shows its panel and freezes the
// label, and the closing ring brings the rank panel with the game stopped. KICK shows only
// while the character walks, AGAIN only while it flies.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(KickPlaythrough, ThreeCratesThenTheRankPanel) {
    DemoRun run = run_demo("10", "scenes/demos/10.txt", 12);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    int full = run.set_active_frame("Canvas/ouch_panel");
    ASSERT_GT(full, 0) << "three crates filled the bar";
    EXPECT_EQ(run.set_active_frame("Canvas/top", false), full);
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, full);
    EXPECT_EQ(run.set_active_frame("Canvas/ring", false), won);
    EXPECT_EQ(run.dump["time_scale"].get<double>(), 0);

    const auto& statics = run.dump["statics"];
    EXPECT_NEAR(statics["kick_fill"]["greenz"].get<double>(), 99.3, 1e-3);
    EXPECT_TRUE(statics["kick_hand"]["b"].get<bool>());
    EXPECT_TRUE(statics["kick_cam"]["b"].get<bool>());
    for (const char* crate : {"crate_1", "crate_2", "crate_3"})
        EXPECT_TRUE(run.field(crate, "kick_obs", "b").get<bool>()) << crate;
    // The label froze when the bar filled, short of where the body got to.
    int label_m = std::stoi(run.field("Canvas/metres", "TextLabel", "text").get<std::string>());
    EXPECT_GT(label_m, 20);
    EXPECT_LT(label_m, statics["kick_meters"]["tttt"].get<int>() - 677);
    EXPECT_GT(run.position("faller").z, 677 + 30) << "both kicks carried it";

    int kicked = run.set_active_frame("Canvas/kick", false);
    EXPECT_GT(kicked, 0);
    EXPECT_EQ(run.set_active_frame("Canvas/again"), kicked);
    EXPECT_EQ(run.set_active_frame("Canvas/again", false), won + 1) << "gone with the round";
    EXPECT_FALSE((*run.object("Canvas/again"))["active"].get<bool>());
}
