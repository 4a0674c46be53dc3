// SPDX-License-Identifier: MIT
// Staged cup stacking: the seven keyed sliders and their hand-overs, cups landing on bases,
// the hand marker's thresholds, the camera and the one-stage variant.
#include <gtest/gtest.h>

#include "engine/physics3d/physics3d.hpp"
#include "games/cups/cup_stack.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

/// One slider of each stage on its own object, all with three points at x = 1, 2, 3.
std::string all_stages() {
    // The order is the order of the stages, and the objects s1 to s7 are numbered from it. The key
    // list in the first test uses the same index, so the two arrays must stay in step.
    const char* classes[] = {"move_cup_towards",         "move_cup_towards_red1",
                             "move_cup_towards_red2",    "move_cup_towards_blue2",
                             "move_cup_towards_yellow1", "move_cup_towards_yellow2",
                             "move_cup_towards_yellow3"};
    // The first point lies at y 7 and z 7, away from the sliders' line. A slider that followed its
    // point in every axis would leave its own height and fail the check on y.
    std::string s = R"({"objects": [{"name": "done", "active": false},
        {"name": "p1", "position": [1, 7, 7]}, {"name": "p2", "position": [2, 0, 0]},
        {"name": "p3", "position": [3, 0, 0]})";
    // Each slider sits at a height equal to its index, which gives the tests a distinct y to
    // compare. The `per_t` panel goes to the first stage alone, whose hand-over shows it.
    for (int k = 0; k < 7; ++k)
        s += R"(, {"name": "s)" + std::to_string(k + 1) + R"(", "position": [0, )" +
             std::to_string(k) + R"(, 0], "components": [{"class": ")" + classes[k] +
             R"(", "move": 2, "cup_pointz": [{"object": "p1"}, {"object": "p2"},
             {"object": "p3"}])" +
             (k == 0 ? R"(, "per_t": {"object": "done"})" : "") + "}]}";
    return s + "]}";
}

} // namespace

// A new game for every key keeps a held key and the moved sliders of one stage from spilling over
// into the next.
TEST(CupStack, EachStageSlidesOnlyAlongXWhileItsOwnKeyIsHeld) {
    const Key keys[] = {Key::r, Key::q, Key::w, Key::e, Key::a, Key::d, Key::s};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        Game g;
        g.load(all_stages());
        EXPECT_EQ(g.rt.gravity(), (Vec3{0, -35, 0}));
        g.rt.input().key_event(keys[k], true);
        // Ten frames of 0.02 s at a speed of 2 cover 0.4 units, short of the first point at x 1,
        // so the slider is caught on its way.
        g.step(10, 0.02f);
        for (int j = 0; j < 7; ++j) {
            Vec3 p = g.obj("s" + std::to_string(j + 1)).position();
            EXPECT_NEAR(p.x, j == k ? 0.4f : 0, 1e-4f) << "stage " << j + 1;
            EXPECT_FLOAT_EQ(p.y, static_cast<float>(j)) << "only x changes";
        }
        // Held for 40 frames in total, the slider could have covered 1.6 units. Reading 1 shows
        // that it stops at the point and does not overshoot.
        g.step(30, 0.02f);
        EXPECT_NEAR(g.obj("s" + std::to_string(k + 1)).position().x, 1, 1e-4f)
            << "stops at its current point";
    }
}

// The static `x` of a stage is the index of the point it slides to, and three points allow 0 to 2.
// Once the index reaches the limit the slider has no point left, so its key must have no effect
// while other held keys keep working.
TEST(CupStack, SeveralKeysMoveEveryHeldStageAndACompletedStageStaysPut) {
    Game g;
    g.load(all_stages());
    auto& in = g.rt.input();
    in.key_event(Key::q, true);
    in.key_event(Key::d, true);
    // Index 2 selects the third point. It is set after the load, so that creating the sliders
    // cannot overwrite it.
    game::move_cup_towards_red1::x = 2;
    g.step(10, 0.02f);
    EXPECT_NEAR(g.obj("s2").position().x, 0.4f, 1e-4f) << "towards its point 3";
    EXPECT_NEAR(g.obj("s6").position().x, 0.4f, 1e-4f);
    game::move_cup_towards_red1::x = 4; // past its limit of 3
    g.step(10, 0.02f);
    EXPECT_NEAR(g.obj("s2").position().x, 0.4f, 1e-4f) << "x >= x_limit: the key does nothing";
    EXPECT_NEAR(g.obj("s6").position().x, 0.8f, 1e-4f);
}

