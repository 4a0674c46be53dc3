// SPDX-License-Identifier: MIT
// Playthrough of scene "19": the skipper jumps by itself and scores, the rope speeds up at 10
// and soon knocks the skipper off; the lost panel's AGAIN button reloads with the score at -1.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

namespace {
int score(const DemoRun& run) { return run.dump["statics"]["scorescript"]["scorevalue"]; }
float rope_speed(const DemoRun& run) {
    return run.field("rope", "skipping_rotate_rope", "speed").get<float>();
}
} // namespace

TEST(SkippingPlaythrough, TheScoreRisesTheRopeSpeedsUpAndTheSkipperFalls) {
    // The demo cut before its restart: the fall is the end of the run.
    DemoRun run = run_demo("19", "scenes/demos/19.txt", 15);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int lost = run.set_active_frame("Canvas/lost");
    ASSERT_GT(lost, 0);
    EXPECT_GE(score(run), 10) << "the skipper skipped the first ten turns";
    EXPECT_LT(score(run), 20);
    EXPECT_EQ(rope_speed(run), -250) << "the step at 10";
    EXPECT_LT(run.position("skipper").y, -8.55f);
}

TEST(SkippingPlaythrough, AgainReloadsTheSceneWithTheScoreFromMinusOne) {
    DemoRun run = run_demo("19", "scenes/demos/19.txt", 18);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int loads = 0, reload = -1;
    for (const auto& e : run.events)
        if (e["type"] == "scene_loaded") {
            ++loads;
            reload = e["frame"];
        }
    EXPECT_EQ(loads, 2);
    EXPECT_GT(reload, run.set_active_frame("Canvas/lost"));
    EXPECT_EQ(run.dump["scene"], "19");
    // Two seconds after the restart the skipper has landed a few times, counted from -1.
    EXPECT_GE(score(run), 0);
    EXPECT_LE(score(run), 3);
    EXPECT_EQ(rope_speed(run), -200);
    EXPECT_FALSE((*run.object("Canvas/lost"))["active"].get<bool>());
    EXPECT_GT(run.position("skipper").y, 0.2f) << "on the platform again";
}
