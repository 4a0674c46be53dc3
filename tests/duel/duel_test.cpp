// SPDX-License-Identifier: MIT
// The sword duel's pieces: the walk on "Jump" between duel points, the fight's animation
// triggers and the move to the next opponent, the sword's hit counting with the finishing
// attack, the head and the defeat, a hit once both are beaten, the opponents, the door, the
// camera's final view and the flags' chain, the power bar and the play button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_controller.hpp"
#include "games/duel/duel.hpp"
#include "games/duel/flags.hpp"
#include "games/holdrun/holdrun.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::count_named;
using testing_support::Game;
using testing_support::touching;

namespace {

// Controllers without transitions, so the triggers the components set stay readable.
constexpr const char* k_scene = R"({
  "controllers": {
    "duelist": {"parameters": {"run": "bool", "attack_1": "trigger", "attack2": "trigger",
                               "cover": "trigger", "idlez": "trigger"},
                "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]},
    "fencer": {"parameters": {"run": "bool", "cover": "trigger"},
               "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
  "templates": {"spark": {"name": "spark"}, "poof": {"name": "poof"}, "pop": {"name": "pop"}},
  "objects": [
    {"name": "hero", "components": [
      {"class": "AnimationController", "controller": "duelist"},
      {"class": "move_duel_click", "move": 2, "dist_ball": 2, "RotationSpeed": 5,
       "duel_point": [{"object": "p0"}, {"object": "p1"}, {"object": "p2"}, {"object": "p3"},
                      {"object": "p4"}],
       "player_ball": [{"object": "foe1"}, {"object": "foe2"}, {"object": "end"}],
       "awesome": {"object": "awesome"}}],
     "children": [{"name": "sword", "components": [
       {"class": "sword_player_hit", "enemy": [{"object": "foe1"}, {"object": "foe2"}],
        "t": [{"object": "t1", "component": "TextLabel"}, {"object": "t2", "component": "TextLabel"}],
        "enemy_hit_spark": {"template": "spark"}, "enemy_des_effect": {"template": "poof"},
        "p_t": {"template": "pop"}}]}]},
    {"name": "p0", "position": [0, 5, 10]}, {"name": "p1", "position": [0, 0, 20]},
    {"name": "p2", "position": [0, 0, 30]}, {"name": "p3", "position": [0, 0, 40]},
    {"name": "p4", "position": [0, 0, 50]},
    {"name": "foe1", "tag": "enemy_duel", "position": [0, 0, 30], "components": [
      {"class": "AnimationController", "controller": "fencer"},
      {"class": "sword_enemy", "player_ball": {"object": "hero"}, "move": 1, "dist_ball": 4,
       "d2": 1, "RotationSpeed": 5}]},
    {"name": "foe2", "tag": "enemy_duel", "position": [0, 0, 60], "children": [
      {"name": "head", "position": [0, 2, 0], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "kinematic": true},
        {"class": "head_duel"}]}]},
    {"name": "end", "position": [0, 0, 80]},
    {"name": "t1", "components": [{"class": "TextLabel", "text": "11"}]},
    {"name": "t2", "components": [{"class": "TextLabel", "text": "10"}]},
    {"name": "trig", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "awesome", "active": false}]})";

// The scene of the fight tests with its three main components at hand. The pointers belong to the
// scene's objects and last only as long as those do.
struct Duel : Game {
    Duel() {
        load(k_scene);
        walker = obj("hero").get_component<game::move_duel_click>();
        hero = obj("hero").get_component<AnimationController>();
        sword = obj("hero/sword").get_component<game::sword_player_hit>();
    }
    // A virtual button keeps its state over the following frames until it is set again, so tests
    // must release what they hold.
    void hold(const char* button, bool on) { rt.input().set_virtual_button(button, on); }
    // Hands the sword a made-up contact with the given opponent. No swing, distance or physics is
    // involved, so hits can be counted without running a frame, even against an opponent that is
    // already hidden.
    void hit(const char* foe = "foe1") { sword->on_collision_begin(touching(obj(foe))); }
    std::string counter(const char* path) { return obj(path).get_component<TextLabel>()->text; }
    game::move_duel_click* walker;
    AnimationController* hero;
    game::sword_player_hit* sword;
};

} // namespace

