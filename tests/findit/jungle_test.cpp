// SPDX-License-Identifier: MIT
// The jungle pieces: pointer hand, rising markers, hint key, walker and pop-in panel.
#include <gtest/gtest.h>

#include <cmath>

#include "games/findit/jungle.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

TEST(JungleHand, FollowsThePointerAtItsOwnDepth) {
    Game g;
    g.load(R"({"objects": [
        {"name": "cam", "tag": "MainCamera", "position": [1, 2, -10], "components": [
            {"class": "Camera", "orthographic": true, "orthographic_size": 8}]},
        {"name": "hand", "position": [0, 0, -3], "components": [{"class": "find_it_hand"}]}]})");
    // 1280 pixels span 16 units: 80 pixels a unit, the screen centre at the camera.
    g.rt.input().pointer_move({360 + 160, 640 - 80});
    g.step();
    // The pointer is 160 pixels right of the centre and 80 below it, which is 2 units and 1 unit.
    // From the camera at (1, 2) that gives (3, 1), while z stays at the hand's own -3 and does not
    // take the camera's.
    EXPECT_LT(distance(g.obj("hand").position(), {3, 1, -3}), 1e-3f);
}

TEST(JungleMarkers, RiseWhenStartedAndShowTheirIconAboveTheLimit) {
    game::jungle_go_up::b = game::jungle_go_up_torch::b = false;
    Game g;
    g.load(R"({"objects": [
        {"name": "ui_gun", "active": false}, {"name": "ui_torch", "active": false},
        {"name": "ball_marker", "components": [{"class": "jungle_go_up", "x_speed": 1,
            "y_speed": 2, "h": 3, "ui_gun": {"object": "ui_gun"}}]},
        {"name": "gun_marker", "rotation": [0, 90, 0], "components": [{"class": "jungle_go_up_torch",
            "x_speed": 1, "y_speed": 2, "h": 3, "ui_torch": {"object": "ui_torch"}}]},
        {"name": "high", "position": [0, 9, 0], "components": [{"class": "jungle_go_up", "h": 3,
            "ui_gun": {"object": "ui_torch"}}]}]})");
    // Neither marker is started yet, but "high" stands at 9 with a limit of 3, so the limit is
    // tested even while waiting. Its icon field points at ui_torch, which is why that icon
    // appears.
    g.step();
    EXPECT_FALSE(g.obj("high").active_self()) << "above its limit at the start: done at once";
    EXPECT_TRUE(g.obj("ui_torch").active_self()) << "found or not";
    // Hidden again so that the check at the end can show that the gun's marker turned it on.
    g.obj("ui_torch").set_active(false);
    g.run_for(1);
    EXPECT_EQ(g.obj("ball_marker").position().y, 0.0f) << "waiting";

    game::jungle_go_up::b = true;
    game::jungle_go_up_torch::b = true;
    // Sixty frames are one second, which gives 1 unit of drift and 2 of rise, still under the
    // limit of 3, so the icons stay hidden until the next second.
    g.step(60);
    EXPECT_LT(distance(g.obj("ball_marker").position(), {1, 2, 0}), 1e-3f);
    // Along its own axes (0, y, x): turned 90 degrees, its z drift runs along world x.
    EXPECT_LT(distance(g.obj("gun_marker").position(), {1, 2, 0}), 1e-3f);
    EXPECT_FALSE(g.obj("ui_gun").active_self());
    g.run_for(1);
    EXPECT_FALSE(g.obj("ball_marker").active_self());
    EXPECT_FALSE(g.obj("gun_marker").active_self());
    EXPECT_TRUE(g.obj("ui_gun").active_self());
    EXPECT_TRUE(g.obj("ui_torch").active_self());
}

TEST(JungleControl, TheZKeyShowsAllThree) {
    Game g;
    g.load(R"({"objects": [{"name": "s", "active": false}, {"name": "d", "active": false},
        {"name": "o", "active": false}, {"name": "c", "components": [{"class": "jungle_control",
            "s": {"object": "s"}, "d": {"object": "d"}, "o": {"object": "o"}}]}]})");
    // Another key is held first, to show that the control does not answer to just any key.
    g.rt.input().key_event(Key::x, true);
    g.step(3);
    EXPECT_FALSE(g.obj("s").active_self());
    g.rt.input().key_event(Key::z, true);
    g.step();
    for (const char* n : {"s", "d", "o"}) EXPECT_TRUE(g.obj(n).active_self()) << n;
}

