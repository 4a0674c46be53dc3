// SPDX-License-Identifier: MIT
// The jump race's camera, coins and finish block.
#include <gtest/gtest.h>

#include "games/jumprace/jump_race.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// Drives the race scripts through small inline JSON scenes, stepping by frame for the camera and
// by seconds for falls through triggers. The camera test moves its target between two steps and
// compares exact positions. The trigger test drops bodies from above, so one fall meets the coin
// first and then the finish block.
TEST(JumpRace, CameraKeepsItsHeightAndSideAndStaysBehindAlongZ) {
    Game g;
    g.load(R"({"objects": [{"name": "runner", "position": [3, 7, 10]},
        {"name": "cam", "position": [1, 4, 0], "components": [{"class": "cam_jump_game",
            "p": {"object": "runner"}}]}]})");
    g.step(1);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{1, 4, 7.9f}));
    g.obj("runner").set_position({-5, 0, 20});
    g.step(1);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{1, 4, 17.9f}));
}

TEST(JumpRace, CoinsVanishWithAnEffectForThePlayerOnly_FinishOpensThePanelEveryEntry) {
    Game g;
    g.load(R"({"templates": {"spark": {"name": "spark"}},
      "objects": [
        {"name": "coin", "position": [0, 2, 0], "components": [
          {"class": "SphereCollider", "trigger": true},
          {"class": "coin_collect_jump_game", "coin_effect": {"template": "spark"}}]},
        {"name": "finish", "position": [0, -1, 0], "components": [
          {"class": "BoxCollider", "trigger": true},
          {"class": "jump_game_finish_cube", "f": {"object": "panel"}}]},
        {"name": "panel", "active": false},
        {"name": "rock", "position": [0, 3, 0], "components": [
          {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody"}]}]})");
    // The rock and the later runner start at the same height with the same radius, so the Player
    // tag is what decides the different outcome.
    g.run_for(0.6);
    EXPECT_TRUE(g.obj("coin").active_self()) << "a body not tagged \"Player\" takes nothing";
    EXPECT_EQ(g.rt.find("spark"), nullptr);
    EXPECT_FALSE(g.obj("panel").active_self());

    SceneObject* p = g.rt.create_object("runner");
    p->set_tag("Player");
    p->set_position({0, 3, 0});
    p->add_component<SphereCollider>()->radius = 0.2f;
    p->add_component<RigidBody>();
    g.run_for(0.4);
    EXPECT_FALSE(g.obj("coin").active_self());
    ASSERT_NE(g.rt.find("spark"), nullptr);
    EXPECT_EQ(g.rt.find("spark")->position(), (Vec3{0, 2, 0})) << "where the coin was";
    g.run_for(0.5);
    EXPECT_TRUE(g.obj("panel").active_self()) << "the runner fell into the finish block";

    g.obj("panel").set_active(false);
    // Moving the runner back up takes it out of the block, so the next fall is a fresh entry.
    // Clearing the velocity makes it start from rest again instead of keeping its earlier speed.
    p->set_position({0, 3, 0});
    p->get_component<RigidBody>()->set_velocity({});
    g.run_for(1.0);
    EXPECT_TRUE(g.obj("panel").active_self()) << "entering again opens it again";
}
