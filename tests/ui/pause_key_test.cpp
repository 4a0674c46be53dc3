// SPDX-License-Identifier: MIT
// The P key: the runner's pause (the world stands still under a "Paused" overlay, sound
// silenced, and resumes where it stood), a scene's own pause and resume buttons, and a scene
// that keeps P for its game.
#include "engine/audio/audio_module.hpp"
#include "engine/render/render_module.hpp"
#include "engine/ui/pause_key.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using testing_support::Game;

// Moves each frame by game time, counts its fixed steps and a repeating call, and opens or
// closes a panel the way a game's own pause buttons do.
class pause_probe : public Component {
public:
    static inline int steps = 0, calls = 0, p_downs = 0;
    Ref<SceneObject> panel;
    void on_start() override {
        call_repeating("tick", 0.1f, 0.1f, [] { ++calls; });
    }
    void on_physics_step() override { ++steps; }
    void on_frame() override {
        object().set_position(object().position() + Vec3{runtime().frame_time(), 0, 0});
        if (runtime().input().key_down(Key::p)) ++p_downs;
    }
    void pause() {
        panel->set_active(true);
        runtime().set_time_scale(0);
    }
    void resume() {
        panel->set_active(false);
        runtime().set_time_scale(1);
    }
    static void describe(ClassInfo& c) {
        c.field("panel", &pause_probe::panel)
            .operation("pause", &pause_probe::pause)
            .operation("resume", &pause_probe::resume);
    }
};
ONESCREEN_COMPONENT(pause_probe);

namespace {

std::string button(const std::string& name, const std::string& op, const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(", )" + extra + R"( "components": [
        { "class": "LayoutRect", "size": [100, 100] },
        { "class": "Button", "on_click": [ { "target": { "component": "pause_probe",
          "object": "mover" }, "operation": ")" +
           op + R"(" } ] } ] })";
}

// A mover, and a canvas with a pause button and a hidden panel holding the resume button.
std::string scene(const std::string& pause_key) {
    return R"({ )" + pause_key + R"( "objects": [
      { "name": "mover", "components": [ { "class": "pause_probe", "panel": { "object": "ui/panel" } } ] },
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [ )" +
           button("pause", "pause") + R"(,
        { "name": "panel", "active": false, "children": [ )" +
           button("resume", "resume") + R"( ] } ] } ] })";
}

const char* k_buttons = R"("pause_key": { "pause": "ui/pause", "resume": "ui/panel/resume" },)";

class PauseKey : public ::testing::Test {
protected:
    void SetUp() override { pause_probe::steps = pause_probe::calls = pause_probe::p_downs = 0; }
    Vec3 mover() { return game.obj("mover").position(); }
    Game game;
};

} // namespace

TEST_F(PauseKey, PStopsTheWorldUnderAnOverlayAndPAgainResumesWhereItStood) {
    game.load(scene(""));
    auto* audio = game.rt.module<AudioModule>();
    ASSERT_NE(audio, nullptr);
    game.step(30);
    const Vec3 before = mover();
    const double game_time = game.rt.game_time(), real_time = game.rt.real_time();
    const int steps = pause_probe::steps, calls = pause_probe::calls;
    ASSERT_GT(steps, 0);
    ASSERT_GT(calls, 0);
    const size_t events = game.events.size();

    game.press(Key::p);
    EXPECT_TRUE(game.rt.paused());
    EXPECT_TRUE(audio->mixer().paused()) << "the runner's pause silences the game";
    EXPECT_FALSE(audio->paused()) << "and leaves the game's own sound switch as it was";
    game.step(60);
    EXPECT_EQ(mover(), before);
    EXPECT_EQ(game.rt.game_time(), game_time);
    EXPECT_EQ(game.rt.real_time(), real_time);
    EXPECT_EQ(pause_probe::steps, steps) << "no physics";
    EXPECT_EQ(pause_probe::calls, calls) << "no calls";
    EXPECT_EQ(pause_probe::p_downs, 0) << "the game never saw P";
    EXPECT_EQ(game.rt.time_scale(), 1.0f) << "the game's time scale is its own";
    ASSERT_EQ(game.events.size(), events + 1) << "nothing but the pause itself";
    EXPECT_EQ(game.events.back()["type"], "pause");
    EXPECT_EQ(game.events.back()["paused"], true);
    EXPECT_EQ(game.rt.dump()["paused"], true);

    // The overlay dims the view and writes "Paused" across it.
    auto* render = game.rt.module<render::RenderModule>();
    render::DrawList paused, running;
    render->build_draw_list(paused);

    game.press(Key::p);
    EXPECT_FALSE(game.rt.paused());
    EXPECT_FALSE(audio->mixer().paused());
    EXPECT_EQ(game.events.back()["paused"], false);
    EXPECT_GT(mover().x, before.x) << "the world moves again";
    EXPECT_NEAR(mover().x - before.x, game.rt.game_time() - game_time, 1e-5);
    render->build_draw_list(running);
    // A full-screen quad plus six letters, two triangles each.
    EXPECT_EQ(paused.overlay.triangles.indices.size(),
              running.overlay.triangles.indices.size() + 6 * 7);

    // The game's own sound switch stays off through a pause and back.
    audio->set_paused(true);
    game.press(Key::p);
    game.press(Key::p);
    EXPECT_TRUE(audio->mixer().paused());
    EXPECT_TRUE(audio->paused());
}

