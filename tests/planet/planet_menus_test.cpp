// SPDX-License-Identifier: MIT
// The planet defender's buttons, pressed through the interface on the shipped scene "2":
// play, pause and resume, restart, and the sound switch.
#include <gtest/gtest.h>

#include "engine/core/platform.hpp"
#include "engine/physics2d/physics_2d.hpp"
#include "games/planet/planet_menus.hpp"
#include "games/planet/planet_score.hpp"
#include "games/planet/planet_world.hpp"
#include "planet_fixture.hpp"

using namespace engine;

namespace {

// Presses buttons by their object path and checks the scene's answer: which panels are active, the
// time scale and the static fields of the game classes. Each test starts from a fresh load of the
// scene plus one step, so objects exist before the first click. Score, level and the rotator's
// flag are static, so a scene load does not by itself put them back. That is why the restart tests
// dirty them first and then look for the starting values.
struct SceneTwo : planet_test::PlanetGame {
    void SetUp() override {
        // Runs before the load, so that sounds started by the scene itself already stay counted.
        PlanetGame::SetUp();
        std::string err;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // without its scene.
        ASSERT_TRUE(g.rt.load_scene_now("2", &err)) << err;
        g.step(1);
    }
    void click(const std::string& path) { g.click(path); }
    // False both for a hidden object and for a path that does not exist. A check for false
    // therefore means little alone; PlayOpensTheGame sees each path active on one side of the
    // click and inactive on the other.
    bool active(const std::string& path) {
        SceneObject* o = g.rt.find(path);
        return o && o->active_in_hierarchy();
    }
    int loads() const { return g.loads(); }
};

} // namespace

TEST_F(SceneTwo, PlayOpensTheGame) {
    EXPECT_TRUE(active("Canvas/play_panel/play"));
    EXPECT_TRUE(active("Canvas/name_panel"));
    EXPECT_TRUE(active("Canvas/bottom_panel"));
    EXPECT_TRUE(active("Canvas/best_score_panel"));
    EXPECT_FALSE(active("Canvas/top_panel"));
    EXPECT_FALSE(active("enemy_generator"));
    EXPECT_FALSE(game::planet_rotator::a);
    // Longer than the 2.1 s that bring two enemies after PLAY, so a count of zero is not just an
    // early look.
    g.run_for(3);
    EXPECT_EQ(count_tag("enemy"), 0) << "no enemies on the start screen";

    click("Canvas/play_panel/play");
    EXPECT_FALSE(active("Canvas/play_panel"));
    EXPECT_FALSE(active("Canvas/name_panel"));
    EXPECT_FALSE(active("Canvas/bottom_panel"));
    EXPECT_FALSE(active("Canvas/best_score_panel"));
    EXPECT_TRUE(active("Canvas/top_panel"));
    EXPECT_TRUE(active("enemy_generator"));
    EXPECT_TRUE(game::planet_rotator::a);
    // active() cannot tell a hidden button from a removed one, so this asks for the object itself.
    EXPECT_EQ(g.rt.find("Canvas/play_panel/play"), nullptr) << "the play button is gone";
    g.run_for(2.1);
    EXPECT_EQ(count_tag("enemy"), 2) << "one from each stream";
}

TEST_F(SceneTwo, PlayPulsesOnGameTimeRestartOnRealTime) {
    SceneObject& play = g.obj("Canvas/play_panel/play");
    SceneObject& restart = g.obj("Canvas/continue_panel/restart");
    // Shown by hand, as no game is lost here; the restart button pulses only while its panel is
    // active.
    g.obj("Canvas/continue_panel").set_active(true);
    g.step(1);
    const Vec3 play_base{1, 1, 1}, restart_base{1, 1, 1};
    // Both start outside the pulse's range, so the first sample replaces them.
    float play_lo = 9, play_hi = 0;
    for (int i = 0; i < 60; ++i) {
        g.step(1);
        play_lo = std::min(play_lo, play.local_scale().x);
        play_hi = std::max(play_hi, play.local_scale().x);
        EXPECT_NEAR(play.local_scale().y, play.local_scale().x, 1e-6f);
    }
    EXPECT_NEAR(play_lo, play_base.x - 0.1f, 0.01f);
    EXPECT_NEAR(play_hi, play_base.x + 0.1f, 0.01f);

    // Steps still pass real time at scale 0, which is what separates the two buttons.
    g.rt.set_time_scale(0);
    Vec3 frozen = play.local_scale();
    float restart_lo = 9, restart_hi = 0;
    for (int i = 0; i < 60; ++i) {
        g.step(1);
        restart_lo = std::min(restart_lo, restart.local_scale().x);
        restart_hi = std::max(restart_hi, restart.local_scale().x);
    }
    EXPECT_EQ(play.local_scale(), frozen) << "game time stands still";
    EXPECT_NEAR(restart_lo, restart_base.x - 0.1f, 0.01f) << "real time goes on";
    EXPECT_NEAR(restart_hi, restart_base.x + 0.1f, 0.01f);
}

