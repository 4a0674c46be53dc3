// SPDX-License-Identifier: MIT
// The skipping rope: landings on "ground" score on the shared counter, the rope's speed steps
// with the score, the fall test shows the lose panel, coins leave an effect, and the skipper
// jumps by itself straight up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics3d/physics3d.hpp"
#include "frame/counters.hpp"
#include "games/skipping/skipping.hpp"
#include "support/test_support.hpp"

using namespace engine;
using game::scorescript;
using game::skipping_rotate_rope;
using testing_support::Game;

namespace {

// A skipper "s" at `at` over a floor tagged `floor_tag`, the lose panel and a coin above.
std::string scene(const std::string& floor_tag, const std::string& at = "[0, 1, 0]") {
    // The floor's box is one unit thick and centred at y -0.5, so its top lies at y 0 and it ends
    // 5 units from the middle on x and z. The coin hangs straight above the default start, at x
    // and z 0. `at` is pasted in as raw JSON, so it must be a whole array such as "[0, 1, 0]".
    return R"({"controllers": {"c": {"parameters": {"MoveSpeed": "float", "Grounded": "bool",
                 "Jump": "trigger", "Land": "trigger"},
          "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
      "templates": {"spark": {"name": "spark"}},
      "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"class": "Camera"}]},
        {"name": "floor", "tag": ")" +
           floor_tag + R"(", "position": [0, -0.5, 0],
         "components": [{"class": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "lost", "active": false},
        {"name": "coin", "tag": "coinzzzz", "position": [0, 3, 0],
         "components": [{"class": "SphereCollider", "radius": 0.2, "trigger": true}]},
        {"name": "s", "position": )" +
           at + R"(, "components": [
          {"class": "CapsuleCollider", "radius": 0.16, "height": 0.9},
          {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_y": true,
           "freeze_rotation_z": true},
          {"class": "AnimationController", "controller": "c"},
          {"class": "p_move", "m_animator": {"component": "AnimationController", "object": "s"},
           "m_rigidBody": {"component": "RigidBody", "object": "s"}},
          {"class": "p_s", "c": {"template": "spark"}, "r": {"object": "lost"}}]}]})";
}

// The speed of 5 matches no value the tests expect, so a rope that kept the scene's number would
// show up.
const char* k_rope = R"({"objects": [{"name": "rope", "components": [
    {"class": "skipping_rotate_rope", "speed": 5}]}]})";

// The component is dereferenced unchecked: a scene holding "rope" with its script must be loaded
// first.
float rope_speed(Game& g) { return g.obj("rope").get_component<skipping_rotate_rope>()->speed; }

} // namespace

TEST(SkippingRope, TurnsAboutItsOwnXAxisAndStepsItsSpeedAtTheScores) {
    scorescript::scorevalue = 3;
    Game g;
    g.load(k_rope);
    EXPECT_EQ(rope_speed(g), -200) << "set at creation, whatever the scene says";
    // A quarter turn about y moves the rope's own x axis off the world's. The expected -20 degrees
    // (-200 for 0.1 s) is multiplied on the right, which makes it a turn in the rope's own frame.
    g.obj("rope").set_rotation(Quat::euler(0, 90, 0));
    g.step(1, 0.1f);
    const Quat want = Quat::euler(0, 90, 0) * Quat::euler(-20, 0, 0);
    // Two axes are compared because a wrong turn about one of them would leave that one unmoved.
    for (Vec3 axis : {Vec3::up(), Vec3{0, 0, 1}})
        EXPECT_LT(angle_between(g.obj("rope").rotation() * axis, want * axis), 0.05f)
            << "-200 degrees a second about the rope's own x axis";

    // The order of the rows matters, as one rope runs through them all: 11 expects -250 only
    // because 10 came before it, and 60 keeps the -350 set at 50. The closing 10 brings the speed
    // back from -350 to -250, so a step also applies when the score drops.
    struct Step {
        int score;
        float speed;
    };
    // Each step holds only while the score equals it; between steps the last one stays.
    constexpr Step steps[] = {{-1, -200}, {0, -200},  {9, -200},  {10, -250}, {11, -250},
                              {19, -250}, {20, -275}, {30, -300}, {31, -300}, {40, -325},
                              {50, -350}, {51, -350}, {60, -350}, {10, -250}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        scorescript::scorevalue = s.score;
        g.step();
        EXPECT_EQ(rope_speed(g), s.speed);
    }

    // A new load sets the rope back and starts the score again.
    scorescript::scorevalue = 15;
    // The rows above ended at -250 and 15 is no step, so -200 afterwards can only come from the
    // load.
    g.load(k_rope);
    g.step(3);
    EXPECT_EQ(rope_speed(g), -200);
    EXPECT_EQ(scorescript::scorevalue, -1);
}

