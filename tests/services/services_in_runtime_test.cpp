// SPDX-License-Identifier: MIT
// The services as the frame loop drives them: tweens, key-value store, analytics, virtual input.
#include "engine/services/data_services.hpp"
#include "engine/services/tween_service.hpp"
#include "engine/services/virtual_button.hpp"

#include "support/test_support.hpp"

#include <gtest/gtest.h>

using testing_support::Game;

namespace {

// Runs tweens, stored values, analytics reports and on-screen buttons inside a whole runtime, so
// that the order of work within a frame is tested along with the services. The tests fetch a
// service from the runtime or load a scene with button components, then feed in calls or input
// events and step frames before looking at the result. Steps are a sixtieth of a second, and input
// needs a few of them to travel from a touch through a component to the named button. The store
// test instead builds runtimes one after another on a shared data directory.
const char* k_panel_scene =
    R"({"objects": [{"name": "panel", "scale": [0, 0, 0]}, {"name": "other"}]})";

TEST(TweenService, RealTimeTweensRunWhileTheGameIsPausedAndGameTimeOnesWait) {
    Game g;
    g.load(k_panel_scene);
    auto& tweens = *g.rt.module<engine::TweenService>();
    engine::SceneObject& panel = g.obj("panel");
    bool shown = false;
    // Half a second is 30 steps, so the first 15 bring the scale halfway, to 0.5, and the next 15
    // finish it and run the completion.
    tweens.scale(panel, {1, 1, 1}, 0.5f).set_real_time().set_on_complete([&] { shown = true; });
    float game_value = 0;
    // Without set_real_time the tween follows game time, which stands still while the time scale
    // is 0.
    tweens.value(0.0f, 1.0f, 0.5f, [&](float v) { game_value = v; });
    g.rt.set_time_scale(0);
    g.step(15); // a quarter of a second
    EXPECT_NEAR(panel.local_scale().x, 0.5f, 1e-4f);
    EXPECT_FALSE(shown);
    g.step(15);
    EXPECT_EQ(panel.local_scale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(game_value, 0.0f);
    g.rt.set_time_scale(1);
    // The 30 paused frames must not count: 15 steps of game time are half the duration, so the
    // value is 0.5 and not yet 1.
    g.step(15);
    EXPECT_NEAR(game_value, 0.5f, 1e-4f);
}

TEST(TweenService, ATweenEndsSilentlyWithItsObject) {
    Game g;
    g.load(k_panel_scene);
    auto& tweens = *g.rt.module<engine::TweenService>();
    int completions = 0, updates = 0;
    auto scale = tweens.scale(g.obj("panel"), {2, 2, 2}, 0.5f);
    scale.set_on_complete([&] { ++completions; });
    engine::SceneObject& other = g.obj("other");
    // A scale tween is tied to the object it scales. A value tween has no target, so it gets its
    // owner as the last argument.
    auto owned = tweens.value(
        0.0f, 1.0f, 0.5f, [&](float) { ++updates; }, &other);
    owned.set_on_complete([&] { ++completions; });
    g.step(2);
    // Taken just before the objects are destroyed, so that the check below counts only the updates
    // that come afterwards.
    const int updates_before = updates;
    g.rt.destroy(g.obj("panel"));
    g.rt.destroy(other);
    // A full second is twice the tweens' duration, so one that outlived its object would have
    // completed by now.
    g.step(60);
    EXPECT_EQ(completions, 0);
    // The object is there until the end of the frame in which it was destroyed.
    EXPECT_EQ(updates, updates_before + 1);
    EXPECT_FALSE(tweens.running(scale.id()));
    EXPECT_FALSE(tweens.running(owned.id()));
}

TEST(KeyValueStoreService, SavedValuesReachTheNextRunThroughTheDataDirectory) {
    const std::string data = testing_support::temp_dir("store");
    {
        // The block ends the first run before the second opens the same directory; destroying rt
        // is what writes the level that was set after save.
        engine::RuntimeDef def;
        def.data_dir = data;
        engine::Runtime rt(def);
        auto& kv = *rt.module<engine::KeyValueStoreService>();
        EXPECT_EQ(kv.get_int("highscore"), 0);
        kv.set_int("highscore", 31);
        ASSERT_TRUE(kv.save());
        kv.set_int("level", 4); // not saved by hand: saved when the run ends
    }
    engine::RuntimeDef def;
    def.data_dir = data;
    engine::Runtime rt(def);
    auto& kv = *rt.module<engine::KeyValueStoreService>();
    EXPECT_EQ(kv.get_int("highscore"), 31);
    EXPECT_EQ(kv.get_int("level"), 4);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "store.json"));

    // No data directory: a run-long memory store, and a warning instead of a file.
    engine::LogCapture capture;
    // The capture already exists at this point, so a warning given while the runtime is built
    // counts too. Exactly one is expected over building, setting, reading and saving.
    engine::Runtime bare;
    auto& memory = *bare.module<engine::KeyValueStoreService>();
    memory.set_int("highscore", 2);
    EXPECT_EQ(memory.get_int("highscore"), 2);
    EXPECT_FALSE(memory.save());
    EXPECT_EQ(capture.count(engine::LogLevel::warning, "no data directory"), 1);
}

TEST(AnalyticsService, ReportsBecomeRunnerEventsAndQueueLines) {
    Game g;
    auto& analytics = *g.rt.module<engine::AnalyticsService>();
    analytics.game_started();
    analytics.game_finished(10);
    ASSERT_EQ(g.events.size(), 2u);
    EXPECT_EQ(g.events[0], (engine::Json{{"type", "analytics"}, {"event", "game_started"}}));
    EXPECT_EQ(g.events[1]["score"].get<double>(), 10.0);
    // The queue is read while the runtime is still running, so the lines must be on disk without
    // waiting for shutdown.
    const auto lines = testing_support::read_json_lines(g.rt.data_dir() + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "game_finished");
}

