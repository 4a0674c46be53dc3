// SPDX-License-Identifier: MIT
// Playthrough of scene "4": the demo holds the forward control and taps JUMP before each pool;
// the runner reaches the finish block ahead of the yellow rival and the won panel opens. A
// rival first over the line, or a runner off the course, loses the race.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(JumpRacePlaythrough, ForwardAndJumpsReachTheFinishAheadOfTheRival) {
    DemoRun run = run_demo("4", "scenes/demos/4.txt", 14);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int won = run.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the runner entered the finish block";
    EXPECT_LT(won, 12 * 60);

    const float finish_z = run.position("finish").z;
    EXPECT_GT(run.position("runner").z, finish_z);
    EXPECT_GT(run.position("runner").y, 0.3f) << "on the lane, not in a pool";
    EXPECT_LT(run.position("rival").z, finish_z - 3) << "the rival is still well behind";
    EXPECT_GT(run.position("rival").z, 10) << "but it did run, hopping all the way";
    // Coins on the way vanished with their effects.
    EXPECT_FALSE((*run.object("coin_1"))["active"].get<bool>());
    EXPECT_GE(run.set_active_frame("coin_3", false), 0);
}

TEST(JumpRacePlaythrough, AWaitingPlayersRivalHopsOnTheSpotInViewAhead) {
    // Ten seconds without a press: the rival hops against its start block, on its lane.
    DemoRun idle = run_demo("4", "scenes/demos/4_wait.txt", 10);
    ASSERT_EQ(idle.result.status, 0) << idle.result.err;
    const engine::Vec3 rival = idle.position("rival");
    EXPECT_GT(rival.y, 0.3f) << "still on its lane";
    EXPECT_GT(rival.z, idle.position("runner").z + 1) << "ahead of the runner, in view";
    EXPECT_EQ(idle.set_active_frame("Canvas/lost_race"), -1);
    EXPECT_EQ(idle.set_active_frame("Canvas/lost_fall"), -1);
}

TEST(JumpRacePlaythrough, TheRivalFirstOverTheLineOrARunnerOffTheCourseLosesTheRace) {
    struct Case {
        const char* demo;
        double seconds;
        const char* panel;
    };
    const Case cases[] = {{"4_pool", 16, "Canvas/lost_race"}, {"4_off", 6, "Canvas/lost_fall"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo);
        DemoRun run = run_demo("4", std::string("scenes/demos/") + c.demo + ".txt", c.seconds);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_GT(run.set_active_frame(c.panel), 0);
        EXPECT_EQ(run.set_active_frame("Canvas/won"), -1);
        // The race is over: the finish block takes no runner now.
        const engine::Json* finish = run.object("finish");
        ASSERT_NE(finish, nullptr);
        for (const auto& comp : (*finish)["components"]) {
            if (comp["class"] == "jump_game_finish_cube") {
                EXPECT_EQ(comp["enabled"], false);
            }
        }
        if (std::string(c.demo) == "4_pool") {
            EXPECT_LT(run.position("runner").y, 0) << "in the first pool";
        }
    }
}
