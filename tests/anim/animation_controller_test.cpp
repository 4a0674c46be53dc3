// SPDX-License-Identifier: MIT
#include "engine/anim/animation_controller.hpp"

#include "support/test_support.hpp"

#include <gtest/gtest.h>

using engine::AnimationController;
using testing_support::Game;

namespace {

// Small JSON scenes put AnimationController through its states, with the frame loop stepped by
// hand and the state, parameters, position and log read back. The Controller fixture loads this
// scene and keeps a pointer to the controller on "hero"; its tests set parameters, step, and then
// look, because a transition is taken in a frame and not in the setter. The ControllerScene tests
// load scenes of their own, for what happens to the "controllers" section when a scene is loaded,
// refused or replaced.
const char* k_scene = R"({
  "controllers": {
    "runner": {
      "parameters": { "run": "bool", "death": "trigger" },
      "layers": [ { "name": "Base Layer", "default": "Idle",
                    "states": [ "Idle", { "name": "Run", "motion": [0, 0, 2] }, "Death",
                                { "name": "Attack_1", "length": 0.5 } ],
                    "transitions": [ { "from": "Idle", "to": "Run", "when": ["run"] },
                                     { "from": "Run", "to": "Idle", "when": ["!run"] },
                                     { "from": "*", "to": "Death", "when": ["death"] },
                                     { "from": "Death", "to": "Attack_1", "exit_time": 1 } ] } ] },
    "pose": { "parameters": { "pose": "int" },
              "layers": [ { "name": "Base Layer", "states": [ "Stand", "Sit" ],
                            "transitions": [ { "from": "Stand", "to": "Sit", "when": ["pose == 2"] } ] } ] } },
  "templates": { "copy": { "components": [ { "class": "AnimationController", "controller": "runner" } ] } },
  "objects": [
    { "name": "hero", "rotation": [0, 90, 0],
      "components": [ { "class": "AnimationController", "controller": "runner" } ] },
    { "name": "plain", "components": [ { "class": "AnimationController" } ] } ] })";

class Controller : public ::testing::Test {
protected:
    // The one step runs before a test sets any parameter, so the tests begin with hero in Idle,
    // the layer's default state.
    Controller() {
        g.load(k_scene);
        g.step();
        hero = g.obj("hero").get_component<AnimationController>();
    }
    Game g;
    // Borrowed from the object in g, so it is good only while the scene loaded by the constructor
    // stays loaded.
    AnimationController* hero = nullptr;
};

TEST_F(Controller, ParametersDriveTheStatesNamedAndHashedPerLayer) {
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->has_controller());
    EXPECT_TRUE(hero->is_state("Idle"));
    hero->set_bool("run", true);
    EXPECT_TRUE(hero->is_state("Idle")); // the state machine moves with the frame loop
    g.step();
    EXPECT_TRUE(hero->is_state("Run"));
    EXPECT_FALSE(hero->is_state("Run", 1)); // there is no second layer
    EXPECT_EQ(hero->state_name(), "Run");
    // The full path hash covers layer name, a dot and state name, while the short hash covers the
    // state name alone. Two layers that both have a Run state would differ only in the first.
    EXPECT_EQ(hero->state_full_path_hash(), engine::anim::state_hash("Base Layer.Run"));
    EXPECT_EQ(hero->state_name_hash(), engine::anim::state_hash("Run"));
    EXPECT_EQ(hero->layer_index("Base Layer"), 0);

    // The machine is in Run here, and Death is reached through the transition from "*", which
    // applies whatever the current state is.
    hero->set_trigger("death");
    g.step();
    EXPECT_TRUE(hero->is_state("Death"));
    EXPECT_FALSE(hero->get_bool("death")); // consumed
}

TEST_F(Controller, PlaybackSpeedScalesStateTimeAndRootMotionMovesTheObject) {
    hero->set_trigger("death");
    g.step();
    ASSERT_TRUE(hero->is_state("Death"));
    hero->set_playback_speed(0); // holds the one-second Death state
    // 120 frames are two seconds, twice what Death needs to reach its exit time at normal speed,
    // so only the zero speed can be holding it.
    g.step(120);
    EXPECT_TRUE(hero->is_state("Death"));
    hero->set_playback_speed(2);
    // At double speed 30 frames give 30 / 60 * 2 = 1 second of state time, which is Death's exit
    // time; the 31st leaves room for the transition.
    g.step(31); // half a second of frames plays all of it
    EXPECT_TRUE(hero->is_state("Attack_1"));

    // Run moves 2 units per second along the object's own forward axis, only with root motion.
    hero->set_playback_speed(1);
    // Attack_1 has no transition to Idle or Run, so setting the controller again is what brings
    // the machine back to its default state.
    hero->set_controller("runner"); // a fresh start from Idle
    hero->set_bool("run", true);
    g.step();
    ASSERT_TRUE(hero->is_state("Run"));
    const engine::Vec3 start = g.obj("hero").position();
    // The same 60 frames are run twice, first with root motion off, where the position must stay
    // exactly equal, then with it on, where one second gives 2 units.
    g.step(60);
    EXPECT_EQ(g.obj("hero").position(), start);
    hero->set_root_motion(true);
    g.step(60);
    const engine::Vec3 moved = g.obj("hero").position() - start;
    EXPECT_NEAR(moved.x, 2.0f, 1e-3f); // turned 90 degrees: forward is +x
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);

    // Twice the playback speed, twice the motion.
    hero->set_playback_speed(2);
    const engine::Vec3 before = g.obj("hero").position();
    // Half a second at 2 units per second and double speed: 0.5 * 2 * 2 = 2 units.
    g.step(30);
    EXPECT_NEAR((g.obj("hero").position() - before).x, 2.0f, 1e-3f);
}

