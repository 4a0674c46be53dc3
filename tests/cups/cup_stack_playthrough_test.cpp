// SPDX-License-Identifier: MIT
// Playthrough of scene "16": its demo holds the stage keys (several at once, two of them by a
// finger on the on-screen controls) through the 28 landings to the won panel.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

using namespace testing_support;

TEST(CupStackPlaythrough, DemoLandsAll28CupsInTheirRowsAndWins) {
    std::string dir = temp_dir("cupstack");
    RunResult r = run_onescreen("--headless --scene 16 --seconds 30 --input '" + source_dir() +
                                "/scenes/demos/16.txt' --events '" + dir + "/ev.jsonl' --dump '" +
                                dir + "/dump.json'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> landings;
    std::vector<std::string> shown;
    for (auto& e : read_json_lines(dir + "/ev.jsonl")) {
        if (e["type"] == "log") {
            EXPECT_NE(e["level"], "error") << e["message"];
            std::string m = e["message"];
            if (!m.empty() && m.find_first_not_of("0123456789") == std::string::npos)
                landings.push_back(std::stoi(m));
        }
        if (e["type"] == "set_active" && e["value"] == true) shown.push_back(e["object"]);
    }
    ASSERT_EQ(landings.size(), 28u) << "one logged count per landing";
    for (int i = 0; i < 28; ++i) EXPECT_EQ(landings[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Canvas/row_done", "splash", "Canvas/won"}));

    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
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
    for (auto& o : dump["objects"]) {
        if (o["name"] == "blue_cup") {
            EXPECT_NEAR(o["position"][0].get<double>(), 3.55, 1e-3) << "Z slid it to its spot";
        }
    }
}