// The trigger handler is called by hand to count duel points, since the hero has no collider of
// his own. His walk heads for the duel point with p0 first, placed at height 5 to show that only
// the way along the ground is taken.
TEST(SwordDuel, WalksOnJumpAtItsOwnHeightAndStopsForGoodPastTheFifthPoint) {
    Duel g;
    g.step(1);
    EXPECT_EQ(g.obj("hero").position(), (Vec3{0, 0, 0})) << "no walking without \"Jump\"";
    g.hold("Jump", true);
    g.step(60);
    EXPECT_NEAR(g.obj("hero").position().z, 2, 0.05f) << "2 units per second";
    EXPECT_EQ(g.obj("hero").position().y, 0) << "the point's height is not walked to";
    EXPECT_TRUE(g.hero->get_bool("run"));
    g.hold("Jump", false);
    g.step(2);
    EXPECT_FALSE(g.hero->get_bool("run")) << "released this frame";

    Collider& trig = *g.obj("trig").get_component<Collider>();
    // The same collider is passed each time and each call counts, so one point of the scene stands
    // in for all five.
    for (int i = 0; i < 4; ++i) g.walker->on_trigger_enter(trig);
    EXPECT_EQ(g.walker->x, 4);
    EXPECT_FALSE(g.obj("awesome").active_self());
    // The fifth point does three things in one call: x passes the last index of duel_point, the
    // camera's flag w is set and the awesome object is shown.
    g.walker->on_trigger_enter(trig);
    EXPECT_EQ(g.walker->x, 5);
    EXPECT_TRUE(game::cam_duel::w);
    EXPECT_TRUE(g.obj("awesome").active_self());
    const Vec3 at = g.obj("hero").position();
    g.hold("Jump", true);
    g.step(30);
    EXPECT_EQ(g.obj("hero").position(), at) << "x > 4: no more walking";
    // Any collider without the tag will do here; the hero gets one only because the handler needs
    // a collider to look at.
    g.walker->on_trigger_enter(*g.obj("hero").add_component<BoxCollider>());
    EXPECT_EQ(g.walker->x, 5) << "only \"duel_trig\" counts";
}

// Steps through the choices of the fight in order: out of reach, attack, block, finishing attack,
// next opponent. The static flags b and c, which the sword sets during real hits, are set by hand
// here to reach each case alone.
TEST(SwordDuel, FightsInTheSquareBlocksOnVerticalAndMovesOnFromABeatenOpponent) {
    Duel g;
    g.obj("hero").set_position({0, 0, 27.5f}); // foe1 at z 30: outside the 2-unit square
    g.step(1);
    EXPECT_FALSE(g.hero->get_bool("attack_1"));
    // About 1.9 away along x and along z, both under dist_ball 2, though the straight distance is
    // about 2.7. A round reach would not attack from here.
    g.obj("hero").set_position({1.9f, 0, 28.1f});
    g.step(1);
    EXPECT_TRUE(g.hero->get_bool("attack_1")) << "inside in x and in z";
    // No transition consumes the trigger, so it has to be cleared by hand; otherwise the check
    // during the block would still read this attack.
    g.hero->reset_trigger("attack_1");

    g.hold("Vertical", true);
    g.step(1);
    EXPECT_TRUE(g.hero->get_bool("cover"));
    EXPECT_FALSE(g.hero->get_bool("attack_1")) << "blocking only";
    g.hero->reset_trigger("cover");

    game::move_duel_click::c = true;
    g.hold("Vertical", false);
    g.step(1);
    EXPECT_TRUE(g.hero->get_bool("attack2")) << "nearly beaten: the finishing attack";
    EXPECT_FALSE(g.hero->get_bool("attack_1"));

    // Set while the block is held, so that the move to the next opponent has to wait; y is the
    // index into player_ball and must stay 0.
    game::move_duel_click::b = true;
    g.hold("Vertical", true);
    g.step(3);
    EXPECT_EQ(g.walker->y, 0) << "a beaten opponent is not left while blocking";
    g.hold("Vertical", false);
    g.step(1);
    EXPECT_TRUE(g.hero->get_bool("idlez"));
    EXPECT_EQ(g.walker->y, 1);
    // Both flags have to go with the change of opponent. A b left set would move y on once more,
    // and a c left set would start the next fight with the finishing attack.
    EXPECT_FALSE(game::move_duel_click::b);
    EXPECT_FALSE(game::move_duel_click::c);
    // Cleared once more, so that a value read after the next frame can only come from that frame.
    g.hero->reset_trigger("attack_1");
    g.step(1);
    EXPECT_FALSE(g.hero->get_bool("attack_1")) << "foe2 is far away";
    // Facing: towards the current opponent.
    g.step(120);
    // From (1.9, 0, 28.1) to foe2 at (0, 0, 60) the offset is -1.9 along x and 31.9 along z, with
    // a length of about 31.96. Neither of the two moves during these frames, so the direction is
    // constant while the rotation catches up with it.
    EXPECT_NEAR(g.walker->_direction.x, -1.9f / 31.96f, 1e-3f);
    EXPECT_LT(angle_between(g.obj("hero").rotation(), g.walker->_lookRotation), 0.5f);
}

