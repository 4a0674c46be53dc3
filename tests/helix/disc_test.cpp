// SPDX-License-Identifier: MIT
// Disc collecting: the steered body, counted and sticking discs, the win and lose test and
// the following camera.
#include <gtest/gtest.h>

#include "games/helix/disc.hpp"
#include "games/helix/disc_count_script.hpp"
#include "support/test_support.hpp"

using namespace engine;
using game::disc_count_script;
using testing_support::Game;

namespace {

// A player ball over a floor, discs in a row ahead of it along +z, a rival ball (not tagged
// "Player") beside them, and the two panels.
const char* k_disc_scene = R"({"objects": [
    {"name": "floor", "position": [0, -0.5, 0], "components": [
        {"class": "BoxCollider", "size": [20, 1, 40]}]},
    {"name": "player", "tag": "Player", "position": [0, 0.5, 0], "components": [
        {"class": "SphereCollider", "radius": 0.5},
        {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_y": true,
         "freeze_rotation_z": true},
        {"class": "disc_move"}],
     "children": [{"name": "carrier", "position": [0, 0.2, 0]}]},
    {"name": "disc", "position": [0, 0.1, 2], "repeat": {"count": 3, "step": [0, 0, 2]},
     "components": [{"class": "BoxCollider", "size": [0.8, 0.2, 0.8]}, {"class": "disc_destroy"}]},
    {"name": "gold", "position": [0, 0.15, 9], "repeat": {"count": 2, "step": [0, 0, 1.5]},
     "components": [{"class": "BoxCollider", "size": [0.8, 0.2, 0.8]},
        {"class": "RigidBody", "mass": 0.1},
        {"class": "collect_disc_script", "t": {"object": "player/carrier"}}]},
    {"name": "rival", "tag": "rival", "position": [3, 0.5, 0], "components": [
        {"class": "SphereCollider", "radius": 0.5},
        {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_z": true}]},
    {"name": "rival_disc", "position": [3, 0.1, 2], "components": [
        {"class": "BoxCollider", "size": [0.8, 0.2, 0.8]}, {"class": "disc_destroy"}]},
    {"name": "won", "active": false}, {"name": "lost", "active": false},
    {"name": "counter", "components": [{"class": "disc_count_script", "n": {"object": "won"},
        "p": {"object": "player"}, "r": {"object": "lost"}}]}]})";

// The count is a static that outlives a Game, so each test starts by setting it to 0; a leftover
// from an earlier test would otherwise shift the win and lose results.
struct Discs : ::testing::Test {
    Game g;
    void SetUp() override {
        disc_count_script::a = 0;
        g.load(k_disc_scene);
    }
    // Paths are looked up from the root. A "repeat" entry numbers its copies from 1, so "disc"
    // with count 3 becomes disc_1 to disc_3, at z 2, 4 and 6.
    bool alive(const std::string& path) { return g.rt.find(path) != nullptr; }
};

} // namespace

TEST_F(Discs, AxesSetTheVelocityAndTheVerticalVelocityIsZeroedEveryFrame) {
    auto* rb = g.obj("player").get_component<RigidBody>();
    g.rt.input().key_event(Key::right, true);
    // Half a second, longer than the ramp, so the velocity is read at its full value of 4.
    g.step(30);
    // The key axis ramps at 3 per second: full after a third of a second.
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f);
    EXPECT_EQ(rb->velocity().z, 0.0f);
    g.rt.input().key_event(Key::right, false);
    g.rt.input().key_event(Key::s, true);
    // Ten frames are 1/6 s, and 3 × 1/6 gives half an axis: 4 × -0.5 = -2. One frame more or less
    // moves that by 0.2, which the tolerance of 0.25 takes in.
    g.step(10);
    EXPECT_NEAR(rb->velocity().z, -2.0f, 0.25f) << "the other axis, half way up its ramp";
    // This fills the s ramp and also gives the released right key time to return to exactly 0.
    g.step(30);
    EXPECT_NEAR(rb->velocity().z, -4.0f, 1e-4f);
    EXPECT_EQ(rb->velocity().x, 0.0f);

    // Off the floor the body sinks only by what gravity adds within one frame.
    Game air;
    air.load(R"({"objects": [{"name": "p", "position": [0, 0, 0], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody"}, {"class": "disc_move"}]}]})");
    // With no floor here, one second of unchecked gravity would reach -9.81. Zeroed every frame,
    // the speed stays near 9.81 / 60 = 0.16, so the body sinks about 0.16 in the 60 frames.
    air.step(60);
    auto* air_rb = air.obj("p").get_component<RigidBody>();
    EXPECT_GT(air_rb->velocity().y, -9.81f * 0.05f) << "never more than a frame's worth of fall";
    EXPECT_LT(air.obj("p").position().y, -0.1f);
    EXPECT_GT(air.obj("p").position().y, -0.4f) << "a slow sink, not a free fall (-4.9)";
}

TEST_F(Discs, ThePlayerRemovesAndCountsDiscsOthersDoNot) {
    g.rt.input().key_event(Key::up, true);
    auto* rival = g.obj("rival").get_component<RigidBody>();
    // 132 frames are 2.2 s. At speed 4, less about 0.67 lost while the axis ramps up, the player
    // gets to about z 8, past the third disc at z 6.
    for (int i = 0; i < 132; ++i) {
        rival->set_velocity({0, 0, 4}); // the rival runs over its own disc
        g.step();
    }
    // Exactly 3 also shows that the rival's contact added nothing to the count.
    EXPECT_EQ(disc_count_script::a, 3);
    EXPECT_FALSE(alive("disc_1"));
    EXPECT_FALSE(alive("disc_3"));
    EXPECT_TRUE(alive("rival_disc")) << "touched by an object not tagged Player";
    // Guards the check above: a rival that never got as far as z 2 would leave its disc alive too,
    // and prove nothing.
    EXPECT_GT(g.obj("rival").position().z, 2.5f) << "the rival did run into its disc";
}

