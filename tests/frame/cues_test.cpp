// SPDX-License-Identifier: MIT
// show_while: a control shown exactly while the object it waits on is in the right state.
#include <gtest/gtest.h>

#include "frame/cues.hpp"
#include "support/test_support.hpp"

using testing_support::Game;

// Steps small scenes frame by frame and checks that objects are shown or hidden by the state of
// others. One component copies a watched object's active state, or its opposite, onto a target in
// both directions; the other shows its target a set delay after the last active object with a tag
// is gone.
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

TEST(ShowWhenNone, ThePanelComesOnlyOnceEveryFigureOfTheTagIsGone) {
    Game g;
    g.load(R"({"objects": [{"name": "won", "active": false},
        {"name": "e1", "tag": "enemy"}, {"name": "e2", "tag": "enemy"},
        {"name": "goal", "components": [{"class": "show_when_none",
            "tag": "enemy", "target": {"object": "won"}, "delay": 1}]}]})");
    g.step();
    g.obj("e1").set_active(false); // an inactive one counts as gone
    // Three seconds is well past the delay of 1, so the wait cannot have begun while e2 was
    // standing.
    g.run_for(3);
    EXPECT_FALSE(g.obj("won").active_self()) << "one enemy still stands";
    g.rt.destroy(g.obj("e2"));
    // The delay counts from the destruction of e2: still hidden at 0.9 s, shown by 1.1 s.
    g.run_for(0.9);
    EXPECT_FALSE(g.obj("won").active_self()) << "the ragdolls have their moment first";
    g.run_for(0.2);
    EXPECT_TRUE(g.obj("won").active_self());
}
