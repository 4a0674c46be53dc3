// SPDX-License-Identifier: MIT
// A game of planet defender through the runner: play, taps and holds on the field until an
// enemy gets through, then restart. Both runs replay the same script with the same seed, the
// second one going on to press restart.
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.hpp"

using engine::Json;
using namespace testing_support;

namespace {

// Runs the game headless through the runner with a timed input script, then judges it by the files
// it wrote: the final dump, the event list and the stored data. The first test needs two runs in
// order, because the moment the first game ends decides when the second one presses restart. That
// works only while the same seed and script replay the same game. A separate test runs the shipped
// demo script, which must lose and quit by itself.
const char* k_play = R"(# play, then taps (turn the ring round) and holds (spin it up)
0.5 click Canvas/play_panel/play
3.0 pointer_down 360 300
3.1 pointer_up 360 300
5.0 pointer_down 360 300
6.6 pointer_up 360 300
8.0 pointer_down 360 300
8.1 pointer_up 360 300
9.0 pointer_down 360 300
9.1 pointer_up 360 300
11.0 pointer_down 360 300
12.8 pointer_up 360 300
14.0 pointer_down 360 300
14.1 pointer_up 360 300
16.0 pointer_down 360 300
16.1 pointer_up 360 300
18.0 pointer_down 360 300
19.5 pointer_up 360 300
21.0 pointer_down 360 300
21.1 pointer_up 360 300
)";

// What one run left on disk: the state at its end, its events in file order, and its saved values,
// which are an empty object if nothing was stored.
struct RunnerGame {
    Json dump;
    std::vector<Json> events;
    Json store;
};

// Give each run its own directory: input, output and saved data all go there, so a shared one
// would carry a best score from one run into the next. The path is put between single quotes and
// must not contain one. A bad exit status is reported without stopping, since gtest's fatal checks
// cannot be used in a function that returns a value.
RunnerGame play(const std::string& dir, const std::string& script, double seconds) {
    write_file(dir + "/input.txt", script);
    std::string args = "--headless --scene 2 --seed 0 --seconds " + std::to_string(seconds) +
                       " --input '" + dir + "/input.txt' --data-dir '" + dir + "/data'" +
                       " --events '" + dir + "/events.txt' --dump '" + dir + "/dump.json'";
    RunResult r = run_onescreen(args);
    EXPECT_EQ(r.status, 0) << r.err;
    RunnerGame out;
    out.dump = Json::parse(read_file(dir + "/dump.json"));
    out.events = read_json_lines(dir + "/events.txt");
    std::string store = read_file(dir + "/data/store.json");
    out.store = store.empty() ? Json::object() : Json::parse(store);
    return out;
}

// The result points into the dump passed in, so that dump must outlive it; null means no object
// has this path.
const Json* find_object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// Gives the time of the first match, or -1 if there is none, which the caller's check for a time
// above 0 catches. The type is tested first so that a value is read as a number only from
// time_scale events. The small tolerance absorbs float rounding of values such as 0.2.
double first_time_scale(const std::vector<Json>& events, double value) {
    for (const Json& e : events)
        if (e["type"] == "time_scale" && std::abs(e["value"].get<double>() - value) < 1e-6)
            return e["t"].get<double>();
    return -1;
}

} // namespace

TEST(PlanetPlaythrough, ScoresLosesAndRestarts) {
    // Long enough that the last enemies in flight have landed after the game ended.
    const double game_over_by = 40;
    RunnerGame lost = play(temp_dir("planet-lost"), k_play, game_over_by);
    const Json& statics = lost.dump["statics"];
    int score = statics["planet_score"]["scorevalue"].get<int>();
    EXPECT_GE(score, 1);
    EXPECT_EQ(lost.store.value("highscore", -1), score) << "best score of the run, on disk";
    // Integer division: scores 1 to 4 give level 1, and 5 to 9 give level 2.
    EXPECT_EQ(statics["planet_new_level_text"]["level_number"].get<int>(), 1 + score / 5);

    // The drop to a time scale of 0.2 marks the moment the game is lost.
    double over = first_time_scale(lost.events, 0.2);
    ASSERT_GT(over, 0) << "the game never ended";
    EXPECT_NEAR(lost.dump["time_scale"].get<double>(), 0.2, 1e-6);
    EXPECT_NEAR(lost.dump["fixed_step"].get<double>(), 0.004, 1e-6);
    for (const char* panel : {"Canvas/continue_panel", "Canvas/game_over_panel",
                              "Canvas/best_score_panel", "planet_light"}) {
        const Json* o = find_object(lost.dump, panel);
        ASSERT_NE(o, nullptr) << panel;
        EXPECT_TRUE((*o)["active"].get<bool>()) << panel;
    }
    const Json* gen = find_object(lost.dump, "enemy_generator");
    ASSERT_NE(gen, nullptr);
    // The generator object survives the game over, but without the component that makes enemies.
    for (const Json& c : (*gen)["components"]) EXPECT_NE(c["class"], "planet_enemy_generate");

    // The same game, then restart from the game-over screen.
    std::string script =
        std::string(k_play) + std::to_string(over + 2) + " click Canvas/continue_panel/restart\n";
    // Restart is pressed two seconds after the loss, and the run ends one second later, leaving
    // time for the reload.
    RunnerGame again = play(temp_dir("planet-restart"), script, over + 3);
    int loads = 0;
    for (const Json& e : again.events)
        if (e["type"] == "scene_loaded") {
            EXPECT_EQ(e["name"], "2");
            ++loads;
        }
    // The load at start-up counts too, so one restart makes two.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(again.dump["scene"], "2");
    EXPECT_EQ(again.dump["statics"]["planet_score"]["scorevalue"], 0);
    EXPECT_EQ(again.dump["statics"]["planet_new_level_text"]["level_number"], 1);
    EXPECT_NEAR(again.dump["time_scale"].get<double>(), 1, 1e-6);
    EXPECT_NEAR(again.dump["fixed_step"].get<double>(), 0.02, 1e-6);
    const Json* play_button = find_object(again.dump, "Canvas/play_panel/play");
    // Play removes its button when pressed, so finding it again means the scene was really
    // rebuilt.
    ASSERT_NE(play_button, nullptr) << "back on the start screen";
    EXPECT_GE(again.store.value("highscore", -1), 1);
    // An upper bound, not an equality: this run leaves the lost game after two seconds, while the
    // first one let enemies still in flight land and perhaps score.
    EXPECT_LE(again.store.value("highscore", -1), score);
}

TEST(PlanetPlaythrough, DemoPlaysToGameOverAndQuits) {
    RunnerGame demo =
        play(temp_dir("planet-demo"), read_file(source_dir() + "/scenes/demos/2.txt"), 60);
    bool over = false;
    // Sticky: once a game-over object has been switched on, later events cannot clear the result.
    // The rfind call with position 0 is a prefix test.
    for (const Json& e : demo.events)
        over = over || (e["type"] == "set_active" && e["value"] == true &&
                        e["object"].get<std::string>().rfind("Canvas/game_over", 0) == 0);
    EXPECT_TRUE(over);
    // Calling back() on an empty list is undefined, so the test must stop here if there are no
    // events.
    ASSERT_FALSE(demo.events.empty());
    EXPECT_EQ(demo.events.back()["type"], "quit") << "the demo ends itself";
    EXPECT_GE(demo.dump["statics"]["planet_score"]["scorevalue"].get<int>(), 1);
}
