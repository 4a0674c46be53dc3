// SPDX-License-Identifier: MIT
// The stretch puzzle: swipes recognised by length and axis, slides ending within 1 unit of the
// ray's hit (or never, after a miss), the hand's flight and its one wall stick that hands the
// swipes to the second cube, and the spinning obstacles.
#include <gtest/gtest.h>

#include "games/stretch/stretch.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::Game;
using testing_support::touching;

namespace {

/// A cube in open space with a wall 6 units to its right; nothing falls. The ray starts inside
/// the cube's own box, which it does not see.
struct Puzzle : Game {
    Puzzle() {
        load(R"({"objects": [
          {"name": "cube", "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "stretch_cube", "rb": {"component": "RigidBody", "object": "cube"}}]},
          {"name": "wall", "tag": "wall", "position": [6.5, 0, 0],
           "components": [{"class": "BoxCollider"}]}]})");
        c = obj("cube").get_component<game::stretch_cube>();
        rb = obj("cube").get_component<RigidBody>();
    }
    /// A drag with the left button from `from` to `to` over a few frames.
    void drag(Vec2 from, Vec2 to, int steps = 3) {
        auto& in = rt.input();
        in.pointer_move(from);
        in.pointer_button(0, true);
        step();
        for (int i = 1; i <= steps; ++i) {
            in.pointer_move(from + (to - from) * (float(i) / steps));
            step();
        }
        in.pointer_button(0, false);
        step();
    }
    game::stretch_cube* c;
    RigidBody* rb;
};

} // namespace

TEST(Stretch, ASwipeSlidesTheCubeUntilItIsWithinOneUnitOfTheHit) {
    Puzzle g;
    g.drag({100, 500}, {200, 500});
    EXPECT_NEAR(g.rb->velocity().x, 15, 1e-3f) << "slides right at `speed`";
    g.run_for(0.5);
    Vec3 p = g.obj("cube").position();
    EXPECT_GT(p.x, 4.4f) << "the slide ends within 1 unit of the wall's face at 6";
    EXPECT_LT(p.x, 5.6f);
    // Arrived: a new swipe is read again.
    g.rb->set_velocity({});
    g.drag({300, 500}, {300, 300});
    EXPECT_NEAR(g.rb->velocity().y, -15, 1e-3f) << "down";
}

TEST(Stretch, ShortAndDiagonalDragsStartNothingAndShortOnesAddUp) {
    struct Case {
        const char* name;
        Vec2 to;
        int steps;
        Vec3 velocity;
    };
    for (const Case& k :
         {Case{"short", {115, 500}, 1, {}}, Case{"diagonal", {200, 600}, 1, {}},
          Case{"short steps adding up", {130, 500}, 6, {15, 0, 0}},
          Case{"up", {100, 600}, 2, {0, 15, 0}}, Case{"left", {0, 510}, 2, {-15, 0, 0}}}) {
        Puzzle g;
        g.drag({100, 500}, k.to, k.steps);
        EXPECT_NEAR((g.rb->velocity() - k.velocity).length(), 0, 1e-3f) << k.name;
    }
}

TEST(Stretch, ASlideThatHitsNothingNeverEndsAndIgnoresSwipes) {
    Puzzle g;
    g.drag({100, 500}, {100, 700});
    g.run_for(1);
    g.drag({100, 500}, {300, 500});
    EXPECT_NEAR(g.rb->velocity().y, 15, 1e-3f) << "still sliding up";
    EXPECT_NEAR(g.rb->velocity().x, 0, 1e-3f);
}

TEST(Stretch, TheHandFliesToTheSecondCubeAndSticksToAWallOnce) {
    Game g;
    g.load(R"({"objects": [
      {"name": "cube_1", "components": [{"class": "RigidBody", "use_gravity": false},
        {"class": "BallJoint", "connected_body": {"component": "RigidBody", "object": "hand"}},
        {"class": "stretch_cube", "rb": {"component": "RigidBody", "object": "cube_1"}}]},
      {"name": "cube_2", "position": [4, 5, 0], "components": [
        {"class": "RigidBody", "use_gravity": false}, {"class": "BallJoint"},
        {"class": "stretch_cube_2", "enabled": false,
         "rb": {"component": "RigidBody", "object": "cube_2"}}]},
      {"name": "hand", "position": [0, 1, 0], "components": [
        {"class": "RigidBody", "mass": 1000, "use_gravity": false, "freeze_position_y": true},
        {"class": "stretch_hand", "cube": {"object": "cube_2"}, "move": 4}]},
      {"name": "ledge", "tag": "wall"}, {"name": "post", "tag": "wall"}]})");
    auto* hand = g.obj("hand").get_component<game::stretch_hand>();
    auto* hrb = g.obj("hand").get_component<RigidBody>();
    g.step(10);
    EXPECT_EQ(g.obj("hand").position(), (Vec3{0, 1, 0})) << "waits below the cube";
    g.rt.input().key_event(Key::z, true);
    g.step();
    g.rt.input().key_event(Key::z, false);
    g.step(29);
    // The first cube's joint tugs at the hand a little; it is far the heavier.
    Vec3 to = Vec3{4, 5, 0} - Vec3{0, 1, 0};
    EXPECT_NEAR((g.obj("hand").position() - Vec3{0, 1, 0}).length(), 2, 0.05f)
        << "4 units a second towards the cube";
    EXPECT_GT(dot(g.obj("hand").position() - Vec3{0, 1, 0}, to.normalized()), 1.9f);
    EXPECT_FALSE(hrb->use_gravity);

    hand->on_collision_begin(touching(g.obj("ledge")));
    EXPECT_TRUE(game::stretch_cube::yoyo);
    EXPECT_TRUE(hrb->use_gravity);
    EXPECT_EQ(g.obj("cube_2").get_component<BallJoint>()->connected_body.raw(), hrb);
    EXPECT_TRUE(g.obj("cube_2").get_component<game::stretch_cube_2>()->enabled());
    Vec3 at = g.obj("hand").position();
    g.step(5);
    EXPECT_NEAR((g.obj("hand").position() - at).length(), 0, 0.01f) << "the flight stopped";
    g.step();
    EXPECT_TRUE(g.obj("cube_1").get_component<RigidBody>()->kinematic) << "the first cube froze";
    EXPECT_EQ(g.obj("cube_1").get_component<BallJoint>()->connected_body.raw(), nullptr);

    // A second wall does nothing more.
    g.obj("cube_2").get_component<BallJoint>()->connected_body = nullptr;
    hand->on_collision_begin(touching(g.obj("post")));
    EXPECT_EQ(g.obj("cube_2").get_component<BallJoint>()->connected_body.raw(), nullptr);

    // Once above the cube the hand flies to it by itself; below again it falls.
    g.obj("hand").set_position({4, 7, 0});
    g.step();
    EXPECT_LT(g.obj("hand").position().y, 7) << "flying down to the cube";
    EXPECT_FALSE(hrb->use_gravity);
    g.obj("hand").set_position({4, 3, 0});
    g.step();
    EXPECT_TRUE(hrb->use_gravity);
    EXPECT_NEAR((g.obj("hand").position() - Vec3{4, 3, 0}).length(), 0, 0.01f)
        << "no longer flying";
}

TEST(Stretch, RedObstaclesSpinAboutTheirOwnZ) {
    Game g;
    g.load(R"({"objects": [{"name": "bar", "components": [
        {"class": "stretch_red_obstacle", "speed": 90}]}]})");
    g.step(30);
    EXPECT_NEAR(g.obj("bar").euler_angles().z, 45, 1e-2f);
}
