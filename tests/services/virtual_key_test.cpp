// SPDX-License-Identifier: MIT
// On-screen keys: a pressed interface element holds its key as the keyboard would, and lets
// go when the pointer is released anywhere or the element goes away.
#include <gtest/gtest.h>

#include "engine/core/platform.hpp"
#include "engine/services/virtual_key.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Drives an on-screen Up key through pointer and touch events and reads the result from the same
// key and axis queries a keyboard would feed. The fixture loads this scene, steps a frame and
// finds where the control lies on the screen; each of its tests then presses there, steps and
// checks. Exact step counts matter, since a press reaches the key a frame late and the down and up
// moments last a single frame.
const char* k_scene = R"({"objects": [
  {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    {"name": "up", "components": [
      {"class": "LayoutRect", "anchored_position": [0, -400], "size": [200, 120]},
      {"class": "Image"}, {"class": "VirtualKey", "key": "Up"}]}]}]})";

struct OnScreenKey : ::testing::Test {
    Game g;
    Vec2 centre;
    void SetUp() override {
        g.load(k_scene);
        g.step();
        // Asking the platform for the point keeps the tests free of canvas scaling and anchoring
        // arithmetic. The step before it gives the canvas a frame to be laid out.
        centre = *platform_hooks().screen_point_of(g.rt, g.obj("Canvas/up"));
    }
    const Input& in() { return g.rt.input(); }
};

} // namespace

TEST_F(OnScreenKey, HoldsItsKeyAndDrivesTheAxis) {
    g.rt.input().pointer_move(centre);
    g.rt.input().pointer_button(0, true);
    g.step(1);
    EXPECT_FALSE(in().key(Key::up)) << "the key follows the press by a frame, as raw keys do";
    g.step(1);
    // key_down holds only in the frame the key goes down, so this has to be read before the longer
    // step.
    EXPECT_TRUE(in().key_down(Key::up));
    g.step(10);
    EXPECT_TRUE(in().key(Key::up));
    EXPECT_GT(in().axis("Vertical"), 0.4f) << "the key axis eases up as from the keyboard";
    // Released away from the control: the key still goes up.
    g.rt.input().pointer_move({700, 1250});
    g.step(2);
    g.rt.input().pointer_button(0, false);
    g.step(2);
    EXPECT_FALSE(in().key(Key::up));
    EXPECT_FALSE(g.obj("Canvas/up").get_component<VirtualKey>()->held());
}

TEST_F(OnScreenKey, VanishingWhileHeldLetsGo) {
    g.rt.input().pointer_move(centre);
    g.rt.input().pointer_button(0, true);
    g.step(3);
    ASSERT_TRUE(in().key(Key::up));
    // The pointer button stays pressed throughout, so only the deactivation can release the key.
    g.obj("Canvas/up").set_active(false);
    // A single step, because key_up would be gone a frame later.
    g.step(1);
    EXPECT_FALSE(in().key(Key::up));
    EXPECT_TRUE(in().key_up(Key::up));
}

TEST_F(OnScreenKey, HeldByOneFingerWhileAnotherComesAndGoes) {
    Input& input = g.rt.input();
    input.touch_event(0, TouchPhase::began, {100, 1200}); // the first finger, elsewhere
    input.touch_event(1, TouchPhase::began, centre);
    g.step(3);
    ASSERT_TRUE(in().key(Key::up));
    input.touch_event(0, TouchPhase::ended, {100, 1200});
    g.step(3);
    EXPECT_TRUE(in().key(Key::up)) << "the finger on the control still holds it";
    input.touch_event(1, TouchPhase::ended, centre);
    g.step(2);
    EXPECT_FALSE(in().key(Key::up));
}

TEST(OnScreenKeyScene, UnknownKeyNameIsAnEngineError) {
    Game g;
    g.load(
        R"({"objects": [{"name": "k", "components": [{"class": "VirtualKey", "key": "Nope"}]}]})");
    // The bad name is looked for in the log after one frame, not as a failed load.
    g.step();
    EXPECT_TRUE(g.log.contains("no key named 'Nope'"));
}