TEST_F(Controller, RemovingTheAssetStopsItQuietlyAndSwappingRestarts) {
    hero->set_bool("run", true);
    g.step();
    // Emptied here so that the later check for an empty log covers only the calls made while no
    // controller is set.
    g.log.clear();
    hero->clear_controller();
    EXPECT_FALSE(hero->has_controller());
    hero->set_bool("run", false);
    hero->set_trigger("death");
    hero->set_float("anything", 1);
    g.step(10);
    EXPECT_FALSE(hero->is_state("Run"));
    EXPECT_EQ(hero->state_name(), "");
    EXPECT_EQ(hero->state_full_path_hash(), 0);
    EXPECT_FALSE(hero->get_bool("run"));
    EXPECT_TRUE(g.log.lines().empty());

    // The "pose" layer names no default, and its only transition starts from Stand. Reaching Sit
    // therefore shows that the first listed state is where it began.
    hero->set_controller("pose");
    hero->set_int("pose", 2);
    g.step();
    EXPECT_TRUE(hero->is_state("Sit"));

    // A name the scene does not have is an engine error, and leaves it stopped.
    hero->set_controller("nope");
    EXPECT_FALSE(hero->has_controller());
    EXPECT_EQ(g.log.count(engine::LogLevel::error,
                          "hero: AnimationController: controller: no controller \"nope\""),
              1);
}

TEST_F(Controller, DisabledControllersHoldTheirStateAndCopiesPlayOnTheirOwn) {
    hero->set_enabled(false);
    hero->set_bool("run", true);
    g.step(5);
    EXPECT_TRUE(hero->is_state("Idle"));
    // The parameter set while disabled was kept, so the first frame after enabling takes the
    // transition to Run.
    hero->set_enabled(true);
    g.step();
    EXPECT_TRUE(hero->is_state("Run"));

    engine::SceneObject* copy = g.rt.instantiate(*g.rt.find_template("copy"));
    ASSERT_NE(copy, nullptr);
    auto* c = copy->get_component<AnimationController>();
    g.step();
    EXPECT_TRUE(c->is_state("Idle"));
    // Both objects play the same "runner" asset. The trigger moves only the copy, which shows that
    // state and parameters belong to the component and not to the asset.
    c->set_trigger("death");
    g.step();
    EXPECT_TRUE(c->is_state("Death"));
    EXPECT_TRUE(hero->is_state("Run"));
    EXPECT_FALSE(g.obj("plain").get_component<AnimationController>()->has_controller());
}

// The transition leads to Run, which the layer does not list. The load must return false, and the
// error must hold both the file name passed in and the path to the wrong entry within the JSON.
TEST(ControllerScene, ABadControllersSectionRefusesTheScene) {
    Game g;
    std::string error;
    EXPECT_FALSE(g.rt.load_scene_text("bad", R"({"controllers": {"runner": {"layers": [
        {"name": "Base Layer", "states": ["Idle"],
         "transitions": [{"from": "Idle", "to": "Run", "exit_time": 1}]}]}}, "objects": []})",
                                      &error, "scenes/bad.json"));
    EXPECT_NE(error.find("scenes/bad.json"), std::string::npos) << error;
    EXPECT_NE(
        error.find("controller \"runner\": layers[0].transitions[0].to: unknown state \"Run\""),
        std::string::npos)
        << error;
}

TEST(ControllerScene, ALongControllerNameIsFoundWhenTheComponentStarts) {
    // Past the short-string buffer, the name the component hands itself outlives the reassignment.
    Game g;
    g.load(R"({"controllers": {"a_controller_name_of_27_chr": {"layers": [
        {"name": "Base Layer", "states": ["Idle"]}]}},
      "objects": [{"name": "x", "components": [{"class": "AnimationController",
                                                "controller": "a_controller_name_of_27_chr"}]}]})");
    auto* c = g.obj("x").get_component<AnimationController>();
    ASSERT_TRUE(c->has_controller());
    EXPECT_EQ(c->controller, "a_controller_name_of_27_chr");
    // The argument is the component's own field, so the setter reads a name from the very string
    // it may be assigning to.
    c->set_controller(c->controller);
    EXPECT_TRUE(c->has_controller());
    EXPECT_EQ(g.log.count(engine::LogLevel::error, ""), 0);
}

TEST(ControllerScene, EachSceneBringsItsOwnControllers) {
    Game g;
    g.load(k_scene, "one");
    // The module is looked up once and used across both loads: "runner" is found after the first
    // scene and gone after the second, which has no "controllers" section. The object asking for
    // it there logs one error.
    auto& module = *g.rt.module<engine::AnimationModule>();
    EXPECT_NE(module.find("runner"), nullptr);
    g.load(
        R"({"objects": [{"name": "x", "components": [{"class": "AnimationController", "controller": "runner"}]}]})",
        "two");
    EXPECT_EQ(module.find("runner"), nullptr);
    EXPECT_EQ(g.log.count(engine::LogLevel::error, "no controller \"runner\""), 1);
}

} // namespace
