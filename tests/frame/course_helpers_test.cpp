// SPDX-License-Identifier: MIT
// Scene helpers of the runner courses: a piece that comes down onto what lies under it, and the
// keeper that ends a run once the runner has left its course.
#include <gtest/gtest.h>

#include "frame/off_course.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// Loads small scenes from JSON, runs them for set stretches of game time and checks where things
// end up. One component lowers an object until its foot meets a collider on a layer it lists; the
// other watches a runner against the course layers and, after a grace period off them, disables a
// component and shows an object. The first test sets its variants side by side in one scene, while
// the second builds its scene twice, with the win still open and already reached.
TEST(FallToRest, PiecesComeDownOntoTheLayersTheyRestOnAndNoFurther) {
    Game g;
    g.load(R"({"objects": [
        {"name": "ground", "layer": 5, "position": [0, -0.5, 0],
         "components": [{"class": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "decoration", "layer": 6, "position": [3, 1, 0],
         "components": [{"class": "BoxCollider", "size": [1, 0.2, 1]}]},
        {"name": "rider", "position": [0, 3, 0],
         "components": [{"class": "fall_to_rest", "layers": [5]}]},
        {"name": "crate", "position": [1.5, 2, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"class": "RigidBody", "freeze_position_x": true, "freeze_position_y": true,
             "freeze_position_z": true, "use_gravity": false},
            {"class": "fall_to_rest", "layers": [5], "foot": 0.25}]},
        {"name": "through", "position": [3, 3, 0],
         "components": [{"class": "fall_to_rest", "layers": [5]}]},
        {"name": "close", "position": [-1.5, 0.05, 0],
         "components": [{"class": "fall_to_rest", "layers": [5], "gap": 0.1}]},
        {"name": "free_body", "position": [-3, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "fall_to_rest", "layers": [5], "foot": 0.25}]}]})");
    // Free fall covers half of 9.81 times 0.3 squared, about 0.44, which puts the rider near 2.56;
    // the bounds leave room for how the frames add up.
    g.run_for(0.3);
    float y = g.obj("rider").position().y;
    EXPECT_LT(y, 2.8f) << "it falls";
    EXPECT_GT(y, 2.4f) << "from rest, at 9.81 units a second squared";
    // A drop of 3 takes about 0.78 s, so 1.8 s in total is ample. The ground's top lies at y 0:
    // its centre at -0.5 plus half its height of 1.
    g.run_for(1.5);
    EXPECT_NEAR(g.obj("rider").position().y, 0, 1e-4f) << "its feet on the ground";
    EXPECT_NEAR(g.obj("crate").position().y, 0.25f, 1e-4f) << "a held body, its bottom down";
    EXPECT_NEAR(g.obj("through").position().y, 0, 1e-4f) << "not on another layer's collider";
    EXPECT_NEAR(g.obj("close").position().y, 0.05f, 1e-6f) << "a gap within `gap` stays";
    EXPECT_NEAR(g.obj("free_body").position().y, 3, 1e-4f) << "physics moves a free body";
}

TEST(OffCourse, ARunnerOffTheCourseForItsGraceIsStoppedAndLost) {
    auto scene = [](bool won) {
        return std::string(R"({"objects": [
        {"name": "road", "layer": 20, "components": [
            {"class": "BoxCollider", "size": [4, 0.1, 100], "trigger": true}]},
        {"name": "runner", "position": [0, 0, 0], "components": [{"class": "Rotator", "speed": 90}]},
        {"name": "keeper", "components": [{"class": "off_course", "runner": {"object": "runner"},
            "stop": {"component": "Rotator", "object": "runner"}, "lost": {"object": "lost"},
            "won": {"object": "won"}, "layers": [20], "grace": 0.3}]},
        {"name": "lost", "active": false}, {"name": "won", "active": )") +
               (won ? "true" : "false") + "}]}";
    };
    {
        SCOPED_TRACE("playing");
        Game g;
        g.load(scene(false));
        g.run_for(0.5);
        EXPECT_FALSE(g.obj("lost").active_self()) << "on the road";
        g.obj("runner").set_position({3, 0, 10});
        g.run_for(0.2);
        g.obj("runner").set_position({1.5, 0, 12});
        g.run_for(0.2);
        g.obj("runner").set_position({-3, 0, 14});
        g.run_for(0.2);
        EXPECT_FALSE(g.obj("lost").active_self()) << "each time back within the grace";
        // Off the road since the jump to x -3, the runner now reaches 0.35 s, past the grace of
        // 0.3. The earlier 0.2 s at x 3 must not be carried over, or the two spells together would
        // have ended the run before the check above.
        g.run_for(0.15);
        EXPECT_TRUE(g.obj("lost").active_self());
        for (auto& c : g.obj("runner").components())
            EXPECT_FALSE(c->enabled()) << c->class_name() << ": the runner's mover is stopped";
        EXPECT_TRUE(g.obj("keeper").get_component<game::off_course>()->b);
    }
    {
        SCOPED_TRACE("after the win");
        Game g;
        g.load(scene(true));
        // The road spans x -2 to 2, so the runner is off it for over three times the grace.
        g.obj("runner").set_position({5, 0, 0});
        g.run_for(1);
        EXPECT_FALSE(g.obj("lost").active_self()) << "the run is over once won";
    }
}
