// SPDX-License-Identifier: MIT
// Ball sort: counters and targets by scene name, balls through one gate or a chain of four,
// the containers' wrong-colour loss, the pole's two controls, coins and the feeder.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics3d/physics3d.hpp"
#include "frame/counters.hpp"
#include "games/cups/ball_sort.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Two counters share one object but have separate panels, so a test can tell which of them reached
// its target. Both panels start inactive, which means an active one proves that its counter showed
// it.
const char* k_counters = R"({"objects": [
    {"name": "won", "active": false}, {"name": "won16", "active": false},
    {"name": "c", "components": [{"class": "detector1", "n": {"object": "won"}},
                                 {"class": "d1", "n": {"object": "won16"}}]}]})";

/// A ball over a gate tagged `gate_tag` with a floor under it, and the templates it copies.
std::string gate_scene(const std::string& extra_objects,
                       const std::string& ball_class = "ball_detect",
                       const std::string& ball_fields = "") {
    // The pieces are spliced into raw JSON, so `ball_fields` and `extra_objects` must begin with a
    // comma when they are not empty: the first continues the ball's component after "d", the
    // second continues the object list after the ball. The floor's top is at y 0 (centre -0.5 plus
    // half of 1), so a ball of radius 0.3 dropped from 3 comes to rest at about 0.3 and crosses
    // whatever trigger is placed between.
    return R"({"templates": {
        "pts": {"name": "pts", "tag": "pts"}, "bonus": {"name": "bonus", "tag": "bonus"}},
      "objects": [
        {"name": "lost", "active": false},
        {"name": "floor", "position": [0, -0.5, 0], "components": [
            {"class": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "ball", "tag": "red_balls", "position": [0, 3, 0], "components": [
            {"class": "SphereCollider", "radius": 0.3},
            {"class": "RigidBody", "mass": 0.2},
            {"class": ")" +
           ball_class + R"(", "q": {"template": "bonus"}, "r": {"object": "lost"},
             "points": {"template": "pts"}, "d": 3)" +
           ball_fields + R"(}]})" + extra_objects + "]}";
}

// The cast to int keeps comparisons with plain int literals free of signed/unsigned warnings. The
// templates carry the same tags as their copies, and the tests expect 1 after one pop-up, so a
// template must not show up in this count.
int count_tag(const Game& g, const char* tag) {
    return static_cast<int>(g.rt.find_all_with_tag(tag).size());
}

} // namespace

// The targets are static, so they outlive a scene load. Running the cases through a single game
// shows that a target set by one scene does not leak into the next: "2" sets d1 to 16, and "3"
// straight after it must read 0 again.
TEST(BallSort, TargetsComeFromTheSceneNameAndEachLoadStartsFromZero) {
    struct Case {
        const char* scene;
        int detector, d1_target;
    };
    // One game runs the scenes in this order; "unchanged" is the round's start, 0, whatever
    // the scene before set.
    constexpr Case cases[] = {{"test", 0, 0}, {"2", 4, 16},  {"3", 8, 0},  {"5", 8, 0},
                              {"7", 12, 0},   {"10", 16, 0}, {"16", 0, 0}, {"1", 4, 16}};
    Game g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Dirty values are written before the load on purpose. Without them the two checks for a
        // cleared count and flag would pass on values that had been zero from the start.
        game::detector1::a = 5;
        game::detector1::f = true;
        g.load(k_counters, c.scene);
        EXPECT_EQ(game::detector1::i, c.detector);
        EXPECT_EQ(game::d1::i, c.d1_target);
        EXPECT_EQ(game::detector1::a, 0) << "cleared at creation";
        EXPECT_FALSE(game::detector1::f);
    }
}

// The first half covers a scene name without a target, where a count of 0 already meets a target
// of 0. The second half sets the statics by hand to reach the moment when the count is full but a
// container has reported a wrong colour.
TEST(BallSort, TargetZeroWinsInTheFirstFrameAndAWrongColourBlocksTheWin) {
    Game g;
    g.load(k_counters, "unlisted");
    g.step();
    EXPECT_TRUE(g.obj("won").active_self()) << "program-start target 0 is met at once";
    EXPECT_TRUE(g.obj("won16").active_self());
    EXPECT_TRUE(game::detector1::f);

    g.load(k_counters, "3");
    // This has to follow the load, because creating the counter clears the count. The scene has no
    // container, so the flag is set directly too and nothing else changes it between the steps.
    game::detector1::a = 8;
    game::red_check::z = true;
    // Three frames rather than one show that the win is held back for as long as the flag is up,
    // not merely delayed by a frame.
    g.step(3);
    EXPECT_FALSE(g.obj("won").active_self()) << "a container's flag holds the win back";
    game::red_check::z = false;
    g.step();
    EXPECT_TRUE(g.obj("won").active_self());
    EXPECT_TRUE(g.obj("won16").active_self()) << "\"3\" leaves d1 at its program-start target 0";
    EXPECT_GT(g.log.count(LogLevel::info, "8"), 0) << "the target is written to the log";
}

// Both triggers carry the tag the ball looks for and lie on its path at 1.5 and 0.8, so it passes
// two valid gates in one fall. The scene holds no counter component, so the exact totals of 1 rely
// on the statics being 0 when the game starts.
TEST(BallSort, BallThroughTheGateCountsOnceWithPopUpBonusAndDrag) {
    Game g;
    g.load(gate_scene(R"(, {"name": "gate", "tag": "trig", "position": [0, 1.5, 0], "components": [
        {"class": "BoxCollider", "size": [2, 0.3, 2], "trigger": true}]},
        {"name": "gate2", "tag": "trig", "position": [0, 0.8, 0], "components": [
        {"class": "BoxCollider", "size": [2, 0.3, 2], "trigger": true}]})"),
           "3");
    g.run_for(1.5);
    auto* ball = g.obj("ball").get_component<game::ball_detect>();
    EXPECT_TRUE(ball->b);
    EXPECT_EQ(game::detector1::a, 1) << "the second gate does not count again";
    EXPECT_EQ(game::d1::a, 1);
    EXPECT_EQ(count_tag(g, "pts"), 1);
    EXPECT_EQ(count_tag(g, "bonus"), 1) << "no wall was touched";
    // The 3 is the ball's field "d" from gate_scene, which becomes the body's drag once the ball
    // is counted.
    EXPECT_FLOAT_EQ(g.obj("ball").get_component<RigidBody>()->drag, 3);
    SceneObject* pop = g.rt.find_with_tag("pts");
    // The ball falls at about z 0, so its pop-up belongs near -1; the looser bound of -0.9 leaves
    // room for a little drift in the physics.
    EXPECT_LT(pop->position().z, -0.9f) << "copied 1 in front of the ball";
    EXPECT_FALSE(g.obj("lost").active_self());
}