// The limits of 3 match the three entries in `cup_pointz`. A stage whose index reaches its limit
// sets the index of the next stage to 0; the first stage then removes its own component, which is
// why it cannot do so twice.
TEST(CupStack, FirstStageHandsOverOnceThenLaterStagesRepeatTheirs) {
    Game g;
    g.load(all_stages());
    EXPECT_EQ(game::move_cup_towards::x_limit, 3);
    EXPECT_EQ(g.obj("s2").get_component<game::move_cup_towards_red1>()->x_limit, 3);
    game::move_cup_towards::x = 3;
    // A nonzero index in the second stage makes its reset visible in the next frame.
    game::move_cup_towards_red1::x = 2;
    g.step();
    EXPECT_TRUE(g.obj("done").active_self()) << "per_t shown";
    EXPECT_EQ(game::move_cup_towards_red1::x, 0);
    EXPECT_EQ(g.obj("s1").get_component<game::move_cup_towards>(), nullptr) << "removed";
    game::move_cup_towards_red1::x = 2;
    g.step();
    EXPECT_EQ(game::move_cup_towards_red1::x, 2) << "the first stage handed over once";

    // A later stage at its limit resets the next in every frame; the last resets itself.
    game::move_cup_towards_blue2::x = 3;
    for (int i = 0; i < 3; ++i) {
        // The 7 is written again before each step. If the hand-over happened just once, the second
        // pass would still read 7.
        game::move_cup_towards_yellow1::x = 7;
        g.step();
        EXPECT_EQ(game::move_cup_towards_yellow1::x, 0);
    }
    game::move_cup_towards_yellow3::x = 3;
    g.step();
    EXPECT_EQ(game::move_cup_towards_yellow3::x, 0);
}

// The first-stage slider has two points and its index is 0, so it is below its own limit and would
// not remove itself. The other slider has a single point, so an index of 1 completes it, and the
// removal must come from there.
TEST(CupStack, LaterStageRemovesAFirstStageSliderOnItsOwnObject) {
    Game g;
    g.load(R"({"objects": [{"name": "p", "position": [1, 0, 0]}, {"name": "s", "components": [
        {"class": "move_cup_towards", "cup_pointz": [{"object": "p"}, {"object": "p"}]},
        {"class": "move_cup_towards_red2", "cup_pointz": [{"object": "p"}]}]}]})");
    game::move_cup_towards_red2::x = 1;
    g.step();
    EXPECT_EQ(g.obj("s").get_component<game::move_cup_towards>(), nullptr);
    EXPECT_EQ(game::move_cup_towards_blue2::x, 0);
}

TEST(CupStack, LandingJoinsTheBaseAndMovesEveryStageOn) {
    // A count left over from an earlier round is imitated here, so that the 0 read after loading
    // cannot simply be the old value.
    game::cup_bottom_touch::t_count = 9;
    Game g;
    g.load(R"({"objects": [
        {"name": "stack", "position": [5, 0, 0], "children": [
            {"name": "base", "tag": "cup_bottom_touch", "position": [0, -0.2, 0], "components": [
                {"class": "BoxCollider", "size": [2, 0.2, 2], "trigger": true}]}]},
        {"name": "other", "tag": "ground", "position": [5, 1.5, 0], "components": [
            {"class": "BoxCollider", "size": [2, 0.2, 2], "trigger": true}]},
        {"name": "cup", "position": [5, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "cup_bottom_touch"}]}]})");
    EXPECT_EQ(game::cup_bottom_touch::t_count, 0) << "every cup clears the count at creation";
    // There is no slider in this scene, so nothing resets a stage index. Starting one at 4 shows
    // that a landing adds 1 to what is there and does not write a fixed value.
    game::move_cup_towards_yellow2::x = 4;
    SceneObject& cup = g.obj("cup");
    // The trigger tagged "ground" lies at 1.5, between the cup's start at 3 and the base. The
    // first half second tests the cup against it, the next full second brings the cup to the base.
    g.run_for(0.5);
    EXPECT_EQ(game::cup_bottom_touch::t_count, 0) << "a trigger of another tag is ignored";
    g.run_for(1);
    ASSERT_EQ(game::cup_bottom_touch::t_count, 1);
    EXPECT_EQ(cup.parent(), &g.obj("stack")) << "joins the parent of what it touched";
    // The base is a trigger and cannot hold the cup up. Losing its body is what stops the fall,
    // and from then on the cup moves only through its parent.
    EXPECT_EQ(cup.get_component<RigidBody>(), nullptr) << "its body is removed";
    EXPECT_EQ(game::move_cup_towards::x, 1);
    EXPECT_EQ(game::move_cup_towards_red1::x, 1);
    EXPECT_EQ(game::move_cup_towards_yellow2::x, 5) << "no slider of its own reset it";
    EXPECT_EQ(game::move_cup_towards_yellow3::x, 1);
    EXPECT_EQ(g.log.count(LogLevel::info, "1"), 1);
    float y = cup.position().y;
    g.obj("stack").translate({1, 0, 0});
    g.run_for(0.5);
    EXPECT_FLOAT_EQ(cup.position().y, y) << "it stays put";
    EXPECT_NEAR(cup.position().x, 6, 1e-4f) << "and moves with its base";
}