TEST_F(SceneTwo, PauseAndResume) {
    click("Canvas/play_panel/play");
    g.run_for(2.5);
    ASSERT_GT(count_tag("enemy"), 0);
    // The pointer is used again after the pause and the resume, so this enemy must outlive both.
    SceneObject* enemy = g.rt.find_all_with_tag("enemy")[0];
    click("Canvas/top_panel/pause_button");
    EXPECT_TRUE(active("Canvas/resume_panel"));
    EXPECT_EQ(g.rt.time_scale(), 0.0f);
    Vec3 held = enemy->position();
    g.run_for(1);
    EXPECT_EQ(enemy->position(), held);

    click("Canvas/resume_panel/resume");
    EXPECT_FALSE(active("Canvas/resume_panel"));
    EXPECT_EQ(g.rt.time_scale(), 1.0f);
    g.step(2);
    EXPECT_NE(enemy->position(), held);
}

// A restart from the game-over screen starts a new game on the start screen, at normal speed
// and step, as the first visit does: the ring waits for PLAY again.
TEST_F(SceneTwo, RestartFromGameOver) {
    click("Canvas/play_panel/play");
    // The score, level, time scale and fixed step set here all differ from the values expected
    // after the restart, so none can pass by being left alone.
    game::planet_score::scorevalue = 7;
    game::planet_new_level_text::level_number = 2;
    g.rt.set_time_scale(0.2f);
    g.rt.set_fixed_step(0.004f);
    g.obj("Canvas/continue_panel").set_active(true);
    // Emptied so that the load counted below is the one made by this click.
    g.events.clear();
    click("Canvas/continue_panel/restart");

    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(g.rt.active_scene_name(), "2");
    EXPECT_EQ(game::planet_score::scorevalue, 0);
    EXPECT_EQ(game::planet_new_level_text::level_number, 1);
    EXPECT_EQ(g.rt.time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.02f);
    EXPECT_TRUE(active("Canvas/play_panel/play"));
    EXPECT_FALSE(active("enemy_generator"));

    EXPECT_FALSE(game::planet_rotator::a) << "a new round";
    // Fetched after the reload, so it belongs to the new scene's ring.
    auto* rot = g.obj("ring").get_component<game::planet_rotator>();
    g.run_for(0.5);
    EXPECT_EQ(rot->ang_vel, 0) << "still until play";
    click("Canvas/play_panel/play");
    g.run_for(0.5);
    // With the fixed step back at 0.02, the expected value is 0.02 * 100 = 2 times the speed
    // field.
    EXPECT_NEAR(rot->ang_vel, 0.02f * rot->speed * 100, 1e-3f) << "turning once played";
}

TEST_F(SceneTwo, RestartActsOnlyFromAnObjectNamedRestart) {
    // Both objects carry the same component and differ only in name.
    g.load(R"({ "objects": [ { "name": "retry", "components": [ { "class": "planet_restart" } ] },
                             { "name": "restart", "components": [ { "class": "planet_restart" } ] } ] })",
           "7");
    g.events.clear();
    game::planet_score::scorevalue = 3;
    g.rt.set_time_scale(0.5f);
    g.rt.call_operation(*g.obj("retry").get_component<game::planet_restart>(), "selectscene");
    // Gives a requested load a frame to happen, so a count of zero means that none was asked for.
    g.step(1);
    EXPECT_EQ(loads(), 0);
    EXPECT_EQ(game::planet_score::scorevalue, 3);
    EXPECT_EQ(g.rt.time_scale(), 0.5f);

    g.rt.call_operation(*g.obj("restart").get_component<game::planet_restart>(), "selectscene");
    g.step(1);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(g.rt.active_scene_name(), "2") << "always scene 2, whatever scene it is in";
    EXPECT_EQ(game::planet_score::scorevalue, 0);
}

TEST_F(SceneTwo, SoundSwitchMutesLaterScenesUntilPressedAgain) {
    click("Canvas/bottom_panel/sound");
    EXPECT_TRUE(audio()->paused());
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("0", &err)) << err;
    g.step(1);
    EXPECT_TRUE(audio()->paused()) << "the mute lasts across scene loads";
    ASSERT_TRUE(g.rt.load_scene_now("2", &err)) << err;
    g.step(1);
    // This button came with the reloaded scene, yet its first press has to turn the sound on.
    click("Canvas/bottom_panel/sound");
    EXPECT_FALSE(audio()->paused());
}