TEST(SkippingPlayer, ScoresEachLandingOnGroundOnlyAndJumpsStraightUpByItself) {
    for (const char* tag : {"ground", "Untagged", "platform"}) {
        SCOPED_TRACE(tag);
        // The counter is static and outlives each Game, so every pass sets its own start.
        scorescript::scorevalue = -1;
        Game g;
        g.load(scene(tag));
        auto* body = g.obj("s").get_component<RigidBody>();
        const bool ground = std::string(tag) == "ground";
        // Falls, lands, and jumps again with no input.
        float top_speed = 0, side_speed = 0;
        // `last` starts at the counter's own start, so the first landing counts as a rise.
        // Landings taking the score -1, 0, 1 give two rises, which is the final score plus one; a
        // landing worth two points would break that equality.
        int last = -1, rises = 0;
        for (int f = 0; f < 180; ++f) {
            g.step();
            Vec3 v = body->velocity();
            top_speed = std::max(top_speed, v.y);
            side_speed = std::max(side_speed, std::abs(v.z) + std::abs(v.x));
            rises += scorescript::scorevalue > last;
            last = scorescript::scorevalue;
        }
        EXPECT_GT(top_speed, 3.0f) << "the jump impulse of 4 on a body of mass 1";
        EXPECT_LT(side_speed, 0.01f) << "no push back along z";
        if (ground) {
            EXPECT_GE(scorescript::scorevalue, 1) << "first landing makes -1 into 0, then more";
            EXPECT_EQ(rises, scorescript::scorevalue + 1) << "one point a landing";
        } else {
            EXPECT_EQ(scorescript::scorevalue, -1);
        }
    }
}

TEST(SkippingPlayer, BelowTheLoseHeightShowsThePanelEveryFrame) {
    Game g;
    g.load(scene("ground"));
    g.step(5);
    EXPECT_FALSE(g.obj("lost").active_self());
    auto* body = g.obj("s").get_component<RigidBody>();
    // A kinematic body is not pulled down by gravity, so the skipper stays at the height set here.
    // The two heights tried lie just 0.05 to either side of -8.55.
    body->set_kinematic(true);
    g.obj("s").set_position({20, -8.5f, 0});
    g.step();
    EXPECT_FALSE(g.obj("lost").active_self()) << "-8.5 is still above -8.55";
    g.obj("s").set_position({20, -8.6f, 0});
    g.step();
    EXPECT_TRUE(g.obj("lost").active_self());
    // Hiding the panel by hand tells showing it on each frame from showing it once at the
    // crossing.
    g.obj("lost").set_active(false);
    g.step();
    EXPECT_TRUE(g.obj("lost").active_self()) << "shown again while the skipper stays down";
}

TEST(SkippingPlayer, PassingThroughACoinLeavesAnEffectWhereTheSkipperIs) {
    Game g;
    g.load(scene("ground", "[0, 3.6, 0]"));
    g.obj("s").get_component<RigidBody>()->set_velocity({0, -1, 0});
    SceneObject* spark = nullptr;
    // The search stops on the first frame the effect exists, and gives up after 60. "spark" is
    // only a template in the scene, so finding an object of that name means one was made.
    for (int f = 0; f < 60 && !spark; ++f) {
        g.step();
        spark = g.rt.find("spark");
    }
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(spark->position().x, 0, 1e-4);
    // The coin's centre is at y 3, so 2.5 rules out an effect left at the origin or down on the
    // floor.
    EXPECT_GT(spark->position().y, 2.5f) << "at the skipper, in the coin";
    EXPECT_EQ(spark->rotation(), Quat{});
    EXPECT_TRUE(g.obj("coin").active_self()) << "the coin stays";
}