// The ball meets three things in order: a trigger tagged "gate" at 2.5, the wall, and the real
// gate. The wall is turned 30 degrees about z, so its left end is the low one and the ball rolls
// off towards negative x, where the gate spans -2.1 to -0.7. Had the first trigger counted, the
// bonus would have been given, since no wall had been touched by then.
TEST(BallSort, WallTouchBeforeCountingLosesTheBonusAndAFallShowsTheLostPanel) {
    Game g;
    // The ball drops on a sloping wall that sends it into the gate's trigger beside it.
    g.load(gate_scene(R"(, {"name": "wall", "tag": "wall", "position": [0, 1.8, 0],
        "rotation": [0, 0, 30], "components": [{"class": "BoxCollider", "size": [1.4, 0.2, 2]}]},
        {"name": "gate", "tag": "trig", "position": [-1.4, 0.6, 0], "components": [
        {"class": "BoxCollider", "size": [1.4, 0.6, 3], "trigger": true}]},
        {"name": "other", "tag": "gate", "position": [0, 2.5, 0], "components": [
        {"class": "BoxCollider", "size": [2, 0.2, 2], "trigger": true}]})"));
    g.run_for(2);
    auto* ball = g.obj("ball").get_component<game::ball_detect>();
    EXPECT_TRUE(ball->t);
    ASSERT_TRUE(ball->b) << "counted at the gate (the trigger tagged \"gate\" is ignored)";
    EXPECT_EQ(game::detector1::a, 1);
    EXPECT_EQ(count_tag(g, "pts"), 1);
    EXPECT_EQ(count_tag(g, "bonus"), 0);

    // The second half uses its own game, so the ball starts again from y 3 with no wall or gate in
    // its way.
    Game fall;
    fall.load(gate_scene(""));
    fall.obj("floor").set_active(false);
    // The ball has 12 units to fall from 3 to -9. At a gravity of 9.81 that takes about 1.56 s,
    // which lies between the two checks at 1.2 s and 1.7 s.
    fall.run_for(1.2);
    EXPECT_FALSE(fall.obj("lost").active_self()) << "still above -9";
    fall.run_for(0.5);
    EXPECT_TRUE(fall.obj("lost").active_self());
    EXPECT_EQ(fall.rt.time_scale(), 1) << "the game goes on";
}

