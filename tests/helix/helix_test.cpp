// SPDX-License-Identifier: MIT
// Helix: the tower spun by the horizontal axis, blocks that freeze on their first touch and
// the steady mover.
#include <gtest/gtest.h>

#include "games/helix/helix.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// The spin is the axis times speed times the frame time, set as a velocity in degrees per second.
// The frame time is thus part of the speed itself, and longer frames turn the tower faster.
TEST(HelixTower, TheHorizontalAxisSpinsItByFrameTime) {
    Game g;
    g.load(R"({"objects": [{"name": "tower", "components": [
        {"class": "BoxCollider", "size": [1, 6, 1]},
        {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true,
         "freeze_position_y": true, "freeze_position_z": true, "freeze_rotation_x": true,
         "freeze_rotation_z": true, "angular_drag": 0},
        {"class": "helix2048_main", "speed": 6000}]}]})");
    auto* rb = g.obj("tower").get_component<RigidBody>();
    g.step(10);
    EXPECT_EQ(rb->angular_velocity().y, 0.0f) << "no input, no spin";
    g.rt.input().key_event(Key::right, true);
    g.step(30);
    // Full axis: 6000 × 1/60 = 100 degrees per second.
    EXPECT_NEAR(rb->angular_velocity().y, 100.0f, 0.5f);
    // The key is still held and the frames are twice as long: 6000 × 1/30 = 200.
    g.step(30, 1.0f / 30);
    EXPECT_NEAR(rb->angular_velocity().y, 200.0f, 1.0f) << "tied to the frame time";
    g.rt.input().key_event(Key::right, false);
    g.rt.input().key_event(Key::a, true);
    // Back at the default frame length, so the size is 100 again, now with the sign of the
    // opposite key.
    g.step(30);
    EXPECT_NEAR(rb->angular_velocity().y, -100.0f, 0.5f);
    EXPECT_NE(g.obj("tower").euler_angles().y, 0.0f) << "the body turned";
    // The scene freezes the body's position on all three axes and leaves only the y rotation free,
    // so spinning must not shift it.
    EXPECT_LT(g.obj("tower").position().length(), 1e-4f) << "about its own axis, in place";
}

// A touch makes the block's body kinematic, whether it met the ledge or another block. The first
// block comes to rest at 0.35: the ledge's top at 0.1 plus half the block's height, 0.25.
TEST(HelixBlocks, FreezeWhereTheyFirstTouch) {
    Game g;
    g.load(R"({"objects": [
        {"name": "ledge", "position": [0, 0, 0], "components": [{"class": "BoxCollider", "size": [2, 0.2, 2]}]},
        {"name": "block", "position": [0, 2, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "helix_block_cube"}]},
        {"name": "second", "position": [0.2, 4, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "helix_block_cube"}]},
        {"name": "faller", "position": [5, 2, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "helix_block_cube"}]}]})");
    // The block has 1.65 to fall, which takes about 0.58 s, so at 0.3 s it is still in the air.
    g.run_for(0.3);
    EXPECT_FALSE(g.obj("block").get_component<RigidBody>()->kinematic) << "still falling";
    // By 1.8 s the second block has landed too. Its x of 0.2 still overlaps the first block, and
    // it needs about 0.8 s to come down on it.
    g.run_for(1.5);
    auto* rb = g.obj("block").get_component<RigidBody>();
    EXPECT_TRUE(rb->kinematic);
    float y = g.obj("block").position().y;
    EXPECT_NEAR(y, 0.35f, 0.08f) << "resting where it touched the ledge";
    EXPECT_TRUE(g.obj("second").get_component<RigidBody>()->kinematic) << "touched the block";
    EXPECT_GT(g.obj("second").position().y, y + 0.3f) << "stopped on top of it";
    EXPECT_FALSE(g.obj("faller").get_component<RigidBody>()->kinematic) << "touched nothing";
    EXPECT_LT(g.obj("faller").position().y, -5.0f);
    g.run_for(1);
    // Compared exactly, since a kinematic body that nothing moves must not drift at all.
    EXPECT_EQ(g.obj("block").position().y, y) << "frozen for good";
}

// A yaw of 90 degrees turns the forward axis from +z to +x, so 2 s at s = 3 ends at x 6. With the
// time scale at 0 the mover covers no distance, however long the game runs.
TEST(HelixMover, SlidesAlongItsOwnForwardAxis) {
    Game g;
    g.load(R"({"objects": [
        {"name": "plain", "components": [{"class": "move_helix_cool"}]},
        {"name": "turned", "rotation": [0, 90, 0], "components": [{"class": "move_helix_cool", "s": 3}]}]})");
    g.run_for(2);
    EXPECT_LT(distance(g.obj("plain").position(), {0, 0, 2}), 1e-3f) << "default 1 per second";
    EXPECT_LT(distance(g.obj("turned").position(), {6, 0, 0}), 1e-3f);
    g.rt.set_time_scale(0);
    g.run_for(1);
    EXPECT_LT(distance(g.obj("turned").position(), {6, 0, 0}), 1e-3f);
}

// The round of the helix scene: lost as soon as a block freezes above the floor (on a step),
// won once every block has frozen below it (through the tower); nothing while they fall.
TEST(HelixRound, WonWhenEveryBlockDropsThroughLostWhenOneFreezesHigh) {
    struct Case {
        const char* name;
        float second_x; ///< the second block falls onto the ledge at x 0, or past it
        bool won;
    };
    for (const Case& c : {Case{"both through", 5, true}, Case{"one on the ledge", 0.2f, false}}) {
        SCOPED_TRACE(c.name);
        Game g;
        // Block a falls at x -5, clear of the ledge, and freezes on the ground at about -2.65,
        // below the floor height of 0. Block b freezes there too when it starts at x 5; at x 0.2
        // it stops on the ledge at about 2.35, above 0, and the round is lost.
        g.load(std::string(R"({"objects": [
        {"name": "ground", "position": [0, -3, 0], "components": [{"class": "BoxCollider", "size": [20, 0.2, 20]}]},
        {"name": "ledge", "position": [0, 2, 0], "components": [{"class": "BoxCollider", "size": [2, 0.2, 2]}]},
        {"name": "a", "position": [-5, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "helix_block_cube"}]},
        {"name": "b", "position": [)") +
               std::to_string(c.second_x) + R"(, 14, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"class": "RigidBody"},
            {"class": "helix_block_cube"}]},
        {"name": "round", "components": [{"class": "helix_round", "floor": 0,
            "blocks": [{"component": "RigidBody", "object": "a"}, {"component": "RigidBody", "object": "b"}],
            "won": {"object": "won"}, "lost": {"object": "lost"}}]},
        {"name": "won", "active": false}, {"name": "lost", "active": false}]})");
        // Block a lands after about 1.07 s. Block b starts at 14 and has dropped some 8.3 by now,
        // so it is in the air in both cases, and one block through must not yet decide the round.
        g.run_for(1.3);
        EXPECT_TRUE(g.obj("a").get_component<RigidBody>()->kinematic) << "the first is through";
        EXPECT_FALSE(g.obj("won").active_self()) << "the second still falls";
        EXPECT_FALSE(g.obj("lost").active_self());
        // Block b needs about 1.54 s to reach the ledge or 1.84 s to reach the ground; 2.8 s in
        // all covers both.
        g.run_for(1.5);
        // Exactly one panel shows: the win needs both blocks below the floor, while a single block
        // frozen above it is enough to lose.
        EXPECT_EQ(g.obj("won").active_self(), c.won);
        EXPECT_EQ(g.obj("lost").active_self(), !c.won);
    }
}
