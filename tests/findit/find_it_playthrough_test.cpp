// SPDX-License-Identifier: MIT
// Playthrough of scene "17": the intro closes, the hint control rings the items, the guitar
// and the gun are found, then the football: fireworks, both markers' icons, and the
// level-finish slide stopping with the won panel in view.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(FindItPlaythrough, TheFootballIsFoundAndTheWonPanelSlidesIn) {
    DemoRun run = run_demo("17", "scenes/demos/17.txt", 10);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int closed = -1;
    for (auto& e : run.events)
        if (e["type"] == "set_active" && e["object"] == "Canvas/intro" && e["value"] == false)
            closed = e["frame"];
    EXPECT_GT(closed, 0) << "the intro panel closed";
    for (const char* hint : {"hint_s", "hint_d", "hint_o"})
        EXPECT_GT(run.set_active_frame(hint), closed);
    int guitar = run.set_active_frame("Canvas/found_bar/guitar_slot/found");
    int gun = run.set_active_frame("Canvas/found_bar/gun_slot/found");
    int won = run.set_active_frame("Canvas/won");
    EXPECT_GT(guitar, 0);
    EXPECT_GT(gun, guitar);
    EXPECT_GT(won, gun) << "the football last";
    EXPECT_EQ(run.set_active_frame("fireworks"), won);
    EXPECT_GT(run.set_active_frame("Canvas/inventory/ui_torch"), gun) << "the gun's marker";
    EXPECT_GT(run.set_active_frame("Canvas/inventory/ui_gun"), won) << "the football's marker";

    const auto& statics = run.dump["statics"];
    EXPECT_EQ(statics["find_it_football_size"]["a"], true);
    EXPECT_EQ(statics["find_level_finish"]["b"], false) << "the slide stopped past x = 195";
    for (auto& o : run.dump["objects"]) {
        if (o["path"] == "Canvas/won") {
            float x = o["position"][0];
            EXPECT_GT(x, 195);
            EXPECT_LT(x, 195 + 1500.0f / 60 + 1) << "one frame's step beyond the stop";
        }
        for (const char* gone : {"guitar", "gun", "football"}) {
            if (o["path"] == gone) {
                EXPECT_EQ(o["active"], false) << gone;
            }
        }
    }
}