// Follows the count through both opponents: 11 hits on the first, 10 on the second. The sword
// lowers hit_count, writes it to the label of opponent number gg and passes news on through static
// flags: c for the finishing attack, head_duel::b for the head and move_duel_click::b for a
// defeat.
TEST(SwordDuel, HitsCountDownWithTheFinishingAttackTheHeadAndTheDefeat) {
    Duel g;
    // Eight hits, from the label's 11 down to 3, the last count at which c must still be false.
    for (int left = 10; left >= 3; --left) {
        g.hit();
        EXPECT_EQ(g.counter("t1"), std::to_string(left));
    }
    EXPECT_FALSE(game::move_duel_click::c);
    g.hit();
    EXPECT_EQ(g.sword->hit_count, 2);
    EXPECT_TRUE(game::move_duel_click::c) << "two left: the finishing attack";
    g.hit();
    EXPECT_FALSE(game::head_duel::b) << "only the second opponent loses its head";
    EXPECT_EQ(count_named(g, "spark"), 10);
    g.hit();
    EXPECT_EQ(g.counter("t1"), "0");
    EXPECT_FALSE(g.obj("foe1").active_self());
    // Still set because no frame has run since the hit; the walker clears it when it turns to the
    // next opponent.
    EXPECT_TRUE(game::move_duel_click::b);
    // The defeat loads the count for the second opponent at once, matching the 10 already on t2.
    EXPECT_EQ(g.sword->hit_count, 10);
    EXPECT_EQ(g.sword->gg, 1);
    EXPECT_EQ(count_named(g, "poof"), 1);
    EXPECT_EQ(count_named(g, "pop"), 1);
    EXPECT_EQ(g.counter("t2"), "10");

    for (int left = 9; left >= 2; --left) g.hit("foe2");
    EXPECT_EQ(g.counter("t2"), "2");
    g.hit("foe2");
    EXPECT_TRUE(game::head_duel::b) << "one left on the second";
    // The flag alone does not move the head; its own component acts on it in the next frame.
    g.step(1);
    // Found by its bare name because it is now a root object. That also keeps it in the scene when
    // foe2 is hidden below.
    SceneObject& head = g.obj("head");
    EXPECT_EQ(head.parent(), nullptr) << "off, where it stood";
    // The head's own (0, 2, 0) under foe2 at z 60 makes this world position, so leaving the parent
    // must keep the world place and not the local one.
    EXPECT_EQ(head.position(), (Vec3{0, 2, 60}));
    EXPECT_FALSE(head.get_component<RigidBody>()->kinematic);
    g.step(30);
    EXPECT_LT(head.position().y, 1.5f) << "and it falls";
    g.hit("foe2");
    EXPECT_FALSE(g.obj("foe2").active_self());
    EXPECT_EQ(g.sword->gg, 2);
    EXPECT_EQ(count_named(g, "poof"), 2);

    // A hit once both are beaten has no opponent or counter left to count on: nothing changes.
    g.hit("foe2");
    // The count reads 10 here and not 0, so it cannot tell that the duel is over; gg, equal to the
    // number of opponents, does.
    EXPECT_EQ(g.sword->hit_count, 10);
    EXPECT_EQ(g.sword->gg, 2);
    EXPECT_EQ(count_named(g, "spark"), 21) << "11 and 10";
    EXPECT_EQ(g.counter("t2"), "0");
    // Other tags never count.
    g.sword->on_collision_begin(touching(g.obj("end")));
    EXPECT_EQ(g.sword->hit_count, 10);
}