// The hand moves at each running total of rows of 7, 6, 5, 4, 3, 2 and 1 cups: 7, 13, 18, 22, 25,
// 27 and 28. The markers stand at x 1 to 7, so the hand's x tells which one it has reached.
TEST(CupStack, HandClimbsAtTheRunningTotalsAndShowsTheWinAt28) {
    Game g;
    std::string marks;
    const char* names[] = {"r1", "r2", "b2", "y1", "y2", "y3", "last_pos"};
    for (int k = 0; k < 7; ++k)
        marks += R"({"name": ")" + std::string(names[k]) + R"(", "position": [)" +
                 std::to_string(k + 1) + R"(, 0, 0]}, )";
    // The high `move` of 100 lets the hand reach its next marker within the five frames given to
    // each case. It starts at z -2, off the markers' plane, to show that its depth is kept.
    g.load(R"({"objects": [)" + marks + R"({"name": "splash", "active": false},
        {"name": "won", "active": false},
        {"name": "hand", "position": [0, 0, -2], "components": [{"class": "hand_movement",
            "move": 100, "r1": {"object": "r1"}, "r2": {"object": "r2"}, "b2": {"object": "b2"},
            "y1": {"object": "y1"}, "y2": {"object": "y2"}, "y3": {"object": "y3"},
            "last_pos": {"object": "last_pos"}, "splash": {"object": "splash"},
            "awesome_next": {"object": "won"}}]}]})");
    SceneObject& hand = g.obj("hand");
    struct Case {
        int count;
        const char* parent;
        float x;
    };
    // Count 6 is one short of the first total, so the hand must still be without a parent. Count 8
    // lies between two totals and must leave it on the first marker.
    constexpr Case cases[] = {{6, "", 0},    {7, "r1", 1},  {8, "r1", 1},  {13, "r2", 2},
                              {18, "b2", 3}, {22, "y1", 4}, {25, "y2", 5}, {27, "y3", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        game::cup_bottom_touch::t_count = c.count;
        g.step(5);
        EXPECT_EQ(hand.parent() ? hand.parent()->name() : "", c.parent);
        EXPECT_NEAR(hand.position().x, c.x, 1e-4f);
        EXPECT_NEAR(hand.position().y, c.x == 0 ? 0 : 1, 1e-4f) << "one above its target";
        EXPECT_FLOAT_EQ(hand.position().z, -2);
        EXPECT_FALSE(g.obj("won").active_self());
    }
    game::cup_bottom_touch::t_count = 28;
    g.step(5);
    EXPECT_EQ(hand.parent()->name(), "last_pos");
    EXPECT_TRUE(g.obj("won").active_self());
    EXPECT_TRUE(g.obj("splash").active_self());
    game::cup_bottom_touch::t_count = 29;
    // The hand sits one above the marker at y 1, so being carried up by 5 as its child puts it at
    // 6.
    g.obj("last_pos").translate({0, 5, 0});
    g.step(5);
    EXPECT_NEAR(hand.position().y, 6, 1e-4f) << "past 28 it stops moving, still a child";
    EXPECT_TRUE(g.obj("won").active_self());
}

// The camera and the cup each copy just one axis of their target. The other coordinates of the
// target differ from theirs on purpose, so following a wrong axis would show.
TEST(CupStack, CameraFollowsInDepthAndTheOneStageVariantAnswersZAndP) {
    Game g;
    // P is the game's here, as in scene "16".
    g.load(R"({"pause_key": "game", "objects": [{"name": "p", "position": [3, 4, 20]},
        {"name": "cam", "position": [1, 2, 0], "components": [{"class": "cam_sort",
            "p": {"object": "p"}}]},
        {"name": "restart", "active": false}, {"name": "spot", "position": [-2, 9, 9]},
        {"name": "blue", "position": [0, 1, 1], "components": [{"class": "move_blue_on_red",
            "move": 1, "pointzzzz": {"object": "spot"}, "restart_panel": {"object": "restart"}}]}]})");
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -35, 0}));
    g.step();
    // The camera keeps its own x and y and ends 14 short of the target's depth of 20.
    EXPECT_EQ(g.obj("cam").position(), (Vec3{1, 2, 6}));
    g.rt.input().key_event(Key::z, true);
    g.step(10, 0.05f);
    // Ten frames of 0.05 s at speed 1 move the cup 0.5 towards x -2, while y and z stay at 1
    // although the spot lies at 9 in both.
    EXPECT_EQ(g.obj("blue").position(), (Vec3{-0.5f, 1, 1}));
    EXPECT_FALSE(g.obj("restart").active_self());
    g.rt.input().key_event(Key::p, true);
    g.step();
    EXPECT_TRUE(g.obj("restart").active_self());
}