TEST_F(PauseKey, ASceneLoadEndsThePause) {
    // Escape's way back to the start screen: a load requested while paused.
    std::string dir = testing_support::temp_dir("pause_key");
    testing_support::write_file(dir + "/0.json", scene(""));
    Game g(dir);
    g.load(scene(""));
    g.press(Key::p);
    ASSERT_TRUE(g.rt.paused());
    g.rt.load_scene("0");
    g.step();
    EXPECT_EQ(g.rt.active_scene_name(), "0");
    EXPECT_FALSE(g.rt.paused());
}

// P presses the scene's own buttons, as a click would: pause while it can be pressed, resume
// while the panel is open; with neither on screen it is the runner's pause.
TEST_F(PauseKey, PPressesTheScenesOwnPauseAndResumeButtons) {
    game.load(scene(k_buttons));
    EXPECT_EQ(game.rt.module<PauseKeyModule>()->mode(), PauseKeyModule::Mode::buttons);
    game.step();
    game.press(Key::p);
    EXPECT_TRUE(game.obj("ui/panel").active_self());
    EXPECT_EQ(game.rt.time_scale(), 0.0f);
    EXPECT_FALSE(game.rt.paused());
    game.press(Key::p);
    EXPECT_FALSE(game.obj("ui/panel").active_self());
    EXPECT_EQ(game.rt.time_scale(), 1.0f);

    game.obj("ui/pause").set_active(false); // a game that hides its pause button (game over)
    game.press(Key::p);
    EXPECT_TRUE(game.rt.paused());
    game.press(Key::p);
    EXPECT_FALSE(game.rt.paused());
    EXPECT_FALSE(game.obj("ui/panel").active_self());
}

TEST_F(PauseKey, ASceneThatClaimsPKeepsItForItsGame) {
    game.load(scene(R"("pause_key": "game",)"));
    game.step();
    game.press(Key::p);
    EXPECT_FALSE(game.rt.paused());
    EXPECT_EQ(pause_probe::p_downs, 1);
    // The next scene without the section has the runner's pause again.
    game.load(scene(""));
    game.press(Key::p);
    EXPECT_TRUE(game.rt.paused());
}

TEST_F(PauseKey, BadSectionsAreRefusedAndMissingButtonsReported) {
    for (const char* bad : {R"("pause_key": "runner",)", R"("pause_key": 3,)",
                            R"("pause_key": { "pause": "ui/pause" },)",
                            R"("pause_key": { "pause": "ui/pause", "resume": "" },)",
                            R"("pause_key": { "pause": "a", "resume": "b", "more": "c" },)"}) {
        std::string err;
        EXPECT_FALSE(game.rt.load_scene_text("bad", scene(bad), &err)) << bad;
        EXPECT_NE(err.find("pause_key"), std::string::npos) << err;
    }
    game.load(scene(R"("pause_key": { "pause": "ui/pause", "resume": "ui/nowhere" },)"));
    EXPECT_EQ(game.log.count(LogLevel::error, "pause_key: no button at 'ui/nowhere'"), 1);
}