// The opponent has two ranges: it walks while the hero is within dist_ball 4 and stops to block
// once he is within d2 1.
TEST(SwordDuel, TheOpponentComesInsideItsSquareStandsAndBlocks) {
    Duel g;
    auto& foe = g.obj("foe1");
    auto* ctl = foe.get_component<AnimationController>();
    g.obj("hero").set_position({0, 0, 25});
    g.step(1);
    EXPECT_EQ(foe.position().z, 30) << "5 away: outside its 4-unit square";
    g.obj("hero").set_position({0, 0, 26.5f});
    g.step(60);
    EXPECT_NEAR(foe.position().z, 29, 0.05f) << "1 unit per second";
    EXPECT_TRUE(ctl->get_bool("run"));
    // With the hero at 26.5 the stop lies at 27.5. The 160 frames in total would carry the
    // opponent to about 27.33 if it did not stop.
    g.step(100);
    EXPECT_LE(foe.position().z, 27.5f) << "stops once within d2";
    // Whether to stop is decided once a frame, so it may overshoot the line, but by less than one
    // frame's walk of 1/60.
    EXPECT_GT(foe.position().z, 27.5f - 1.0f / 60);
    EXPECT_FALSE(ctl->get_bool("run"));
    EXPECT_TRUE(ctl->get_bool("cover"));
    EXPECT_NEAR(foe.get_component<game::sword_enemy>()->_direction.z, -1, 1e-3f);
}

TEST(SwordDuel, TheDoorOpensWithinFourUnitsUntilItsLeafMeetsTheWall) {
    Game g;
    g.load(R"({"objects": [
        {"name": "hero"}, {"name": "wall", "tag": "wall"}, {"name": "post"},
        {"name": "hinge", "position": [0, 0, 5], "components": [
          {"class": "rotate_duel_door_hinge", "player": {"object": "hero"}, "rotate_speed": 60}],
         "children": [{"name": "leaf", "components": [{"class": "door_duel"}]}]}]})");
    auto& hinge = g.obj("hinge");
    g.step(10);
    EXPECT_EQ(hinge.euler_angles().y, 0) << "5 ahead: shut";
    // Leaves 3.9 to the hinge, just inside the 4 units; 30 frames at 60 degrees per second then
    // make 30 degrees.
    g.obj("hero").set_position({0, 0, 1.1f});
    g.step(30);
    EXPECT_NEAR(hinge.euler_angles().y, 30, 0.1f);
    auto* leaf = g.obj("hinge/leaf").get_component<game::door_duel>();
    // The leaf's contact with an object that lacks the "wall" tag must not stop the door.
    leaf->on_collision_begin(touching(g.obj("post")));
    EXPECT_FALSE(game::rotate_duel_door_hinge::b);
    leaf->on_collision_begin(touching(g.obj("wall")));
    // One unit from the hinge the door would go on turning, so only the flag set by the wall
    // contact can hold it. Moving the hero beyond the hinge afterwards must not swing it back.
    g.obj("hero").set_position({0, 0, 4});
    g.step(30);
    EXPECT_NEAR(hinge.euler_angles().y, 30, 0.1f) << "stays once it met the wall";
    g.obj("hero").set_position({0, 0, 9});
    g.step(1);
    EXPECT_NEAR(hinge.euler_angles().y, 30, 0.1f);
}