TEST(JungleWalker, PacesBetweenTheEndsAndTurnsOncePerEnd) {
    Game g;
    g.load(R"({"objects": [{"name": "man", "position": [0, -2, 4], "rotation": [0, 90, 0],
        "components": [{"class": "jungle_men", "xx": 3, "speed": 2}]}]})");
    int turns = 0;
    // Starts at the scene's own angle, so the first frame is not counted as a turn.
    float last_y = 90;
    const float dt = 1.0f / 60;
    for (int i = 0; i < 380; ++i) { // a little over two periods of pi seconds
        g.step(1, dt);
        SceneObject& man = g.obj("man");
        float t = static_cast<float>(g.rt.game_time());
        // The position comes from the clock and not from added steps: at t = 0 it is 0, and at
        // pi/4 s the sine is -1 and x is -3, so he walks to the left end first.
        ASSERT_NEAR(man.position().x, -3 + 6 * (std::sin(-2 * t) + 1) / 2, 1e-4f);
        EXPECT_EQ(man.position().y, -2);
        float y = man.euler_angles().y;
        if (std::fabs(y - last_y) > 1) {
            ++turns;
            EXPECT_GT(std::fabs(man.position().x), 2.9f) << "turns only at an end";
            // An angle and its negative add up to 0 or to a full circle, depending on how the
            // engine reports them: 90 and 270 give 360, and the remainder is 0 either way.
            EXPECT_NEAR(std::fmod(y + last_y, 360.0f), 0, 1e-2f) << "the y angle negated";
        }
        last_y = y;
    }
    // The ends come at about 0.79, 2.36, 3.93 and 5.50 s. The loop stops at 6.33 s, before the
    // fifth at 7.07 s.
    EXPECT_EQ(turns, 4) << "two ends a period, once each";
}

TEST(JunglePanel, PopsInThenClosesFollowingTheClock) {
    Game g;
    g.load(R"({"objects": [{"name": "panel", "components": [
        {"class": "jungle_shrink_center", "speed": 2}]}]})");
    EXPECT_EQ(g.obj("panel").local_scale().x, 0.0f) << "at creation";
    auto* p = g.obj("panel").get_component<game::jungle_shrink_center>();
    g.run_for(1);
    float popped = g.obj("panel").local_scale().x;
    EXPECT_GE(popped, 0.95f);
    g.run_for(2);
    // Compared exactly, since the scale is no longer written once the pop-in has stopped, even
    // though the clock runs on.
    EXPECT_EQ(g.obj("panel").local_scale().x, popped) << "the pop-in stops once at 0.95";

    p->bb();
    g.step();
    float t = static_cast<float>(g.rt.game_time());
    // Closing uses the game clock and not the time since bb(), so the scale jumps instead of
    // carrying on from 0.95. Here t is about 3.02 s, which gives roughly 0.38.
    EXPECT_NEAR(g.obj("panel").local_scale().x, (1 + std::sin(2 * t)) / 2, 1e-4f);
    // Four seconds are more than one period of pi seconds at speed 2, so the sine surely passes
    // its lowest point, where the panel closes.
    g.run_for(4);
    EXPECT_FALSE(g.obj("panel").active_self());
    EXPECT_FALSE(p->b);
    EXPECT_TRUE(p->a);

    // Closing asked for during the pop-in takes over at once.
    Game early;
    early.load(R"({"objects": [{"name": "panel", "components": [
        {"class": "jungle_shrink_center", "speed": 2}]}]})");
    // After three frames the pop-in is still under way, so the next frame shows which of the two
    // formulas writes the scale.
    early.step(3);
    early.obj("panel").get_component<game::jungle_shrink_center>()->bb();
    early.step();
    float te = static_cast<float>(early.rt.game_time());
    EXPECT_NEAR(early.obj("panel").local_scale().x, (1 + std::sin(2 * te)) / 2, 1e-4f);
}
