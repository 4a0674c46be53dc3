// SPDX-License-Identifier: MIT
// Level buttons on real scene loads: fixture scenes "0" to "20" (and "bonus") carry one button
// of every class, pressed through the interface's pointer path.
#include <gtest/gtest.h>

#include "engine/core/platform.hpp"
#include "frame/counters.hpp"
#include "frame/level_buttons.hpp"
#include "games/helix/disc_count_script.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Opens numbered fixture scenes, presses their buttons and checks which scene is active
// afterwards, how many loads took place and what became of the time scale and the static counters.
// A press sets the time scale at once but only requests a load, which happens at the end of the
// frame, so the tests step once before looking. Most tests drive the engine directly through a
// shared fixture; the last plays a timed input script through the runner and reads its event log
// and final dump.
std::string levels_dir() { return testing_support::test_scenes_dir() + "/levels"; }

struct Levels : ::testing::Test {
    Game g{levels_dir()};

    // The extra step gives the scene's components their first frame before a button is pressed. A
    // failed ASSERT returns from this helper only, so the calling test carries on after it.
    void open(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(g.rt.load_scene_now(scene, &err)) << err;
        g.step(1);
    }
    void click(const std::string& path) { g.click(path); }
    int loads() const { return g.loads(); }
};

} // namespace

