// SPDX-License-Identifier: MIT
// Playthrough of scene "17": the intro closes, the hint control rings the items, the guitar
// and the gun are found, then the football: fireworks, both markers' icons, and the
// level-finish slide stopping with the won panel in view.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"
#include "support/test_support.hpp"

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
    for (const char* hint : {"guitar/hint_s", "gun/hint_d", "football/hint_o"})
        EXPECT_GT(run.set_active_frame(hint), closed);
    int guitar = run.set_active_frame("Canvas/found_bar/guitar_slot/found");
    int gun = run.set_active_frame("Canvas/found_bar/gun_slot/found");
    int won = run.set_active_frame("Canvas/won");
    EXPECT_GT(guitar, 0);
    EXPECT_GT(gun, guitar);
    EXPECT_GT(won, gun) << "the football last";
    EXPECT_EQ(run.set_active_frame("fireworks"), won);
    EXPECT_GE(run.set_active_frame("Canvas/found_bar/football_slot/found"), won)
        << "the football's slot is ticked off too";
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

TEST(FindItScene, TheExplorerFacesHisWayAndAFoundItemTakesItsHintRing) {
    testing_support::Game g(testing_support::source_dir() + "/scenes");
    g.load(testing_support::read_file(testing_support::source_dir() + "/scenes/17.json"), "17");
    g.step();
    engine::SceneObject& man = g.obj("explorer");
    // Each stretch of his walk, from the start and after each turn at an end.
    float last = man.position().x;
    int checked = 0, turns = 0;
    float facing = man.forward().x;
    for (int f = 0; f < 60 * 12; ++f) {
        g.step();
        const float x = man.position().x, dx = x - last;
        last = x;
        if (man.forward().x * facing < 0) ++turns;
        facing = man.forward().x;
        // Away from the end zones, where he turns 0.1 before the end of his walk.
        if (std::abs(dx) > 1e-3f && std::abs(x) < 3.2f) {
            ++checked;
            ASSERT_GT(dx * facing, 0) << "walking backwards at frame " << f << ", x " << x;
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_GE(turns, 2);

    g.press(engine::Key::z); // the hints
    ASSERT_TRUE(g.obj("guitar/hint_s").active_in_hierarchy());
    g.obj("guitar").set_active(false); // found and gone
    EXPECT_FALSE(g.rt.find("guitar/hint_s")->active_in_hierarchy()) << "its ring goes with it";
    EXPECT_TRUE(g.obj("gun/hint_d").active_in_hierarchy());
}
