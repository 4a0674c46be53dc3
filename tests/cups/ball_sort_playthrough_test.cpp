// SPDX-License-Identifier: MIT
// Playthroughs of scene "3": its demos (by touch, and from the keyboard) sort the eight balls
// to the won panel; the wrong-colour scripts leave one ball (an early one, or the last) in
// another colour's container and end frozen on the lost panel alone; the fall script turns a
// ball off the table. And scene "2"'s
// next-level button lands in it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "frame/level_buttons.hpp"
#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

DemoRun play(const std::string& demo) {
    DemoRun run = run_demo("3", "scenes/demos/" + demo + ".txt", 40);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    return run;
}

/// Containers by the direction from the pole: blue +z, red +x, green -z, yellow -x.
std::string container_under(const engine::Json& pos) {
    float x = pos[0], z = pos[2];
    if (std::hypot(x, z) < 3) return "none";
    if (std::fabs(z) > std::fabs(x)) return z > 0 ? "blue" : "green";
    return x > 0 ? "red" : "yellow";
}

/// Ball name -> (its colour, the container it rests in).
std::map<std::string, std::pair<std::string, std::string>> balls(const engine::Json& dump) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    for (auto& o : dump["objects"]) {
        std::string tag = o["tag"];
        if (tag.size() > 6 && tag.ends_with("_balls"))
            out[o["name"]] = {tag.substr(0, tag.size() - 6), container_under(o["position"])};
    }
    return out;
}

/// The panels a run showed, in order.
std::vector<std::string> shown(const std::vector<engine::Json>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e["type"] == "set_active" && e["value"] == true) out.push_back(e["object"]);
    return out;
}

} // namespace

TEST(BallSortPlaythrough, KeyboardDemoSortsEveryBallToo) {
    DemoRun run = play("3_keys");
    EXPECT_EQ(shown(run.events), std::vector<std::string>{"Canvas/won"});
    EXPECT_EQ(run.dump["statics"]["detector1"]["a"], 8);
}

TEST(BallSortPlaythrough, DemoSortsEveryBallToTheWonPanel) {
    DemoRun run = play("3");
    EXPECT_EQ(shown(run.events), std::vector<std::string>{"Canvas/won"});
    auto all = balls(run.dump);
    ASSERT_EQ(all.size(), 8u);
    for (auto& [name, where] : all) EXPECT_EQ(where.first, where.second) << name;
    auto& statics = run.dump["statics"];
    EXPECT_EQ(statics["detector1"]["a"], 8);
    EXPECT_EQ(statics["detector1"]["f"], true);
    EXPECT_GT(statics["coin_text"]["scorevalue"], 2020) << "coins on the way were collected";
    EXPECT_EQ(run.dump["time_scale"], 1.0);
}

TEST(BallSortPlaythrough, WrongColourFreezesTheGameOnTheLostPanel) {
    DemoRun run = play("3_wrong_colour");
    EXPECT_EQ(shown(run.events), std::vector<std::string>{"Canvas/lost_colour"})
        << "the lost panel alone, with no won panel a frame before it";
    auto all = balls(run.dump);
    EXPECT_EQ(all["ball_2"], (std::pair<std::string, std::string>{"red", "blue"}));
    EXPECT_EQ(run.dump["statics"]["detector1"]["a"], 8) << "armed only once all were counted";
    EXPECT_EQ(run.dump["statics"]["blue_check"]["z"], true);
    EXPECT_EQ(run.dump["time_scale"], 0.0);
    bool froze = false;
    for (auto& e : run.events) froze = froze || (e["type"] == "time_scale" && e["value"] == 0.0);
    EXPECT_TRUE(froze);
}

// The last ball needed, dropped into a wrong container, is counted at the gate before it
// comes down: the win waits for it to rest, and the colour loss comes alone.
TEST(BallSortPlaythrough, LastBallInAWrongContainerLosesWithNoWonPanelFirst) {
    DemoRun run = play("3_last_wrong");
    EXPECT_EQ(shown(run.events), std::vector<std::string>{"Canvas/lost_colour"});
    EXPECT_EQ(balls(run.dump)["ball_8"], (std::pair<std::string, std::string>{"green", "yellow"}));
    EXPECT_EQ(run.dump["statics"]["yellow_check"]["z"], true);
}

TEST(BallSortPlaythrough, BallTurnedIntoTheGapFallsOffAndShowsTheLostPanel) {
    DemoRun run = play("3_fall");
    EXPECT_EQ(shown(run.events), std::vector<std::string>{"Canvas/lost"});
    EXPECT_LT(run.position("ball_1").y, -9);
    EXPECT_EQ(run.dump["statics"]["detector1"]["a"], 0);
    EXPECT_EQ(run.dump["time_scale"], 1.0) << "a fall does not stop the game";
}

TEST(BallSortPlaythrough, PlanetDefendersNextButtonLandsInTheBallSort) {
    Game g(source_dir() + "/scenes");
    std::string error;
    ASSERT_TRUE(g.rt.load_scene_now("2", &error)) << error;
    auto* next = g.rt.find("Canvas/continue_panel/next");
    ASSERT_NE(next, nullptr);
    next->get_component<game::next_tap_jump_level>()->yoyo();
    g.step(2);
    EXPECT_EQ(g.rt.active_scene_name(), "3");
    EXPECT_NE(g.rt.find("pole"), nullptr);
    EXPECT_EQ(g.log.count(engine::LogLevel::error, ""), 0);
}
