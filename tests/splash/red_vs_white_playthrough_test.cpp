// SPDX-License-Identifier: MIT
// Playthrough of scene "18": four taps splash four figures away, a swipe across the square
// knocks one over (it is thrown and removed), and Z shows the final panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(RedVsWhitePlaythrough, TapsAndASwipeClearFiguresAndZShowsTheFinalPanel) {
    DemoRun r = run_demo("18", "scenes/demos/18.txt", 11);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    int tapped = 0, live = 0, present = 0;
    for (int i = 1; i <= 14; ++i) {
        const std::string name = "enemy_" + std::to_string(i);
        if (r.set_active_frame(name, false) > 0) ++tapped;
        if (const auto* o = r.object(name)) {
            ++present;
            if ((*o)["active"].get<bool>()) ++live;
        }
    }
    EXPECT_EQ(tapped, 4);
    EXPECT_EQ(present, 13) << "the knocked-over figure was removed";
    EXPECT_EQ(live, 9) << "fewer figures walking";
    int splashes = 0;
    for (const auto& o : r.dump["objects"])
        if (o["name"] == "splash") ++splashes;
    EXPECT_EQ(splashes, 4);
    bool logged = false;
    for (const auto& e : r.events)
        if (e["type"] == "log" && e["message"] == "right swipe") logged = true;
    EXPECT_TRUE(logged);
    EXPECT_GT(r.set_active_frame("Canvas/won_panel"), 550) << "shown by Z";
}
