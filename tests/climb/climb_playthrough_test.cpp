// SPDX-License-Identifier: MIT
// Playthrough of scene "1": the pointer works the two on-screen controls in turn up to the
// finish line, then the restart button reloads the race.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/test_support.hpp"

using namespace testing_support;

// Drives the whole program headless through run_onescreen and judges it by what it leaves behind:
// exit status, event log and JSON dump. The tests differ in their input: alternating pointer
// presses followed by a restart, two touches held together, and the scene's own demo script. Each
// one works in a directory from temp_dir, and the output files are read only once the run has
// returned status 0.
TEST(ClimbRacePlaythrough, ControlsReachTheFinishAndRestartReportsAgain) {
    std::string dir = temp_dir("climb");
    std::ostringstream script;
    // Left control centre (160, 130), right (560, 130): hold each in turn for 0.45 s.
    double t = 0.3;
    // Press i starts at 0.3 + 0.5 * i and lasts 0.45 s, so 0.05 s separates one release from the
    // next press. The last press runs from 9.8 to 10.25 s, which is over before the restart click
    // at 11 s.
    for (int i = 0; i < 20; ++i, t += 0.5) {
        int x = i % 2 == 0 ? 160 : 560;
        script << t << " pointer_down " << x << " 130\n"
               << t + 0.45 << " pointer_up " << x << " 130\n";
    }
    // This click names an object path instead of coordinates. At 11 s it leaves 1.5 s of the 12.5
    // s run for the reload.
    script << "11 click Canvas/won2/restart\n";
    write_file(dir + "/in.txt", script.str());
    RunResult r = run_onescreen("--headless --scene 1 --seconds 12.5 --input '" + dir +
                                "/in.txt' --events '" + dir + "/ev.jsonl' --data-dir '" + dir +
                                "/data' --dump '" + dir + "/dump.json'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");

    // Holds just scene loads and analytics reports, in order, so other events cannot shift the
    // indexes checked below. Two entries are loads, which is why the queue file should hold size()
    // - 2 lines.
    std::vector<std::string> story;
    int finished_frame = -1;
    for (auto& e : events) {
        std::string type = e["type"];
        if (type == "scene_loaded") story.push_back("load " + e["name"].get<std::string>());
        if (type == "analytics") {
            story.push_back(e["event"].get<std::string>());
            if (e["event"] == "game_finished") {
                EXPECT_EQ(e["score"], 10.0);
                // The finish may be reported more than once; the first report is the one compared
                // with the restart time.
                if (finished_frame < 0) finished_frame = e["frame"];
            }
        }
        EXPECT_NE(type, "time_scale") << "the climb restart leaves the time scale alone";
        if (type == "log") {
            EXPECT_NE(e["level"], "error") << e["message"];
        }
    }
    // The least possible story is load, start, finish, load, start. Repeated finish reports may
    // sit in the middle, so the reload is checked from the back.
    ASSERT_GE(story.size(), 5u) << r.err;
    EXPECT_EQ(story[0], "load 1");
    EXPECT_EQ(story[1], "game_started");
    EXPECT_EQ(story[2], "game_finished") << "reached the finish line";
    EXPECT_LT(finished_frame, 11 * 60) << "before the restart";
    EXPECT_EQ(story[story.size() - 2], "load 1");
    EXPECT_EQ(story.back(), "game_started") << "the reloaded race reports a new start";

    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    EXPECT_EQ(dump["scene"], "1");
    EXPECT_EQ(dump["time_scale"], 1.0);
    // The analytics queue in the data directory holds every report.
    EXPECT_EQ(read_json_lines(dir + "/data/analytics.jsonl").size(), story.size() - 2);
}

TEST(ClimbRacePlaythrough, TwoFingersHoldBothControlsAndBothHandsClimb) {
    std::string dir = temp_dir("climb-touch");
    write_file(dir + "/in.txt", "0.3 touch_down 0 160 130\n"
                                "0.35 touch_down 1 560 130\n"
                                "2.3 touch_up 0 160 130\n"
                                "2.3 touch_up 1 560 130\n");
    RunResult r =
        run_onescreen("--headless --scene 1 --seconds 2.5 --input '" + dir +
                      "/in.txt' --data-dir '" + dir + "/data' --dump '" + dir + "/dump.json'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    // A path missing from the dump reads as 0 through operator[], so an absent hand fails the
    // height checks too.
    std::map<std::string, float> height;
    for (auto& o : dump["objects"]) height[o["path"]] = o["position"][1].get<float>();
    // Both hands start at 2.6 and climb for about 2 s.
    EXPECT_GT(height["p_left_hand"], 4.5f);
    EXPECT_GT(height["p_right_hand"], 4.5f);
}

TEST(ClimbRacePlaythrough, DemoClimbsToTheWinAndQuits) {
    std::string dir = temp_dir("climb-demo");
    // The 60 s are only an upper limit, since the demo script quits at about 10 s.
    RunResult r = run_onescreen("--headless --scene 1 --seconds 60 --input '" + source_dir() +
                                "/scenes/demos/1.txt' --events '" + dir +
                                "/ev.jsonl' --data-dir '" + dir + "/data'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");
    bool won = false, finished = false;
    for (auto& e : events) {
        // The type is tested first so that "object" is read as a string only from set_active
        // events. The prefix match accepts either of the won panels.
        won = won || (e["type"] == "set_active" && e["value"] == true &&
                      e["object"].get<std::string>().rfind("Canvas/won", 0) == 0);
        finished = finished || (e["type"] == "analytics" && e["event"] == "game_finished");
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(finished);
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["type"], "quit") << "the demo ends itself";
    EXPECT_NEAR(events.back()["t"].get<double>(), 10, 0.02);
}