// This ball takes its gates in sequence: `num` is the number of the gate it waits for, and
// `tg_name` is the matching tag. The first gate ends its free fall, and from there it moves only
// as a child of the rotator.
TEST(BallSort, FourGateBallIsCountedOnceAndRidesEachGatesRotator) {
    std::string gates;
    // The heights come from 2.5 - k * 0.5, so trig1 to trig4 lie at 2, 1.5, 1 and 0.5, below the
    // ball's start at 3 and in the order in which it has to meet them.
    for (int k = 1; k <= 4; ++k)
        gates += R"(, {"name": "g)" + std::to_string(k) + R"(", "tag": "trig)" + std::to_string(k) +
                 R"(", "position": [0, )" + std::to_string(2.5 - k * 0.5) +
                 R"(, 0], "components": [{"class": "BoxCollider", "size": [2, 0.1, 2],
                    "trigger": true}]})";
    Game g;
    g.load(gate_scene(gates + R"(, {"name": "rotator", "position": [0, 3, 0], "components": [
        {"class": "RigidBody", "kinematic": true}]})",
                      "new_ballz", R"(, "rotator": {"object": "rotator"})"),
           "2");
    SceneObject& b = g.obj("ball");
    auto* ball = b.get_component<game::new_ballz>();
    g.step();
    EXPECT_EQ(ball->tg_name, "trig1");
    g.run_for(1);
    // An assertion, because the rest of the test makes sense only if the ball hangs on the
    // rotator: a ball still falling would reach the lower gates without being carried.
    ASSERT_EQ(ball->num, 2) << "stopped at the first gate";
    EXPECT_EQ(b.parent(), &g.obj("rotator"));
    EXPECT_TRUE(b.get_component<RigidBody>()->kinematic);
    EXPECT_EQ(game::detector1::a, 1);
    EXPECT_EQ(game::d1::a, 0) << "four-gate balls count for detector1 only";
    // The rotator carries the ball down through the other three gates.
    for (int k = 0; k < 60; ++k) {
        // Sixty moves of 0.05 lower the ball by 3 units, enough to bring it from the first gate to
        // below the last one at 0.5. Stepping after every move lets the physics see each overlap;
        // a single jump of 3 would skip the gates between.
        g.obj("rotator").translate({0, -0.05f, 0});
        g.step();
    }
    // Four gates passed leave `num` at 5, one beyond the last gate, and there is no fifth tag to
    // move on to.
    EXPECT_EQ(ball->num, 5);
    EXPECT_EQ(ball->tg_name, "trig4") << "stays at the last gate's tag";
    EXPECT_EQ(game::detector1::a, 1) << "counted at its first gate only";
    EXPECT_EQ(count_tag(g, "pts"), 1);
}