TEST_F(Levels, NextLevelChains) {
    struct Case {
        const char* scene;
        const char* button;
        const char* loaded; // "" when nothing happens
        bool disc_reset;    // the disc count goes along only from level "6" on
    };
    // Past a chain NEXT goes on in gallery order (the folder's: "0" to "20", then "bonus"),
    // the last scene back to "0".
    const Case cases[] = {
        {"0", "Canvas/play", "1", true},           {"1", "Canvas/play", "", false},
        {"bonus", "Canvas/play", "", false},       {"0", "Canvas/helix_next", "1", true},
        {"5", "Canvas/helix_next", "6", true},     {"6", "Canvas/helix_next", "7", false},
        {"19", "Canvas/helix_next", "20", false},  {"20", "Canvas/helix_next", "bonus", true},
        {"bonus", "Canvas/helix_next", "0", true}, {"0", "Canvas/tap_next", "1", true},
        {"1", "Canvas/tap_next", "2", true},       {"9", "Canvas/tap_next", "10", false},
        {"10", "Canvas/tap_next", "11", false},    {"9", "Canvas/wizard_next", "10", false},
        {"10", "Canvas/wizard_next", "11", false}, {"20", "Canvas/wizard_next", "bonus", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        // Emptying the events restarts the load count for each row: opening the scene is load 1,
        // and a button that works makes it 2.
        g.events.clear();
        open(c.scene);
        // These values are set after the scene is open, because a load may reset them. Neither is
        // a starting value, so both a reset and an untouched value can be recognised.
        game::disc_count_script::a = 17;
        g.rt.set_time_scale(0.5f);
        click(c.button);
        g.step(1);
        if (*c.loaded) {
            EXPECT_EQ(g.rt.active_scene_name(), c.loaded);
            EXPECT_EQ(loads(), 2) << "exactly one load per press";
            EXPECT_EQ(g.rt.time_scale(), 1.0f);
        } else {
            EXPECT_EQ(g.rt.active_scene_name(), c.scene);
            EXPECT_EQ(loads(), 1);
            EXPECT_EQ(g.rt.time_scale(), 0.5f);
        }
        // What counts is the scene being left. Going from 6 to 7 or from 19 to 20 keeps the 17,
        // while 5 to 6, 20 to bonus and bonus to 0 set it back to 0.
        EXPECT_EQ(game::disc_count_script::a, c.disc_reset ? 0 : 17);
    }
}

TEST_F(Levels, RestartsReloadTheActiveScene) {
    // Every reload starts a fresh round: time scale 1, the disc count and the skipping score
    // back at their start, whichever button asked for it.
    struct Case {
        const char* button;
        bool reloads;
    };
    // Both "other" buttons are the counterexamples: they are not named "restart", and pressing
    // them must change nothing.
    const Case cases[] = {
        {"Canvas/helix_restart", true}, {"Canvas/quake/restart", true},
        {"Canvas/quake_other", false},  {"Canvas/skipping/restart", true},
        {"Canvas/skip_other", false},   {"Canvas/climb/restart", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        g.events.clear();
        open("7");
        game::disc_count_script::a = 9;
        game::scorescript::scorevalue = 12;
        g.rt.set_time_scale(0.25f);
        click(c.button);
        g.step(1);
        // The name is "7" whether or not the scene was reloaded, so the load count below is what
        // tells the two apart.
        EXPECT_EQ(g.rt.active_scene_name(), "7");
        EXPECT_EQ(loads(), c.reloads ? 2 : 1);
        EXPECT_EQ(g.rt.time_scale(), c.reloads ? 1.0f : 0.25f);
        EXPECT_EQ(game::disc_count_script::a, c.reloads ? 0 : 9);
        EXPECT_EQ(game::scorescript::scorevalue, c.reloads ? -1 : 12);
    }
}

TEST_F(Levels, PauseResumeAndNextLevelAfterPause) {
    open("3");
    click("Canvas/pause");
    EXPECT_TRUE(g.obj("Canvas/pause_panel").active_self());
    EXPECT_EQ(g.rt.time_scale(), 0.0f);
    // Frames still run at time scale 0, so ten steps would show any game time that leaked through.
    double frozen = g.rt.game_time();
    g.step(10);
    EXPECT_EQ(g.rt.game_time(), frozen) << "paused: game time stands still";
    click("Canvas/resume");
    EXPECT_FALSE(g.obj("Canvas/pause_panel").active_self());
    EXPECT_EQ(g.rt.time_scale(), 1.0f);

    // The scene is left while paused, without a resume; the new one must not inherit the 0.
    click("Canvas/pause");
    click("Canvas/tap_next"); // buttons still work while paused
    g.step(1);
    EXPECT_EQ(g.rt.active_scene_name(), "4");
    EXPECT_EQ(g.rt.time_scale(), 1.0f);

    click("Canvas/pause");
    click("Canvas/climb/restart");
    g.step(1);
    EXPECT_EQ(g.rt.time_scale(), 1.0f) << "the climb restart's new round is not paused";
}

TEST(LevelNames, OnlyExactDecimalNamesAct) {
    // The two numbers are the inclusive range of levels that may be left, so 19 still leads to 20
    // but 20 gives an empty name. A leading zero, a sign, a trailing space or a value too large
    // for a 32-bit int gives an empty name as well.
    EXPECT_EQ(game::next_level_name("0", 0, 19), "1");
    EXPECT_EQ(game::next_level_name("19", 0, 19), "20");
    EXPECT_EQ(game::next_level_name("20", 0, 19), "");
    EXPECT_EQ(game::next_level_name("05", 0, 19), "");
    EXPECT_EQ(game::next_level_name("+5", 0, 19), "");
    EXPECT_EQ(game::next_level_name("5 ", 0, 19), "");
    EXPECT_EQ(game::next_level_name("", 0, 19), "");
    EXPECT_EQ(game::next_level_name("99999999999", 0, 19), "");
}

TEST(LevelsThroughTheRunner, ButtonsMoveBetweenTheFixtureScenes) {
    using namespace testing_support;
    std::string dir = temp_dir("levels-runner");
    write_file(dir + "/in.txt", R"(0.2 click Canvas/tap_next      # 8 -> 9
0.4 click Canvas/tap_next      # 9 -> 10
0.6 click Canvas/play          # not "0": nothing
0.8 click Canvas/pause
1.0 click Canvas/tap_next      # paused, 10 -> 11 (gallery order) at time scale 1
1.2 click Canvas/play          # nothing
1.4 click Canvas/quake_other   # not named "restart": nothing
1.6 click Canvas/quake/restart # reloads 11
1.8 click Canvas/pause
2.0 click Canvas/climb/restart # reloads 11, still paused
)");
    RunResult r =
        run_onescreen("--headless --scene 8 --seconds 2.5 --scenes '" + levels_dir() +
                      "' --input '" + dir + "/in.txt' --events '" + dir + "/ev.jsonl' --dump '" +
                      dir + "/dump.json' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Loads and time scale events are merged into one list in the order they were logged, so "8",
    // "x1", "9" reads as a press in 8 that set the scale to 1 and then loaded 9. Presses that do
    // nothing leave no entry, and the exact comparison below would expose one that did.
    std::vector<std::string> story;
    for (auto& e : read_json_lines(dir + "/ev.jsonl")) {
        if (e["type"] == "scene_loaded") story.push_back(e["name"]);
        if (e["type"] == "time_scale") story.push_back("x" + std::to_string(e["value"].get<int>()));
    }
    // A press sets the time scale at once; its load follows at the end of that frame, and a
    // load that finds the time scale changed starts the scene at 1.
    EXPECT_EQ(story, (std::vector<std::string>{"8", "x1", "9", "x1", "10", "x0", "x1", "11", "x1",
                                               "11", "x0", "x1", "11"}));
    // The dump holds the state at the end of the run and confirms separately what the event list
    // implies.
    auto dump = Json::parse(read_file(dir + "/dump.json"));
    EXPECT_EQ(dump["scene"], "11");
    EXPECT_EQ(dump["time_scale"], 1.0) << "the climb restart's new round is not paused";
}
