// SPDX-License-Identifier: MIT
// Playthrough of "chair" by touch: a tap topples the board on the shelf, which sweeps the blue
// ball onto the second enemy (splashed away); taps dismiss the hints, GO zooms in and starts
// the hero, who rides into the bomb; the first enemy becomes a ragdoll thrown back, LIMP
// (shown only after the bomb) lets it go, and with every enemy gone the finish panel comes.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(ChairPlaythrough, TheBlueBallAndTheBombClearTheEnemiesByTouch) {
    DemoRun run = run_demo("chair", "scenes/demos/chair.txt", 7);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int h1 = run.set_active_frame("Canvas/hint_1", false);
    int h2 = run.set_active_frame("Canvas/hint_2", false);
    int h3 = run.set_active_frame("Canvas/hint_3", false);
    EXPECT_GT(h1, 0);
    EXPECT_GT(h2, h1) << "one hint per tap";
    EXPECT_GT(h3, h2);
    EXPECT_EQ(run.dump["statics"]["chair_enemy"]["c"], true) << "the blue ball knocked one out";
    EXPECT_EQ(run.set_active_frame("Canvas/limp"), run.set_active_frame("bomb", false))
        << "LIMP comes with the bomb";
    int boom = run.set_active_frame("bomb", false);
    ASSERT_GT(boom, 2 * 60) << "after the zoom started the hero";
    EXPECT_EQ(run.set_active_frame("Canvas/go", false), boom);
    EXPECT_EQ(run.set_active_frame("Canvas/won"), boom + 1 + 2 * 60)
        << "2 s after the last enemy went, with no C key";
    EXPECT_EQ(run.dump["statics"]["chair_enemy"]["d"], true);
    EXPECT_EQ(run.dump["statics"]["chair_char"]["b"], true);
    EXPECT_EQ(run.object("enemy_1"), nullptr);
    EXPECT_EQ(run.object("enemy_2"), nullptr);
    int ragdolls = 0;
    for (const auto& o : run.dump["objects"])
        if (o["path"] == "enemy_ragdoll") {
            ++ragdolls;
            for (const auto& c : o["components"]) {
                if (c["class"] == "AnimationController") {
                    EXPECT_EQ(c["fields"]["controller"], "") << "LIMP took the asset away";
                }
            }
        }
    EXPECT_EQ(ragdolls, 1) << "the splashed enemy left none";
    EXPECT_EQ(run.field("domino", "chair_domino_1", "b"), false) << "the board came to rest";
    EXPECT_GT(run.position("hero").x, 2) << "the ride went on past the bomb";
}