TEST(VirtualButton, OnScreenButtonsHoldTheirNamedButtonBesideTheKeys) {
    Game g;
    g.load(R"({"objects": [
        {"name": "jump", "components": [{"class": "VirtualButton", "button": "Jump",
                                          "screen_position": [100, 100], "size": [80, 80]}]},
        {"name": "ui", "components": [{"class": "Canvas"}], "children": [
          {"name": "fire", "components": [{"class": "LayoutRect", "size": [100, 100]},
              {"class": "Image"}, {"class": "VirtualButton", "button": "Fire1"}]}]}]})");
    engine::Input& input = g.rt.input();
    g.step();
    EXPECT_FALSE(input.button("Jump"));

    // A touch inside the jump button.
    input.touch_event(1, engine::TouchPhase::began, {120, 90});
    // The touch lies 20 and 10 away from screen_position, within half the size of 80. Two frames
    // let the component see the touch and the hold reach the input state.
    g.step(2);
    EXPECT_TRUE(input.button("Jump"));
    g.step();
    EXPECT_TRUE(input.button("Jump"));
    EXPECT_FALSE(input.button_down("Jump")); // went down once only
    input.touch_event(1, engine::TouchPhase::ended, {120, 90});
    g.step(3);
    EXPECT_FALSE(input.button("Jump"));

    // The keyboard still drives the same button.
    input.key_event(engine::Key::space, true);
    g.step();
    EXPECT_TRUE(input.button("Jump"));
    // Letting go matters for the next check, which would otherwise see the keyboard's hold on
    // Jump.
    input.key_event(engine::Key::space, false);
    g.step();

    // A press outside does nothing.
    input.pointer_move({300, 300});
    input.pointer_button(0, true);
    g.step(2);
    EXPECT_FALSE(input.button("Jump"));
    // The primary button must be up again before the Fire1 part, which tells presses of different
    // buttons and fingers apart.
    input.pointer_button(0, false);
    g.step(2);

    // Pressed through its interface element's pointer moments (a finger on the centre of the
    // screen), released anywhere; another finger coming and going does not let go of it.
    auto* fire = g.obj("ui/fire").get_component<engine::VirtualButton>();
    ASSERT_NE(fire, nullptr);
    // A secondary press with no finger down must leave Fire1 alone, so the later hold can only
    // come from the touch.
    input.pointer_button(1, true); // the secondary button is not Fire1
    g.step();
    EXPECT_FALSE(input.button("Fire1"));
    input.pointer_button(1, false);
    input.touch_event(3, engine::TouchPhase::began, {360, 640});
    g.step(2);
    EXPECT_TRUE(fire->held());
    // The finger slides 240 and 360 away from the centre, well off the 100 by 100 element. The
    // hold must last until this finger lifts, not until it leaves the element.
    input.touch_event(3, engine::TouchPhase::moved, {600, 1000});
    input.touch_event(4, engine::TouchPhase::began, {600, 300});
    g.step();
    // Finger 4 had its own frame on the screen before lifting, so its release is seen as a
    // separate event while finger 3 stays down.
    input.touch_event(4, engine::TouchPhase::ended, {600, 300});
    g.step(2);
    EXPECT_TRUE(fire->held());
    EXPECT_TRUE(input.engine_button("Fire1")) << "no finger left the primary pointer yet";
    input.touch_event(3, engine::TouchPhase::ended, {600, 1000});
    g.step(2);
    EXPECT_FALSE(fire->held());
    EXPECT_FALSE(input.button("Fire1"));

    // Disabling a held button lets go of it.
    input.touch_event(2, engine::TouchPhase::began, {100, 100});
    g.step(2);
    // Without a real hold at this point, the check after disabling would pass for nothing.
    ASSERT_TRUE(input.button("Jump"));
    // Finger 2 is never lifted, so only the disabling can release Jump.
    g.obj("jump").get_component<engine::VirtualButton>()->set_enabled(false);
    g.step(2);
    EXPECT_FALSE(input.button("Jump"));
}

TEST(VirtualButton, ArrowControlsPushTheKeyAxes) {
    Game g;
    g.load(R"({"objects": [
        {"name": "left", "components": [{"class": "VirtualButton", "button": "Horizontal-",
                                          "screen_position": [100, 100], "size": [80, 80]}]},
        {"name": "right", "components": [{"class": "VirtualButton", "button": "Horizontal+",
                                           "screen_position": [300, 100], "size": [80, 80]}]}]})");
    engine::Input& input = g.rt.input();
    input.touch_event(1, engine::TouchPhase::began, {100, 100});
    input.touch_event(2, engine::TouchPhase::began, {300, 100});
    // Both fingers are down, and the pushes of -1 and +1 cancel to 0.
    g.step(2);
    EXPECT_EQ(input.axis_raw("Horizontal"), 0.0f) << "both ways at once";
    input.touch_event(1, engine::TouchPhase::ended, {100, 100});
    g.step(3);
    EXPECT_EQ(input.axis_raw("Horizontal"), 1.0f);
    // The raw axis is at 1 as soon as only the right button is held, but the smoothed one is still
    // climbing, so the test asks only that it has left 0.
    EXPECT_GT(input.axis("Horizontal"), 0.0f);
}

} // namespace
