// SPDX-License-Identifier: MIT
// Playthroughs of scene "16": its demos hold the stage controls through the 28 landings to the
// won panel, several at once: the main demo with eight fingers on the on-screen controls, the
// keyboard one with keys and three fingers (a row whose control lost its finger would never
// drop its cups). And a finger that takes two rows at once gets stuck short of 28 and starts
// over with START OVER.
#include <gtest/gtest.h>

#include <string>

#include "games/cups/cup_stack.hpp"
#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

void expect_all_28_land(const std::string& demo) {
    SCOPED_TRACE(demo);
    DemoRun run = run_demo("16", "scenes/demos/" + demo + ".txt", 30);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    std::vector<int> landings;
    std::vector<std::string> shown;
    for (auto& e : run.events) {
        if (e["type"] == "log") {
            std::string m = e["message"];
            if (!m.empty() && m.find_first_not_of("0123456789") == std::string::npos)
                landings.push_back(std::stoi(m));
        }
        if (e["type"] == "set_active" && e["value"] == true) shown.push_back(e["object"]);
    }
    ASSERT_EQ(landings.size(), 28u) << "one logged count per landing";
    for (int i = 0; i < 28; ++i) EXPECT_EQ(landings[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Canvas/row_done", "splash", "Canvas/won"}));

    const engine::Json& dump = run.dump;
    EXPECT_EQ(dump["statics"]["cup_bottom_touch"]["t_count"], 28);
    EXPECT_EQ(dump["gravity"], (engine::Json{0.0, -35.0, 0.0}));
    // Every cup sits in its own row, at that row's height, with no body left.
    int cups = 0;
    for (auto& o : dump["objects"]) {
        std::string path = o["path"];
        auto slash = path.find('/');
        if (path.compare(0, 4, "row_") != 0 || slash == std::string::npos ||
            path.find("/cup_") != slash)
            continue;
        if (path.find('/', slash + 1) != std::string::npos) continue;
        ++cups;
        int row = std::stoi(path.substr(4, slash - 4));
        EXPECT_EQ(path.substr(slash + 1, 6), "cup_" + std::to_string(row) + "_") << path;
        EXPECT_NEAR(o["position"][1].get<double>(), row - 0.5, 0.03) << path;
        for (auto& c : o["components"]) EXPECT_NE(c["class"], "RigidBody") << path;
    }
    EXPECT_EQ(cups, 28);
    EXPECT_NEAR(run.position("blue_cup").x, 3.55f, 1e-3f) << "Z slid it to its spot";
}

} // namespace

TEST(CupStackPlaythrough, DemosLandAll28CupsInTheirRowsAndWin) {
    expect_all_28_land("16");
    expect_all_28_land("16_keys");
}

TEST(CupStackPlaythrough, ATouchPlayerStuckShortOf28StartsOver) {
    Game g(source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("16", &err)) << err;
    g.step();
    auto& in = g.rt.input();
    // R and Q together: the second row spends its cups while the first is still dropping, so
    // neither row can finish and the count stops short.
    in.touch_event(0, engine::TouchPhase::began, {60, 100});
    in.touch_event(1, engine::TouchPhase::began, {160, 100});
    g.run_for(10);
    in.touch_event(0, engine::TouchPhase::ended, {60, 100});
    in.touch_event(1, engine::TouchPhase::ended, {160, 100});
    g.step();
    EXPECT_LT(game::cup_bottom_touch::t_count, 28);
    EXPECT_FALSE(g.obj("Canvas/restart_panel").active_self());
    g.click("Canvas/start_over");
    g.step(2);
    ASSERT_TRUE(g.obj("Canvas/restart_panel").active_self()) << "START OVER asks to start over";
    g.click("Canvas/restart_panel/restart");
    g.step(2);
    EXPECT_EQ(game::cup_bottom_touch::t_count, 0) << "AGAIN reloaded the scene";
    EXPECT_FALSE(g.rt.find("Canvas/restart_panel")->active_self());
    EXPECT_FALSE(g.log.contains("error"));
}