// Checks a chain in which each part waits for the one before: the camera's arrival releases the
// blue flag, whose arrival shows the red group, and the red flag's arrival shows the end screen.
// The frame counts are chosen to look just before and after each hand-over.
TEST(SwordDuel, TheCameraFollowsThenItsArrivalSendsTheFlagsInTurnToTheEndScreen) {
    Game g;
    g.load(R"({"objects": [
        {"name": "hero", "position": [3, 0, 10]},
        {"name": "cam", "position": [1, 4, 0], "components": [
          {"class": "cam_duel", "player": {"object": "hero"}, "move": 10, "RotationSpeed": 4,
           "cam_point_final": {"object": "final"}, "cam_point_final2": {"object": "look"}}]},
        {"name": "final", "position": [1, 4, 12]}, {"name": "look", "position": [1, 2, 20]},
        {"name": "blue", "components": [{"class": "blue_flagz", "blue_point": {"object": "bp"},
          "red_flag_group": {"object": "group"}, "move": 2}]},
        {"name": "bp", "position": [0, 3, 0]},
        {"name": "group", "active": false, "children": [{"name": "red", "components": [
          {"class": "red_flagz", "red_point": {"object": "rp"}, "end_screen": {"object": "won"},
           "move": 2}]}]},
        {"name": "rp", "position": [0, 2, 0]}, {"name": "won", "active": false}]})");
    g.step(1);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{1, 4, 6.5f})) << "3.5 behind, own x and y";
    g.step(60);
    EXPECT_EQ(g.obj("blue").position(), (Vec3{})) << "the blue flag waits for the camera";

    // Takes the place of the fifth duel point, which sets this flag in the walker's test.
    game::cam_duel::w = true;
    g.step(20);
    EXPECT_FALSE(game::blue_flagz::aa) << "still on its way (5.5 at 10 per second)";
    // 5.5 units at 10 per second need 33 frames: the first 20 are too few, 40 in all are enough.
    g.step(20);
    EXPECT_TRUE(game::blue_flagz::aa);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{1, 4, 12}));
    // From (1, 4, 12) to the look point (1, 2, 20) the offset is (0, -2, 8), whose length is the
    // root of 68.
    EXPECT_NEAR(g.obj("cam").get_component<game::cam_duel>()->_direction.z, 8 / std::sqrt(68.0f),
                1e-4f);

    // The flag has already risen for a few frames since the camera arrived, so its speed is
    // measured from here and not from zero.
    const float y0 = g.obj("blue").position().y;
    g.step(30);
    EXPECT_NEAR(g.obj("blue").position().y - y0, 1, 1e-3f) << "2 units per second";
    g.step(30);
    EXPECT_FALSE(g.obj("group").active_self());
    // The blue flag needs 3 units at 2 per second, 90 frames in all. It has had fewer than 70 so
    // far, and these 35 take it past that.
    g.step(35);
    EXPECT_TRUE(g.obj("group").active_self()) << "arrived: the red group is shown";
    EXPECT_TRUE(game::red_flagz::aa) << "and the red flag goes, its creation past";
    EXPECT_FALSE(g.obj("won").active_self());
    // The red flag rises 2 units at 2 per second, 60 frames, counted from when its group was
    // shown.
    g.step(70);
    EXPECT_EQ(g.obj("group/red").position(), (Vec3{0, 2, 0}));
    EXPECT_TRUE(g.obj("won").active_self());
}

TEST(SwordDuel, ThePowerBarDrainsWhileSubmitIsHeldDownToTwoThirds) {
    Game g;
    g.load(R"({"objects": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "bar", "components": [{"class": "LayoutRect"}, {"class": "Image"},
          {"class": "balck_sword", "per": {"object": "Canvas/per"}}]},
        {"name": "per", "active": false}]}]})");
    // Spoils the static value on purpose; the second load creates a new bar, and that must bring
    // it back to 100.
    game::balck_sword::greenz = 40; // set back at creation
    g.load(R"({"objects": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "bar", "components": [{"class": "LayoutRect"}, {"class": "Image"},
          {"class": "balck_sword", "per": {"object": "Canvas/per"}}]},
        {"name": "per", "active": false}]}]})",
           "again");
    EXPECT_EQ(game::balck_sword::greenz, 100);
    g.step(5);
    EXPECT_EQ(game::balck_sword::greenz, 100);
    g.rt.input().set_virtual_button("Submit", true);
    g.step(10);
    // The tolerance allows for a frame more or less at the start of the press.
    EXPECT_NEAR(game::balck_sword::greenz, 91, 1.01f) << "one unit a frame";
    g.step(60);
    // 70 frames held would bring the bar down to about 30 without the stop. The fill amount
    // checked below is this value divided by 100.
    EXPECT_EQ(game::balck_sword::greenz, 67) << "stops at the first value not above 0.67";
    EXPECT_TRUE(g.obj("Canvas/per").active_self());
    EXPECT_NEAR(g.obj("Canvas/bar").get_component<Image>()->fill_amount(), 0.67f, 1e-5f);
}

TEST(SwordDuel, ThePlayButtonHidesItselfAndSetsTheWatcherLooking) {
    Game g;
    g.load(R"({"objects": [{"name": "play", "components": [{"class": "play_button_duel"}]}]})");
    // Called as the button would call it; the scene has no canvas or pointer, and both effects are
    // visible without a frame. The static flag is set even though no inf_enemy exists here.
    g.obj("play").get_component<game::play_button_duel>()->Click_play_duel();
    EXPECT_FALSE(g.obj("play").active_self());
    EXPECT_TRUE(game::inf_enemy::b);
}
