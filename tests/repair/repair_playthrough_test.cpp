// SPDX-License-Identifier: MIT
// Playthrough of "15": the asphalt is drawn into the pothole, shovelled, pressed, rolled dry,
// and the white line is painted over its 27 markers, which brings up the level panel. And the
// shipped scene played by a finger that tries to skip its steps.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(RoadRepairPlaythrough, DemoRepairsThePotholeAndPaintsTheLine) {
    DemoRun r = run_demo("15", "scenes/demos/15.txt", 40);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the level panel after the last marker";

    const auto& statics = r.dump["statics"];
    EXPECT_GE(statics["filler_bar"]["greenz"].get<double>(), 100) << "the pothole was filled";
    EXPECT_GE(statics["roller_detect"]["aaaa"].get<int>(), 5) << "rolled dry";
    EXPECT_TRUE(statics["roller_detect"]["q"].get<bool>());
    EXPECT_TRUE(statics["cam_repair"]["d"].get<bool>()) << "the final view";
    EXPECT_FALSE(statics["cam_repair"]["c"].get<bool>());
    ASSERT_TRUE(r.object("painter"));
    EXPECT_FALSE((*r.object("painter"))["active"].get<bool>());

    // Each step's controls come out in turn: the shovel once the hole is full, the ROLLING bar
    // with the roller, HOLD once the patch is dry and PAINT pressed.
    int shovel = r.set_active_frame("Canvas/fill_panel/shovel");
    int roller = r.set_active_frame("roller");
    int dry = r.set_active_frame("dry_asphalt");
    int hold = r.set_active_frame("Canvas/paint_panel");
    EXPECT_GT(shovel, 0);
    EXPECT_GT(roller, shovel);
    EXPECT_EQ(r.set_active_frame("Canvas/roller_panel"), roller);
    EXPECT_GT(hold, dry);
    EXPECT_GT(won, hold);
    const engine::Json* done = r.object("Canvas/done_panel");
    ASSERT_TRUE(done);
    EXPECT_FALSE((*done)["active"].get<bool>()) << "DONE! is gone behind the level panel";

    // The strokes stay in the pothole: none runs to where a button was pressed.
    engine::Json path = r.field("generate_asphalt", "click_asphalt", "points");
    ASSERT_FALSE(path.empty());
    for (const auto& p : path) {
        EXPECT_NEAR(p[0].get<float>(), 1.3f, 0.9f);
        EXPECT_NEAR(p[2].get<float>(), 0.0f, 0.9f);
    }
}

// A finger on the scene from its load: HOLD is not there to paint the line with the pothole
// untouched, the ROLLING bar does not fill by itself, and FILL's drag brings out SHOVEL.
TEST(RoadRepairPlaythrough, AFingerCannotSkipTheRepair) {
    Game g(source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("15", &err)) << err;
    g.step();
    EXPECT_FALSE(g.obj("Canvas/paint_panel").active_in_hierarchy());
    const engine::Vec3 painter = g.obj("painter").position();
    auto& in = g.rt.input();
    in.touch_event(0, engine::TouchPhase::began, {260, 330}); // where HOLD sits when painting
    g.step(180);
    in.touch_event(0, engine::TouchPhase::ended, {260, 330});
    g.step();
    EXPECT_EQ(g.obj("painter").position(), painter) << "no painting before the repair";
    EXPECT_FALSE(g.obj("Canvas/won").active_self());
    EXPECT_FALSE(g.obj("Canvas/roller_panel/roll_bar").active_in_hierarchy())
        << "the ROLLING bar comes out with the roller, not full 3 s after load";
    EXPECT_FALSE(g.obj("Canvas/fill_panel/shovel").active_self()) << "nothing filled yet";
    EXPECT_FALSE(g.log.contains("error"));
}
