// SPDX-License-Identifier: MIT
// show_while: a control shown exactly while the object it waits on is in the right state.
#include <gtest/gtest.h>

#include "frame/cues.hpp"
#include "support/test_support.hpp"

using testing_support::Game;

TEST(ShowWhile, FollowsTheWatchedObjectEitherWay) {
    Game g;
    g.load(R"({"objects": [
        {"name": "door"}, {"name": "deal"}, {"name": "knock", "active": false},
        {"name": "cues", "components": [
            {"class": "show_while", "target": {"object": "deal"}, "watched": {"object": "door"},
             "while_active": false},
            {"class": "show_while", "target": {"object": "knock"},
             "watched": {"object": "door"}}]}]})");
    g.step();
    EXPECT_FALSE(g.obj("deal").active_self()) << "hidden from the first frame";
    EXPECT_TRUE(g.obj("knock").active_self()) << "shown from the first frame";
    g.obj("door").set_active(false);
    g.step();
    EXPECT_TRUE(g.obj("deal").active_self());
    EXPECT_FALSE(g.obj("knock").active_self());
    g.obj("door").set_active(true);
    g.step();
    EXPECT_FALSE(g.obj("deal").active_self()) << "it follows back too";
    EXPECT_TRUE(g.obj("knock").active_self());
}
