// SPDX-License-Identifier: MIT
// Hold controls: press and release bindings driven by the interface's pointer layer.
#include <gtest/gtest.h>

#include "engine/core/platform.hpp"
#include "engine/ui/hold_button.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Drives hold controls from simulated pointer and touch events and measures the result as the
// height of two hand objects. A press on a control runs its on_press binding, which tells
// climb_control on the player to raise one hand; on_release runs the matching stop operation.
// Events are queued on the input first and take effect as frames are stepped, so a step follows
// before the outcome is checked.
const char* k_scene = R"({"objects": [
  {"name": "hand"}, {"name": "other_hand"},
  {"name": "player", "components": [{"class": "climb_control", "speed": 1,
      "left_cube": {"object": "hand"}, "right_cube": {"object": "other_hand"}}]},
  {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    {"name": "left", "components": [
      {"class": "LayoutRect", "anchored_position": [-200, -400], "size": [200, 200]},
      {"class": "Image"},
      {"class": "HoldButton",
       "on_press": [{"target": {"component": "climb_control", "object": "player"}, "operation": "leftpress"}],
       "on_release": [{"target": {"component": "climb_control", "object": "player"}, "operation": "leftpressup"}]}]},
    {"name": "right", "components": [
      {"class": "LayoutRect", "anchored_position": [200, -400], "size": [200, 200]},
      {"class": "Image"},
      {"class": "HoldButton",
       "on_press": [{"target": {"component": "climb_control", "object": "player"}, "operation": "rightpress"}],
       "on_release": [{"target": {"component": "climb_control", "object": "player"}, "operation": "rightpressup"}]}]}]}]})";

struct Hold : ::testing::Test {
    Game g;
    Vec2 centre;
    void SetUp() override {
        g.load(k_scene);
        g.step();
        // The result is dereferenced directly, so the control must already have a screen point;
        // the scene has run one frame by now.
        centre = *platform_hooks().screen_point_of(g.rt, g.obj("Canvas/left"));
    }
    float hand() { return g.obj("hand").position().y; }
};

} // namespace

TEST_F(Hold, ActsWhileHeldAndStopsOnReleaseAnywhere) {
    g.rt.input().pointer_move(centre);
    g.rt.input().pointer_button(0, true);
    // 31 frames of 0.02 s make 0.62 s. The margin of 0.021 lets the movement begin one frame, or
    // 0.02 units, after the press.
    g.step(31, 0.02f);
    EXPECT_NEAR(hand(), 0.6f, 0.021f) << "about 0.6 s held at 1 unit a second";
    EXPECT_TRUE(g.obj("Canvas/left").get_component<HoldButton>()->held());
    // Slide off the control and let go elsewhere: the release still ends the hold.
    g.rt.input().pointer_move({700, 1200});
    g.step(5, 0.02f);
    g.rt.input().pointer_button(0, false);
    g.step(1, 0.02f);
    // Read after the frame that handles the release, so any movement made in that frame is not
    // counted against the control.
    float stopped = hand();
    g.step(20, 0.02f);
    EXPECT_EQ(hand(), stopped);
    EXPECT_FALSE(g.obj("Canvas/left").get_component<HoldButton>()->held());
}

TEST_F(Hold, ControlThatVanishesWhileHeldLetsGo) {
    g.rt.input().pointer_move(centre);
    g.rt.input().pointer_button(0, true);
    g.step(5, 0.02f);
    g.obj("Canvas/left").set_active(false);
    // Read before another frame runs, so the hand may not move even in the first frame after the
    // control is hidden.
    float stopped = hand();
    g.step(20, 0.02f);
    EXPECT_EQ(hand(), stopped) << "nothing stays pressed for ever";

    // A press that misses the control does nothing.
    g.obj("Canvas/left").set_active(true);
    // The button has been down since the start of the test. It must go up, and a frame must pass,
    // before a new press can be made elsewhere.
    g.rt.input().pointer_button(0, false);
    g.step(1);
    g.rt.input().pointer_move({700, 1200});
    g.rt.input().pointer_button(0, true);
    g.step(20, 0.02f);
    EXPECT_EQ(hand(), stopped);
}

TEST_F(Hold, TwoFingersHoldTwoControlsAndOneControlStaysHeldUntilItsLastFinger) {
    Input& in = g.rt.input();
    Vec2 right = *platform_hooks().screen_point_of(g.rt, g.obj("Canvas/right"));
    auto other = [&] { return g.obj("other_hand").position().y; };
    in.touch_event(0, TouchPhase::began, centre);
    g.step(5, 0.02f);
    in.touch_event(1, TouchPhase::began, right);
    g.step(50, 0.02f);
    // The first finger has been down for 5 + 50 frames, 55 * 0.02 = 1.1 s, and the second for 50,
    // which is 1.0 s.
    EXPECT_NEAR(hand(), 1.1f, 0.03f) << "the first finger's control kept going";
    EXPECT_NEAR(other(), 1.0f, 0.03f) << "the second finger's control moved too";
    // The first finger lets go: only its hand stops.
    in.touch_event(0, TouchPhase::ended, centre);
    g.step(1, 0.02f);
    float stopped = hand();
    g.step(10, 0.02f);
    EXPECT_EQ(hand(), stopped);
    // The second finger stayed down for 1 + 10 more frames, adding 11 * 0.02 = 0.22 to the 1.0
    // reached before.
    EXPECT_NEAR(other(), 1.22f, 0.03f);

    // Two fingers on the same control: it stays held until both have gone.
    in.touch_event(2, TouchPhase::began, centre);
    in.touch_event(3, TouchPhase::began, centre);
    g.step(2, 0.02f);
    in.touch_event(2, TouchPhase::ended, centre);
    g.step(2, 0.02f);
    // Finger 3 is still on the control. A plain pressed flag cleared by finger 2 would already
    // read false here.
    EXPECT_TRUE(g.obj("Canvas/left").get_component<HoldButton>()->held());
    in.touch_event(3, TouchPhase::ended, centre);
    g.step(1, 0.02f);
    EXPECT_FALSE(g.obj("Canvas/left").get_component<HoldButton>()->held());
}