TEST_F(Discs, StickingDiscsRideTheCarrierUncounted) {
    g.rt.input().key_event(Key::up, true);
    // Long enough to roll past the second gold disc at z 10.5: 4 × 3.6 less the ramp is about
    // 13.7.
    g.run_for(3.6);
    EXPECT_EQ(disc_count_script::a, 3) << "only the three removable discs";
    for (const char* name : {"player/carrier/gold_1", "player/carrier/gold_2"}) {
        SCOPED_TRACE(name);
        SceneObject& d = g.obj(name);
        // The discs lay 1.5 apart on the floor, so equal local positions mean that each was placed
        // anew under the carrier and did not keep its offset from the moment of contact.
        EXPECT_LT(distance(d.local_position(), {0, 5, 0}), 1e-4f) << "all at the same place";
        EXPECT_TRUE(d.get_component<RigidBody>()->kinematic);
        EXPECT_NEAR(d.position().z, g.obj("player").position().z, 1e-3f);
    }
    EXPECT_EQ(g.rt.find("gold_1"), nullptr) << "no longer at the root";
}

TEST_F(Discs, WinOnlyAtExactly28AndLoseBelowMinusTen) {
    struct Case {
        const char* name;
        int count;
        float player_y;
        bool won, lost;
    };
    // The count is tested before the height: 28 wins even below the edge, more than 28 shows
    // nothing at any height, and a fall loses only with fewer than 28. The height limit is strict,
    // so -10 itself does not lose.
    const Case cases[] = {
        {"playing", 27, 0.5f, false, false},       {"won", 28, 0.5f, true, false},
        {"won, then falls", 28, -11, true, false}, {"jumped past 28", 29, 0.5f, false, false},
        {"29 and fallen", 29, -11, false, false},  {"fallen", 27, -10.5f, false, true},
        {"at -10 exactly", 5, -10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Game for each case, since a panel that has been shown stays active and would spoil
        // the next one.
        Game one;
        one.load(k_disc_scene);
        // Set after the load, because loading a scene can reset the count.
        disc_count_script::a = c.count;
        auto* rb = one.obj("player").get_component<RigidBody>();
        // Kinematic, so gravity cannot pull the body off the height under test; the case at
        // exactly -10 would otherwise slip below it. At z -15 it is also clear of all the discs.
        rb->set_kinematic(true);
        one.obj("player").set_position({0, c.player_y, -15});
        one.step(2);
        EXPECT_EQ(one.obj("won").active_self(), c.won);
        EXPECT_EQ(one.obj("lost").active_self(), c.lost);
        EXPECT_GE(one.log.count(LogLevel::info, std::to_string(c.count)), 2) << "logged each frame";
    }
}

TEST_F(Discs, TwoDiscsInOneFrameSkipTheWinForGood) {
    disc_count_script::a = 27;
    // Lets the counter see 27 once, so the next value it sees is 29 and its test for exactly 28
    // never holds.
    g.step();
    disc_count_script::a += 2; // two discs between two frames
    g.step(3);
    g.obj("player").get_component<RigidBody>()->set_kinematic(true);
    // The fall comes with the count already past 28, where the lose test is closed as well.
    g.obj("player").set_position({0, -12, -15});
    g.step(3);
    EXPECT_FALSE(g.obj("won").active_self());
    EXPECT_FALSE(g.obj("lost").active_self());
    EXPECT_EQ(disc_count_script::a, 29);
}

// Only NEXT out of a level from "6" on takes the count along; a reload, the gallery or any
// other way in starts it at 0, so a fall loses again.
TEST_F(Discs, EveryOtherLoadStartsTheCountAtZero) {
    // The level the game comes from, the level it then loads, and the count expected after that
    // second load.
    struct Case {
        const char* from;
        const char* to;
        int count;
    };
    const Case cases[] = {{"6", "6", 0},  {"0", "6", 0},    {"5", "6", 0},
                          {"6", "7", 30}, {"19", "20", 30}, {"helix", "6", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        g.load(k_disc_scene, c.from);
        // Set between the two loads: the first may clear the count, and the second is the one
        // under test.
        disc_count_script::a = 30;
        g.load(k_disc_scene, c.to);
        EXPECT_EQ(disc_count_script::a, c.count);
    }
    // Loads "6" again from "6", which counts as a restart. With 30 carried over, the fall below
    // would show no panel, just as with 29.
    g.load(k_disc_scene, "6");
    g.obj("player").get_component<RigidBody>()->set_kinematic(true);
    g.obj("player").set_position({0, -20, -15});
    g.step(3);
    EXPECT_TRUE(g.obj("lost").active_self()) << "a fresh count loses on a fall";
}

// The camera takes x from the player, stays 2.15 behind it in z and keeps its own y. For the
// player at z 7 that is 7 - 2.15 = 4.85, and at z 0 it is -2.15; the player's y of -2 and then 9
// leaves the camera at 4.
TEST(DiscCamera, FollowsFromBehindAtItsOwnHeight) {
    Game g;
    g.load(R"({"objects": [{"name": "p", "position": [3, -2, 7]},
        {"name": "cam", "position": [0, 4, 0], "components": [
            {"class": "disc_io_camera", "player": {"object": "p"}}]}]})");
    g.step();
    EXPECT_LT(distance(g.obj("cam").position(), {3, 4, 4.85f}), 1e-4f);
    g.obj("p").set_position({-1, 9, 0});
    g.step();
    EXPECT_LT(distance(g.obj("cam").position(), {-1, 4, -2.15f}), 1e-4f);
}
