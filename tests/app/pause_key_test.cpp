// SPDX-License-Identifier: MIT
// The P key through the runner and an input script (as a window plays it): the runner's pause
// in a scene without pause buttons, a scene's own pause panel, and a scene that keeps P.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

std::vector<engine::Json> of_type(const DemoRun& r, const std::string& type) {
    std::vector<engine::Json> out;
    for (const auto& e : r.events)
        if (e["type"] == type) out.push_back(e);
    return out;
}

} // namespace

// Tower defence plays by itself and shows its won panel at frame 969. Paused for two seconds
// at 1 s, it stands still and then plays on as if the pause had never been: 120 frames later
// the same panel, and the same scene as an unpaused run two seconds shorter.
TEST(PauseKeyRun, TheRunnersPauseStopsTheGameAndResumesWhereItStood) {
    DemoRun plain = run_script("tower_defense", "", 17);
    DemoRun paused = run_script("tower_defense", "1 key_tap P\n3 key_tap P\n", 19);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    ASSERT_EQ(paused.result.status, 0) << paused.result.err;
    EXPECT_TRUE(paused.errors().empty());

    auto pauses = of_type(paused, "pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[0]["frame"], 60);
    EXPECT_EQ(pauses[1]["paused"], false);
    EXPECT_EQ(pauses[1]["frame"], 180);
    EXPECT_EQ(pauses[0]["t"], pauses[1]["t"]) << "no run time passes while paused";
    ASSERT_EQ(plain.set_active_frame("Canvas/won"), 969);
    EXPECT_EQ(paused.set_active_frame("Canvas/won"), 969 + 120);
    for (const auto& e : paused.events) {
        int f = e["frame"].get<int>();
        if (f > 60 && f < 180) ADD_FAILURE() << "an event while paused: " << e.dump();
    }

    EXPECT_EQ(paused.dump["paused"], false);
    EXPECT_EQ(paused.dump["game_time"], plain.dump["game_time"]);
    ASSERT_EQ(paused.dump["objects"].size(), plain.dump["objects"].size());
    // Objects in creation order; several beetles share a path.
    for (size_t i = 0; i < plain.dump["objects"].size(); ++i) {
        const auto &o = plain.dump["objects"][i], &p = paused.dump["objects"][i];
        ASSERT_EQ(p["path"], o["path"]);
        EXPECT_EQ(p["position"], o["position"]) << o["path"];
        EXPECT_EQ(p["rotation"], o["rotation"]) << o["path"];
    }
}

// In the planet defender P presses its own pause button (the PAUSED panel, time scale 0) and
// then its resume button; the runner's pause stays out of it.
TEST(PauseKeyRun, PPressesTheScenesOwnPauseAndResume) {
    DemoRun r =
        run_script("2", "0.5 click Canvas/play_panel/play\n1.5 key_tap P\n2.5 key_tap P\n", 3);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty());
    EXPECT_EQ(r.set_active_frame("Canvas/resume_panel", true), 90);
    EXPECT_EQ(r.set_active_frame("Canvas/resume_panel", false), 150);
    auto scales = of_type(r, "time_scale");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[scales.size() - 2]["value"], 0);
    EXPECT_EQ(scales.back()["value"], 1);
    EXPECT_TRUE(of_type(r, "pause").empty());
}

// Scene "16" keeps P for its game: it opens the restart panel there.
TEST(PauseKeyRun, SceneSixteenKeepsPForItsRestartPanel) {
    DemoRun r = run_script("16", "0.5 key_tap P\n", 1);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.set_active_frame("Canvas/restart_panel", true), 30);
    EXPECT_TRUE(of_type(r, "pause").empty());
    EXPECT_EQ(r.dump["paused"], false);
}