namespace {

// `Check` gives access to the static flag while `cls` names the component in the JSON, so both
// must refer to the same container class. Each colour gets a new game, because a loss sets the
// time scale to 0 and leaves the flag raised.
template <class Check> void check_container(const char* cls, const char* wrong, const char* right) {
    SCOPED_TRACE(cls);
    for (const char* tag : {wrong, right}) {
        Game g;
        g.load(std::string(R"({"objects": [{"name": "lost", "active": false},
            {"name": "box", "components": [{"class": "BoxCollider", "size": [4, 0.2, 4]},
                                           {"class": ")") +
                   cls + R"(", "yo": {"object": "lost"}}]},
            {"name": "ball", "tag": ")" +
                   tag + R"(", "position": [0, 0.5, 0], "components": [
                {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody"}]}]})",
               "3");
        // No counter is in this scene, so the test supplies the count and the target itself. With
        // 0 of 8 counted, the ball drops onto the box and lies there for the first 1.5 s without
        // being judged.
        game::detector1::a = 0;
        game::detector1::i = 8;
        g.run_for(1.5);
        EXPECT_FALSE(Check::z) << tag << ": not armed while balls are still needed";
        // Nothing moves at this point; only the count changes. A check made just at the first
        // touch would have missed its chance, so a loss here proves that lasting contact is tested
        // as well.
        game::detector1::a = 8;
        g.run_for(0.5);
        // This compares pointers, not text. It works because `tag` is copied from `wrong` or
        // `right` in the loop's list, and the two point to different strings.
        bool lose = tag == wrong;
        EXPECT_EQ(Check::z, lose) << tag << ": resting balls are still tested";
        EXPECT_EQ(g.obj("lost").active_self(), lose) << tag;
        EXPECT_EQ(g.rt.time_scale(), lose ? 0 : 1) << tag;
        EXPECT_EQ(game::wrong_colour_found(), lose);
    }
}

} // namespace

// Every call pairs one foreign colour with the container's own. Over the four calls each colour
// serves once as the wrong one and once as the right one.
TEST(BallSort, ContainersLoseOnTheirThreeWrongColoursOnceEveryBallIsCounted) {
    check_container<game::blue_check>("blue_check", "yellow_balls", "blue_balls");
    check_container<game::green_check>("green_check", "red_balls", "green_balls");
    check_container<game::red_check>("red_check", "blue_balls", "red_balls");
    check_container<game::yellow_check>("yellow_check", "green_balls", "yellow_balls");
}

// The two ways of turning scale differently: the keyed turn adds a fixed multiple of the axis
// every frame, while the spin after a win depends on elapsed time. The fixed step of 0.01 s makes
// both results exact enough to compare.
TEST(BallSort, PoleTurnsPerFrameByAxisAndSpinsWhenWon) {
    Game g;
    g.load(R"({"objects": [{"name": "pole", "components": [
        {"class": "main_pole_rotate"}]}]})");
    g.rt.input().key_event(Key::right, true);
    g.step(20, 0.01f);
    // The axis climbs 0.03 a frame at 100 fps: 10 * 0.03 * (1 + ... + 20) degrees.
    EXPECT_NEAR(g.obj("pole").local_euler_angles().y, 63, 0.05f) << "per frame, not per second";
    g.rt.input().key_event(Key::right, false);
    // After the key is released the axis takes some frames to run back to zero, and the pole keeps
    // turning meanwhile. The resting angle is therefore read after 40 frames, and ten more confirm
    // that it has stopped.
    g.step(40, 0.01f);
    float still = g.obj("pole").local_euler_angles().y;
    g.step(10, 0.01f);
    EXPECT_NEAR(g.obj("pole").local_euler_angles().y, still, 1e-3f);
    // The scene has no counter, so the win flag is raised by hand. The 50 frames that follow last
    // 0.5 s, which gives 50 degrees.
    game::detector1::f = true;
    g.step(50, 0.01f);
    EXPECT_NEAR(g.obj("pole").local_euler_angles().y, still + 50, 0.05f) << "100 degrees a second";
}

// The pole starts at 10 degrees so that the angles 13 and 7 stay clear of zero, where an Euler
// angle could read as nearly 360 instead.
TEST(BallSort, PoleFollowsASidewaysDragFromItsSecondHeldFrame) {
    Game g;
    g.load(R"({"objects": [{"name": "pole", "rotation": [0, 10, 0], "components": [
        {"class": "main_pole_touch"}]}]})");
    auto& in = g.rt.input();
    auto angle = [&] { return g.obj("pole").local_euler_angles().y; };
    in.pointer_move({300, 500});
    in.pointer_button(0, true);
    g.step(1, 0.02f);
    EXPECT_NEAR(angle(), 10, 1e-3f) << "the first held frame turns nothing";
    // The pointer also moves 20 px vertically here. The turn is still exactly 3 degrees, so only
    // the sideways part counts.
    in.pointer_move({250, 520});
    g.step(1, 0.02f);
    EXPECT_NEAR(angle(), 13, 1e-3f) << "50 px left: 50 * 3 * 0.02 degrees";
    // The distance is taken from the previous frame's 250, not from the press at 300: 100 * 3 *
    // 0.02 is 6 degrees, and 13 - 6 gives 7.
    in.pointer_move({350, 500});
    g.step(1, 0.02f);
    EXPECT_NEAR(angle(), 7, 1e-3f) << "100 px right turns the other way";
    in.pointer_button(0, false);
    // The release needs a frame of its own so that the component sees the pointer up and drops its
    // old position. If it kept 350, the next press at 100 would count as a drag of 250 px and turn
    // the pole by 15 degrees.
    g.step(1, 0.02f);
    in.pointer_move({100, 500});
    in.pointer_button(0, true);
    g.step(1, 0.02f);
    EXPECT_NEAR(angle(), 7, 1e-3f) << "released: the next press starts afresh";
}

