// SPDX-License-Identifier: MIT
// A small knife run for the knife tests: the carrier with its blade, the hand and its height
// marks, the camera and its viewpoints, a roller at z = 3, the marker at z = 5, the target at z =
// 10, and every effect the components switch, all inactive at the start.
#pragma once

#include <gtest/gtest.h>

#include "games/knife/knife_run.hpp"
#include "games/knife/knife_scenery.hpp"
#include "support/test_support.hpp"

namespace knife_test {

// Class-wide values survive in a process: set them back as a fresh game would have them.
inline void reset_statics() {
    using namespace game;
    knife_rotate::bbbb = knife_rotate::dddd = knife_rotate::eeee = knife_rotate::ffff = false;
    knife_rotate::yo = false;
    // This and knife_cam::hhhh are the two values that start at 1. The others start at false or 0.
    // A new static in these classes needs a line here too, or one test's value leaks into the
    // next.
    knife_rotate::yyyy = 1;
    knife_rotate::abcd = 0;
    knife_hand::b = knife_hand::c = false;
    knife_cam::x = knife_cam::y = knife_cam::aaaa = knife_cam::bbbb = false;
    knife_cam::cccc = knife_cam::dddd = false;
    knife_cam::hhhh = 1;
    knife_money_text::money_score = 0;
}

// The knife and the roller share x = 0.5 and y = 1.5, so a straight run meets the roller. The
// blade's box reaches 1 unit ahead of the knife, so its tip starts at z = 1, and the roller's near
// face is at 2.85. The target is 3 wide around x = 0, which covers the knife's line, and its near
// face is at 9.8. The blade has no gravity and all axes frozen, so physics does not push it off
// its parent. "fire" is shared by knife_rotate and knife_main1, and side_wave is the one effect
// that starts active.
inline const char* k_run = R"({"objects": [
  {"name": "knife", "position": [0.5, 1.5, 0], "components": [
    {"class": "knife_rotate", "speed": 90, "front_speed": 7, "lerp2_speed": 4, "move": 2,
     "fire": {"object": "fire"}, "wow_text": {"object": "wow_text"}, "money": {"object": "money"},
     "smile": {"object": "smile"}, "side_wave": {"object": "side_wave"},
     "perfect_text": {"object": "perfect_text"}, "lol": {"object": "lol"},
     "cam_point_run": {"object": "run_point"}, "end_cam_change": {"object": "marker"}}],
   "children": [
    {"name": "blade", "tag": "knife", "components": [
      {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true,
       "freeze_position_y": true, "freeze_position_z": true, "freeze_rotation_x": true,
       "freeze_rotation_y": true, "freeze_rotation_z": true},
      {"class": "BoxCollider", "size": [0.05, 0.2, 1], "center": [0, 0, 0.5]},
      {"class": "knife_main1", "knife_sharp_rotate_speed": 6, "rotate": 90,
       "crack": {"object": "crack"}, "spark": {"object": "spark"},
       "confetti": {"object": "confetti"}, "fire": {"object": "fire"},
       "knife_spark": {"object": "knife_spark"}}]}]},
  {"name": "fire", "active": false}, {"name": "wow_text", "active": false},
  {"name": "money", "active": false}, {"name": "smile", "active": false},
  {"name": "side_wave"}, {"name": "perfect_text", "active": false}, {"name": "lol", "active": false},
  {"name": "crack", "active": false}, {"name": "spark", "active": false},
  {"name": "confetti", "active": false}, {"name": "knife_spark", "active": false},
  {"name": "run_point", "position": [0, 1.6, 0]},
  {"name": "marker", "position": [0, 0, 5]},
  {"name": "roller", "tag": "roller", "position": [0.5, 1.5, 3],
   "components": [{"class": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "target", "tag": "end_target", "position": [0, 1.5, 10],
   "components": [{"class": "BoxCollider", "size": [3, 3, 0.4]}]},
  {"name": "hand", "position": [0.5, 1.2, -0.3], "components": [
    {"class": "knife_hand", "speed": 2, "lerp2_speed": 4, "top": {"object": "top"},
     "bottom": {"object": "bottom"}, "middle": {"object": "middle"}}]},
  {"name": "top", "position": [0, 1.4, 0]}, {"name": "bottom", "position": [0, 1.0, 0]},
  {"name": "middle", "position": [0, 1.25, 0]},
  {"name": "cam", "position": [0.5, 2.2, -4], "components": [
    {"class": "knife_cam", "knife": {"object": "knife"}, "cam_point": {"object": "p1"},
     "cam_point2": {"object": "p2"}, "cam_point3": {"object": "p3"}, "cam_point4": {"object": "p4"},
     "end_cam_moveto": {"object": "end_to"}, "end_cam_dir": {"object": "end_dir"},
     "final_moveto": {"object": "final_to"}, "f2_move": {"object": "f2"}, "move": 3,
     "knife_follow": 20, "RotationSpeed": 3}]},
  {"name": "p1", "position": [2, 2.4, -4]}, {"name": "p2", "position": [0.5, 1.5, 0]},
  {"name": "p3", "position": [0, 2.2, -4]}, {"name": "p4", "position": [0, 1.5, 6]},
  {"name": "end_to", "position": [1.5, 3, 4]}, {"name": "end_dir", "position": [0, 1.5, 10]},
  {"name": "final_to", "position": [2, 2.5, 5]}, {"name": "f2", "position": [1.5, 2.2, 6]}]})";

// GoogleTest builds a new Run for each test, so each one gets its own game and a freshly loaded
// scene. Only the class-wide values would carry over, and SetUp resets those.
struct Run : ::testing::Test {
    testing_support::Game g;
    void SetUp() override {
        // Must come before the load and the first frame, or the new components would start with
        // what the previous test left behind.
        reset_statics();
        g.load(k_run);
        // One frame runs before the test body, so a test begins with components that have already
        // been through their first update.
        g.step();
    }
    engine::Input& in() { return g.rt.input(); }
    // Only passes the event on and runs no frame. The key stays down until a second call with
    // false, so a test can hold several keys at once.
    void press(engine::Key k, bool down) { in().key_event(k, down); }
    /// Holds `k` for `frames` frames, then releases it (the release frame is stepped too).
    void hold(engine::Key k, int frames) {
        // Runs frames + 1 frames in total, which matters when a test works out distances or angles
        // from the time held. With 0 frames, press and release both arrive before the same single
        // step.
        press(k, true);
        g.step(frames);
        press(k, false);
        g.step();
    }
    // Looks the component up on each call and dereferences it unchecked, so the knife must still
    // exist.
    game::knife_rotate& rot() { return *g.obj("knife").get_component<game::knife_rotate>(); }
    engine::SceneObject& knife() { return g.obj("knife"); }
    // Reads the object's own switch, which is what the components turn on and off, and not whether
    // its parents are active as well.
    bool active(const char* path) { return g.obj(path).active_self(); }
};

} // namespace knife_test
