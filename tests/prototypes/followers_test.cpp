// SPDX-License-Identifier: MIT
// Camera followers at their fixed offsets, the piece removed once the field trigger fired,
// the proximity checker's flags, the pointer logger and the pieces without behaviour.
#include <gtest/gtest.h>

#include "games/drawfoot/draw_football.hpp"
#include "games/prototypes/followers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// Builds a tiny scene from JSON for each check, steps it, and reads the positions, static flags or
// log lines left behind. The cameras and the proximity checker run through tables, with a new Game
// for each row. The flags are static fields that outlive a Game, so values set in one row or test
// are still there in the next unless written again.
TEST(Followers, EachCameraKeepsItsOffsetFromTheFollowedObject) {
    struct Case {
        const char* cls;
        const char* field;
        // The full position after one step. A coordinate not taken from the car keeps the camera's
        // own value or a set one: yo_cam stays at x 10 and y 20, while z becomes 3 - 9 = -6.
        Vec3 expected;
    };
    // Own position (10, 20, 30); followed object at (1, 2, 3).
    const Case cases[] = {
        {"anaconda_cam", "car", {1, 20, 3 - 5}},
        {"cam_wizard", "a", {10, 2.2f, 3 - 1.1f}},
        {"yo_cam", "car", {10, 20, 3 - 9}},
        {"zone_game_cam", "p", {1, 20, 3 - 6.47f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Game g;
        // Class and field names are spliced into the text, as each camera calls its followed
        // object by another field name.
        g.load(std::string(R"({"objects": [{"name": "car", "position": [1, 2, 3]},
            {"name": "cam", "position": [10, 20, 30], "components": [{"class": ")") +
               c.cls + R"(", ")" + c.field + R"(": {"object": "car"}}]}]})");
        g.step();
        Vec3 p = g.obj("cam").position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        g.obj("car").set_position({-4, 0, 8});
        g.step();
        // The car's z goes from 3 to 8. All four cameras take z from it, so a larger z shows that
        // the offset is applied again, not just once.
        EXPECT_GT(g.obj("cam").position().z, c.expected.z) << "follows when it moves";
    }
}

TEST(Set1Enemy, RemovesItselfOnlyOnceTheFieldTriggerHasFired) {
    Game g;
    g.load(R"({"objects": [{"name": "e", "components": [{"class": "set1_enemy"}]}]})");
    g.step(5);
    EXPECT_NE(g.rt.find("e"), nullptr);
    // Set by hand in place of a ball reaching the field.
    game::move_field::x = true;
    g.step();
    EXPECT_EQ(g.rt.find("e"), nullptr);
}

TEST(ProximityFlags, TheBallInsideTheSquareClearsTheThreeFlags) {
    EXPECT_TRUE(game::p1::b) << "true when the class is first used";
    struct Case {
        const char* name;
        Vec3 ball;
        bool cleared;
    };
    // The bound is strict: x = 1 does not count as inside. Height is ignored, as the inside case
    // has y = 9.
    const Case cases[] = {
        {"inside", {0.5f, 9, -0.5f}, true},
        {"on the edge in x", {1, 0, 0}, false},
        {"outside in z", {0, 0, 1.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.load(R"({"objects": [{"name": "ball"}, {"name": "check", "components": [
            {"class": "p1", "player_ball": {"object": "ball"}}, {"class": "p2"},
            {"class": "p3"}, {"class": "p4"}]}]})");
        // Needed for every row: the first one clears these flags, and the later rows expect them
        // still set.
        game::p2::b = game::p3::b = game::p4::b = true;
        g.obj("ball").set_position(c.ball);
        g.step();
        EXPECT_EQ(game::p2::b, !c.cleared);
        EXPECT_EQ(game::p3::b, !c.cleared);
        EXPECT_EQ(game::p4::b, !c.cleared);
    }
}

TEST(DragYo, LogsThePressThePointWhileHeldAndTheRelease) {
    Game g;
    g.load(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"class": "Camera"}]},
        {"name": "logger", "components": [{"class": "drag_yo"}, {"class": "among_player"},
            {"class": "skybridge_player"}]}]})");
    auto& in = g.rt.input();
    in.pointer_move({100, 200});
    in.pointer_button(0, true);
    g.step();
    EXPECT_EQ(g.log.count(LogLevel::info, "mouse is down"), 1);
    g.step();
    in.pointer_button(0, false);
    g.step();
    EXPECT_EQ(g.log.count(LogLevel::info, "mouse is up"), 1);
    // Point lines are counted by their bracket, which the two mouse messages lack. The button is
    // down for two steps and up for the third, hence two.
    EXPECT_EQ(g.log.count(LogLevel::info, "("), 2) << "a point each held frame";
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}