// The rock starts inside the coin's trigger, with centres 0.2 apart against radii of 0.4 and 0.2,
// so contact is certain and the tag alone decides. Being kinematic, it stays wherever the test
// puts it.
TEST(BallSort, CoinsTakeBallsOnly) {
    Game g;
    game::coin_text::scorevalue = 2020;
    g.load(R"({"templates": {"fx": {"name": "fx", "tag": "fx"}}, "objects": [
        {"name": "coin", "position": [0, 1, 0], "components": [
            {"class": "SphereCollider", "radius": 0.4, "trigger": true},
            {"class": "coin_coll", "c": {"template": "fx"}}]},
        {"name": "rock", "position": [0, 1.2, 0], "components": [
            {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody", "kinematic": true}]}]})");
    g.step(5);
    EXPECT_EQ(game::coin_text::scorevalue, 2020) << "an untagged body is no ball";
    ASSERT_NE(g.rt.find("coin"), nullptr);
    g.rt.find("rock")->set_tag("yellow_balls");
    // A new tag does not by itself start a new contact. The rock is first moved well clear for two
    // frames, so that bringing it back counts as entering the trigger again.
    g.rt.find("rock")->set_position({0, 3, 0});
    g.step(2);
    g.rt.find("rock")->set_position({0, 1.1f, 0});
    g.step(3);
    EXPECT_EQ(game::coin_text::scorevalue, 2021);
    EXPECT_EQ(g.rt.find("coin"), nullptr) << "the coin is gone";
    ASSERT_EQ(count_tag(g, "fx"), 1);
    EXPECT_NEAR(g.rt.find_with_tag("fx")->position().z, -1, 1e-4f);
}

// With `first` 0.5 and `interval` 1, the drops fall at 0.5 s and 1.5 s. The runs below stop at
// 0.45, 0.55, 1.55 and 3.55 s, just before or after these beats.
TEST(BallSort, FeederDropsTheWaitingBallsInOrderOnItsBeat) {
    Game g;
    g.load(R"({"objects": [{"name": "drop", "position": [0, 5, 0]},
        {"name": "b1", "position": [0, 9, 0], "components": [{"class": "SphereCollider"},
            {"class": "RigidBody", "kinematic": true}]},
        {"name": "b2", "position": [0, 10, 0], "components": [{"class": "SphereCollider"},
            {"class": "RigidBody", "kinematic": true}]},
        {"name": "f", "components": [{"class": "ball_sort_feeder", "first": 0.5, "interval": 1,
            "drop_point": {"object": "drop"}, "balls": [{"object": "b1"}, {"object": "b2"}]}]}]})");
    g.run_for(0.45);
    EXPECT_FLOAT_EQ(g.obj("b1").position().y, 9);
    g.run_for(0.1);
    EXPECT_LT(g.obj("b1").position().y, 5.01f) << "dropped from the drop point";
    EXPECT_FALSE(g.obj("b1").get_component<RigidBody>()->kinematic);
    EXPECT_FLOAT_EQ(g.obj("b2").position().y, 9) << "the next steps down to the first place";
    EXPECT_TRUE(g.obj("b2").get_component<RigidBody>()->kinematic) << "and waits its turn";
    g.run_for(1);
    EXPECT_LT(g.obj("b2").position().y, 5.01f);
    // Two more seconds pass with no ball left to drop. `next` must stay at 2, the size of the
    // list, instead of running past its end.
    g.run_for(2);
    EXPECT_EQ(g.obj("f").get_component<game::ball_sort_feeder>()->next, 2);
}
