// SPDX-License-Identifier: MIT
// Playthrough of scene "20" with its shipped demo: the viewpoints, five M presses, the hand
// slid by the "Vertical" axis, the Z throw, the coins, the end view and the strike on the end
// target; then the won panel's next button, which does nothing in the last level.
#include <gtest/gtest.h>

#include <map>

#include "support/test_support.hpp"

using namespace testing_support;

TEST(KnifeRunPlaythrough, DemoThrowsTheKnifeIntoTheEndTarget) {
    std::string dir = temp_dir("knife");
    RunResult r =
        run_onescreen("--headless --scene 20 --seconds 18 --input '" + source_dir() +
                      "/scenes/demos/20.txt' --events '" + dir + "/ev.jsonl' --data-dir '" + dir +
                      "/data' --dump '" + dir + "/dump.json'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");

    int loads = 0;
    std::map<std::string, double> first_shown; // object path -> time first activated
    std::vector<float> scales;                 // time scales set, without repeats
    for (auto& e : events) {
        const std::string type = e["type"];
        if (type == "scene_loaded") ++loads;
        if (type == "log") {
            EXPECT_NE(e["level"], "error") << e["message"];
        }
        if (type == "set_active" && e["value"] == true && !first_shown.count(e["object"]))
            first_shown[e["object"]] = e["t"];
        if (type == "time_scale" && (scales.empty() || scales.back() != e["value"].get<float>()))
            scales.push_back(e["value"]);
    }
    EXPECT_EQ(loads, 1) << "the next button of the last level loads nothing";
    for (const char* p :
         {"Canvas/lol", "Canvas/wow_text", "money", "paper_pieces", "knife_spark", "knife/fire",
          "end_target/crack", "end_target/spark", "confetti", "Canvas/won"})
        EXPECT_TRUE(first_shown.count(p)) << p;
    EXPECT_LT(first_shown["Canvas/lol"], 5.8) << "on the fifth press";
    EXPECT_LT(first_shown["knife/fire"], first_shown["end_target/crack"]) << "end view first";
    EXPECT_LT(first_shown["Canvas/won"], 17.0) << "won before the next button is tried";
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_NEAR(scales[0], 0.9f, 1e-6f) << "the throw";
    EXPECT_NEAR(scales[1], 0.7f, 1e-6f) << "past the gate";
    EXPECT_EQ(scales[2], 1.0f) << "after the strike";

    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    EXPECT_EQ(dump["scene"], "20");
    EXPECT_EQ(dump["time_scale"], 1.0);
    const auto& st = dump["statics"];
    EXPECT_EQ(st["knife_rotate"]["ffff"], true);
    EXPECT_EQ(st["knife_rotate"]["yyyy"], 0);
    EXPECT_GE(st["knife_rotate"]["abcd"], 5);
    EXPECT_EQ(st["knife_cam"]["dddd"], true) << "the final view was reached";
    EXPECT_EQ(st["knife_money_text"]["money_score"], 270) << "three coins";
    for (auto& o : dump["objects"])
        if (o["path"] == "knife") {
            EXPECT_NEAR(o["position"][2].get<double>(), 42.6, 0.6) << "stuck in the target";
        }
}
