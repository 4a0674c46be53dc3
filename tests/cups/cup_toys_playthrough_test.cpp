// SPDX-License-Identifier: MIT
// Playthroughs of the three small cup scenes: each demo does its scene's one thing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

struct ToyRun {
    std::vector<engine::Json> events;
    engine::Json dump;
    /// World position (or another placement key) of an object of the dump.
    engine::Json at(const std::string& path, const char* key = "position") const {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return o[key];
        ADD_FAILURE() << "no " << path;
        return engine::Json::array({0, 0, 0});
    }
    bool has(const std::string& path) const {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return true;
        return false;
    }
};

ToyRun play(const std::string& scene) {
    std::string dir = temp_dir(scene);
    RunResult r = run_onescreen("--headless --scene " + scene + " --seconds 20 --input '" +
                                source_dir() + "/scenes/demos/" + scene + ".txt' --events '" + dir +
                                "/ev.jsonl' --dump '" + dir + "/dump.json'");
    EXPECT_EQ(r.status, 0) << r.err;
    ToyRun run{read_json_lines(dir + "/ev.jsonl"),
               engine::Json::parse(read_file(dir + "/dump.json"))};
    for (auto& e : run.events) {
        if (e["type"] == "log") {
            EXPECT_NE(e["level"], "error") << e["message"];
        }
    }
    return run;
}

} // namespace

TEST(CupToysPlaythrough, CannonAimsFiresAndKnocksTheStack) {
    ToyRun run = play("cup_cannon");
    EXPECT_GT(std::fabs(run.at("cannon/barrel", "rotation")[0].get<double>() - 342), 1) << "aimed";
    auto cup = run.at("cup");
    EXPECT_GT(cup[2].get<double>(), 8) << "fired down the range";
    // The top of the stack no longer stands where it stood.
    auto top = run.at("target_6");
    EXPECT_LT(top[1].get<double>(), 2.5);
    EXPECT_FALSE(run.has("smoke")) << "the puffs are gone after 1 s";
}

TEST(CupToysPlaythrough, FallingCupIsLetGoWhenTheCupBottomArrives) {
    ToyRun run = play("falling_cup");
    bool hit = false;
    for (auto& e : run.events)
        hit = hit || (e["type"] == "set_active" && e["object"] == "hit" && e["value"] == true);
    EXPECT_TRUE(hit);
    EXPECT_TRUE(run.has("hand")) << "detached from the arm";
    EXPECT_FALSE(run.has("arm/hand"));
    auto cup = run.at("held_cup");
    EXPECT_NEAR(cup[1].get<double>(), 0.5, 0.05) << "fell onto the table";
    EXPECT_NEAR(cup[0].get<double>(), 0, 0.2);
    EXPECT_EQ(run.dump["gravity"], (engine::Json{0.0, -30.0, -0.5}));
}

TEST(CupToysPlaythrough, DragPutsTheCupOnTheSpot) {
    ToyRun run = play("cup_drag");
    auto cup = run.at("cup");
    auto spot = run.at("spot");
    EXPECT_NEAR(cup[0].get<double>(), spot[0].get<double>(), 0.1);
    EXPECT_NEAR(cup[1].get<double>(), spot[1].get<double>() + 0.51, 0.1);
    EXPECT_EQ(cup[2].get<double>(), 0.0) << "in the plane facing the camera";
}
