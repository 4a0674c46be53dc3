// SPDX-License-Identifier: MIT
// The small physics prototypes: the bee's flap, the zorb's meter and finish, the sling's drag
// and release, the mover pushed back to its line, the touch-dragged wall, the shuttle's
// edges, the spawners and their timed removal, and the steady movers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "games/kick/kick.hpp"
#include "games/prototypes/prototypes.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {
// Steps small hand-written scenes with chosen frame times and compares speeds, positions and
// fields with values worked out by hand. Input is fed to the runtime first, a step lets the
// components act on it, and only then is the result read. The last two tests use the shipped scene
// instead, through a helper that taps the screen and projects world points. This camera serves the
// sling test, where pointer pixels have to become world units.
const char* k_camera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"class": "Camera", "orthographic": true, "orthographic_size": 10}]})";
}

TEST(Bee, ForwardSpeedIsForcedAndAFlapSetsTheVerticalSpeed) {
    Game g;
    g.load(R"({"objects": [{"name": "bee", "position": [0, 50, 0], "components": [
        {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody"},
        {"class": "bee_script"}]}]})");
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -30, 0})) << "set at creation";
    auto* rb = g.obj("bee").get_component<RigidBody>();
    // Wrong on both axes on purpose: the script has to replace 7 by 0 and -3 by 4.
    rb->set_velocity({7, 0, -3});
    // 30 steps of 0.02 s are 0.6 s of fall, about -18 at 30 a second squared, well past the -10
    // checked below.
    g.step(30, 0.02f);
    Vec3 v = rb->velocity();
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.z, 4);
    EXPECT_LT(v.y, -10) << "falls under the strong gravity";
    // Never released in this test, so the second step after it checks a held key.
    g.rt.input().key_event(Key::left_ctrl, true);
    g.step(1, 0.02f);
    // The flap replaces the fall speed instead of adding to it: about -18 becomes exactly 10.
    // Gravity takes off its 30 * 0.02 = 0.6 only in the next step.
    EXPECT_FLOAT_EQ(rb->velocity().y, 10) << "a flap";
    EXPECT_FLOAT_EQ(rb->velocity().z, 4);
    g.step(1, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 10 - 30 * 0.02f, 1e-3f) << "held: no second flap";
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST(Zorb, TorqueFromTheAxisTheMeterTruncatesAndThePanelPastTheFinish) {
    Game g;
    g.load(R"({"objects": [
        {"name": "finish", "position": [0, 0, 3]},
        {"name": "snap", "active": false},
        {"name": "zorb", "position": [0, 0, -2.7], "components": [
            {"class": "SphereCollider", "radius": 0.5},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "zorb_ball", "speed": 5, "finish_line": {"object": "finish"},
             "snapshot_ui": {"object": "snap"}}]}]})");
    g.step(1, 0.02f);
    // Rounding down would give -3 for -2.7.
    EXPECT_EQ(game::kick_meters::tttt, -2) << "truncated towards zero";
    auto* rb = g.obj("zorb").get_component<RigidBody>();
    g.rt.input().key_event(Key::right, true);
    g.step(20, 0.02f);
    EXPECT_LT(rb->angular_velocity().z, 0) << "Horizontal + turns it about -z";
    // Without gravity or ground the spin does not carry the ball along, so it is still short of
    // the finish at z = 3.
    EXPECT_FALSE(g.obj("snap").active_self());
    // Placed past the line by hand; the meter then cuts 3.5 to 3.
    g.obj("zorb").set_position({0, 0, 3.5f});
    g.step(1, 0.02f);
    EXPECT_EQ(game::kick_meters::tttt, 3);
    EXPECT_TRUE(g.obj("snap").active_self()) << "past the finish line";
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST(Sling, DragPlacesItAtTheFixedHeightAndTheReleaseFlingsItByTheDrag) {
    Game g;
    g.load(std::string(R"({"objects": [)") + k_camera + R"(,
        {"name": "boom", "position": [1, 0.715662, 2], "components": [
            {"class": "SphereCollider", "radius": 0.3},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "drag_boom", "forcefactor": 2}]}]})");
    auto& in = g.rt.input();
    auto* rb = g.obj("boom").get_component<RigidBody>();
    // 36 px per unit: the camera shows 20 units over 1280 px, centred on (0, 0).
    in.pointer_move({360 + 3 * 64, 640 + 1 * 64});
    // 1280 px over 20 units make 64 px a unit, so the pointer, 192 px right of and 64 px above the
    // centre, is at world (3, 1).
    in.pointer_button(0, true);
    g.step(1, 0.02f);
    Vec3 p = g.obj("boom").position();
    EXPECT_NEAR(p.x, 3, 1e-3f);
    EXPECT_NEAR(p.y, 0.715662f, 1e-4f);
    EXPECT_NEAR(p.z, 1, 1e-3f) << "the pointer's world y becomes its z";
    // World (-2, 0). The ball has to be dragged there for a frame before the release in the next
    // one.
    in.pointer_move({360 - 2 * 64, 640});
    g.step(1, 0.02f);
    in.pointer_button(0, false);
    g.step(1, 0.02f);
    // Drag: from (1, 0.72, 2) to (-2, 0, -10) + (0, 0.72, 0), the camera's plane.
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, -3 * 2, 1e-2f);
    EXPECT_NEAR(v.y, 0, 1e-3f);
    // The release takes the camera's z of -10 as the end point, not the pointer's y as the drag
    // does: -10 - 2 = -12, times the factor 2 is -24.
    EXPECT_NEAR(v.z, -12 * 2, 1e-2f);
    // A press it did not see (disabled): the release reuses the last start, (1, 0.72, 2).
    auto* sling = g.obj("boom").get_component<game::drag_boom>();
    // The press falls in a frame when the component is disabled, so it cannot record a new start
    // point.
    sling->set_enabled(false);
    in.pointer_button(0, true);
    g.step(1, 0.02f);
    sling->set_enabled(true);
    in.pointer_move({360 + 4 * 64, 640});
    g.step(1, 0.02f);
    in.pointer_button(0, false);
    g.step(1, 0.02f);
    // 4 - 1 = 3, times 2 is 6. The -6 of the first fling leaves no trace in it.
    EXPECT_NEAR(rb->velocity().x, (4 - 1) * 2, 1e-2f);
    EXPECT_NEAR(rb->velocity().z, (-10 - 2) * 2, 1e-2f);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST(Boom, PushedBackTowardsTheLineWithItsZMotionFlippedBySide) {
    Game g;
    g.load(R"({"objects": [{"name": "b", "position": [0, 0, 0], "components": [
        {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody", "use_gravity": false},
        {"class": "boom_script", "x_speed": 0.5, "z_speed": 2}]}]})");
    auto* b = g.obj("b").get_component<game::boom_script>();
    // Both are derived from z_speed before the first step: -2 for the right side of the line and 2
    // for the left.
    EXPECT_FLOAT_EQ(b->minus_z_speed1, -2);
    EXPECT_FLOAT_EQ(b->minus_z_speed2, 2);
    g.step(1, 0.02f);
    // x = 0 still counts as left and x = 1 below as right, so the line lies between them. The
    // force points towards it from either side.
    EXPECT_FLOAT_EQ(b->force, 19) << "left of the line";
    EXPECT_FLOAT_EQ(b->z_speed, 2);
    g.obj("b").set_position({1, 0, 0});
    g.step(1, 0.02f);
    EXPECT_FLOAT_EQ(b->force, -19);
    EXPECT_FLOAT_EQ(b->z_speed, -2);
    // Taken after the sign has flipped, so the ten steps that follow measure only the motion on
    // the right side.
    float z = g.obj("b").position().z;
    g.step(10, 0.02f);
    EXPECT_LT(g.obj("b").position().z, z) << "z runs backwards right of the line";
}

TEST(FireWall, OnlyAMovingFirstTouchDragsItByPixelsTimesAHundredth) {
    Game g;
    g.load(R"({"objects": [{"name": "wall", "position": [1, 2, 3], "components": [
        {"class": "fire_walls_touch_move"}]}]})");
    auto& in = g.rt.input();
    in.touch_event(0, TouchPhase::began, {100, 100});
    g.step();
    EXPECT_FLOAT_EQ(g.obj("wall").position().x, 1) << "a touch going down moves nothing";
    // Moves by (50, 200) px: 50 * 0.01 = 0.5 is added to x, and the 200 px in y must have no
    // effect.
    in.touch_event(0, TouchPhase::moved, {150, 300});
    g.step();
    EXPECT_NEAR(g.obj("wall").position().x, 1.5f, 1e-5f) << "x only";
    EXPECT_FLOAT_EQ(g.obj("wall").position().y, 2);
    // No touch event comes between the two steps, so the last movement must not be applied again,
    // which would give x = 2.
    g.step();
    EXPECT_NEAR(g.obj("wall").position().x, 1.5f, 1e-5f) << "a still finger moves nothing";
}

TEST(Shuttle, ReversesAtBothEdgesAndOnlyTheLowEdgeIsGuarded) {
    struct Case {
        const char* name;
        float x, speed;
        int frames;
        // The sign tells how often it turned. From 400 at speed 10, the first frame makes it -10
        // and moves it just 2.5, still beyond the edge, so the second makes it 10 again. From 90
        // at -1 it turns to 1, and the second frame must leave that alone.
        float speed_after;
    };
    // Quarter-second frames: a step is a quarter of the speed.
    const Case cases[] = {
        {"inside: keeps going", 200, 10, 1, 10},
        {"beyond the top: reversed", 319, 10, 1, -10},
        {"still beyond the top: reversed every frame", 400, 10, 2, 10},
        {"below the bottom: reversed once", 90, -1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.load(R"({"objects": [{"name": "s", "components": [{"class": "h_m"}]}]})");
        auto* h = g.obj("s").get_component<game::h_m>();
        g.obj("s").set_position({c.x, 0, 0});
        // Set after loading and before the first step, so it replaces the default that the end of
        // this test checks.
        h->speed = c.speed;
        g.step(c.frames, 1.0f / 4);
        EXPECT_FLOAT_EQ(h->speed, c.speed_after);
    }
    Game g;
    g.load(R"({"objects": [{"name": "s", "components": [{"class": "h_m"}]}]})");
    EXPECT_FLOAT_EQ(g.obj("s").get_component<game::h_m>()->speed, 0.1f) << "default";
}

TEST(Spawners, TrajectoryEveryTenthSecondPressureEveryFrameEachGoneAfterTenSeconds) {
    Game g;
    g.load(R"({"templates": {
        "dot": {"name": "dot", "tag": "dot", "components": [{"class": "des_trajectory"}]},
        "ball": {"name": "ball", "tag": "ball", "components": [{"class": "des_trajectory"}]}},
      "objects": [
        {"name": "trail", "position": [1, 2, 3], "rotation": [0, 40, 0], "components": [
            {"class": "trajectory", "t": {"template": "dot"}}]},
        {"name": "press", "components": [{"class": "pressure_main", "ball": {"template": "ball"}}]}]})");
    g.step(1, 0.05f);
    auto dots = g.rt.find_all_with_tag("dot");
    ASSERT_EQ(dots.size(), 1u) << "the first copy at once";
    EXPECT_EQ(dots[0]->position(), (Vec3{1, 2, 3}));
    // The spawner itself is turned 40 degrees, so an unrotated copy shows that its rotation is not
    // passed on.
    EXPECT_EQ(dots[0]->rotation(), Quat::identity()) << "with no rotation";
    // 19 more frames of 0.05 s, 20 with the first, hence exactly 20 balls. The dots come every 0.1
    // s, about 10 in that second; the tolerance covers a timer falling just beside a frame.
    g.run_for(0.95, 0.05f);
    EXPECT_NEAR(g.rt.find_all_with_tag("dot").size(), 10u, 1);
    EXPECT_EQ(g.rt.find_all_with_tag("ball").size(), 20u) << "one a frame";
    // Runs past the 10 s life, so removals now balance new copies: 10 / 0.1 = 100 dots and 10 /
    // 0.05 = 200 balls.
    g.run_for(12, 0.05f);
    EXPECT_NEAR(g.rt.find_all_with_tag("dot").size(), 100u, 1) << "bounded by the 10 s life";
    EXPECT_NEAR(g.rt.find_all_with_tag("ball").size(), 200u, 1);
}

TEST(Spawners, ASpawnedObjectGoesTenSecondsAfterItsFirstFrame) {
    Game g;
    g.load(R"({"objects": [{"name": "d", "components": [{"class": "des_trajectory"}]}]})");
    // The two looks, at 9.9 s and 10.2 s, bracket the ten seconds with room for the frame in which
    // the count starts.
    g.run_for(9.9, 0.1f);
    EXPECT_NE(g.rt.find("d"), nullptr);
    g.run_for(0.3, 0.1f);
    EXPECT_EQ(g.rt.find("d"), nullptr);
}

TEST(SteadyMovers, PoleMixerCameraWalkerAndHandFollower) {
    Game g;
    g.load(R"({"controllers": {"man": {"parameters": {"walk": "bool"}, "layers": [
        {"name": "Base Layer", "default": "Idle", "states": ["Idle"], "transitions": []}]}},
      "objects": [
        {"name": "pole", "rotation": [0, 0, 90], "components": [{"class": "pole_forward"}]},
        {"name": "mixer", "components": [{"class": "mixer_script"}]},
        {"name": "cam", "components": [{"class": "rotatecamera"}]},
        {"name": "man", "rotation": [0, 90, 0], "components": [
            {"class": "AnimationController", "controller": "man"},
            {"class": "man_walk", "speed": 2}]},
        {"name": "hand", "position": [4, 5, 6]},
        {"name": "glove", "components": [{"class": "move_char_hand", "hand": {"object": "hand"}}]}]})");
    // Half a second in all, the time behind the distances below.
    g.step(10, 0.05f);
    Vec3 pole = g.obj("pole").position();
    // Turned 90 degrees about z, the pole's own y points along world -x: 4 * 0.5 = 2, hence -2.
    EXPECT_NEAR(pole.x, -2, 1e-3f) << "4 a second along its own y";
    EXPECT_NEAR(g.obj("mixer").local_euler_angles().z, 50, 1e-2f);
    EXPECT_NEAR(g.obj("cam").local_euler_angles().y, 10, 1e-2f);
    // Turned 90 degrees about y, his own z points along world +x: 2 * 0.5 = 1.
    EXPECT_NEAR(g.obj("man").position().x, 1, 1e-3f) << "along its own z";
    auto* anim = g.obj("man").get_component<AnimationController>();
    EXPECT_TRUE(anim->get_bool("walk"));
    EXPECT_EQ(g.obj("glove").position(), (Vec3{4, 5, 6}));
    // Moving the hand shows that the glove copies its position again, not just at the start.
    g.obj("hand").set_position({-1, 0, 2});
    g.step();
    EXPECT_EQ(g.obj("glove").position(), (Vec3{-1, 0, 2}));
}

TEST(Spinner, StartsAtStartClickOnAddsASecondCallClickOffStopsBoth) {
    Game g;
    g.load(R"({"objects": [{"name": "s", "components": [
        {"class": "rotation", "zRotation": 1}]}]})");
    auto* r = g.obj("s").get_component<game::rotation>();
    auto angle = [&] { return g.obj("s").local_euler_angles().z; };
    // A frame of 0.0167 s holds about one call, and zRotation 1 makes a call worth one degree, so
    // angles here count calls.
    g.step(1, 0.0167f);
    EXPECT_NEAR(angle(), 1, 1e-3f) << "the first call at once";
    g.step(9, 0.0167f);
    float single = angle();
    // The tolerance allows for one call falling into a neighbouring frame; with two calls running,
    // the check below allows for two.
    EXPECT_NEAR(single, 10, 1.01f);
    // Adds a second repeating call beside the one begun at the start, so ten frames give about 20
    // degrees.
    r->clickOn();
    g.step(10, 0.0167f);
    EXPECT_NEAR(angle() - single, 20, 2.01f) << "twice as often";
    r->clickOff();
    float stopped = angle();
    g.step(10, 0.0167f);
    EXPECT_FLOAT_EQ(angle(), stopped) << "one clickOff stops both";
    // A stopped spinner can be started again. This also gives the disabling below something to
    // cancel.
    r->clickOn();
    g.step(5, 0.0167f);
    EXPECT_GT(angle(), stopped);
    r->set_enabled(false);
    stopped = angle();
    g.step(5, 0.0167f);
    EXPECT_FLOAT_EQ(angle(), stopped) << "disabling cancels";
}

namespace {

// The shipped scene after its first step, with the means to touch it. The Game is given the scenes
// folder, while the scene's text is read and loaded here under its own name.
struct PrototypesScene {
    Game g{testing_support::source_dir() + "/scenes"};
    PrototypesScene() {
        g.load(
            testing_support::read_file(testing_support::source_dir() + "/scenes/prototypes.json"),
            "prototypes");
        g.step();
    }
    // Press and release fall in separate frames, so components see the button down for one frame
    // before it goes up.
    void tap(Vec2 p) {
        g.rt.input().pointer_move(p);
        g.rt.input().pointer_button(0, true);
        g.step();
        g.rt.input().pointer_button(0, false);
        g.step();
    }
    // Projects a world point through the named camera and drops the depth, giving a point that can
    // be fed back as a pointer position.
    Vec2 on_screen(const char* camera, Vec3 w) {
        Vec3 s = g.obj(camera).get_component<Camera>()->world_to_screen(w);
        return {s.x, s.y};
    }
};

} // namespace

TEST(PrototypesScene, TheSlingHearsOnlyPressesOnItsLaneAndShowsTheBallUnderTheFinger) {
    PrototypesScene s;
    SceneObject& ball = s.g.obj("sling_ball");
    const Vec3 start = ball.position();
    // Taps elsewhere: on the bee's sky and on STOP.
    s.tap({600, 1000});
    s.tap(s.g.obj("Canvas/spin_off").get_component<LayoutRect>()->screen_center());
    // A fling would show only as movement over time, so half a minute's worth of guessing is
    // avoided by giving it 30 frames.
    s.g.step(30);
    EXPECT_NEAR(distance(ball.position(), start), 0, 0.05f) << "neither moved nor flung";

    // A press on the ball drags it along the lane: up the screen is up the lane, and the lane's
    // camera shows it under the finger.
    auto& in = s.g.rt.input();
    // The ball's own place as its lane's camera shows it, so that the press lands on the ball.
    Vec2 at = s.on_screen("sling_view", start);
    in.pointer_move(at);
    in.pointer_button(0, true);
    s.g.step();
    const Vec2 to = at + Vec2{150, 25};
    // Ten moves of 15 by 2.5 px, each with its own frame, as a finger would drag, not one jump.
    for (int i = 1; i <= 10; ++i) {
        in.pointer_move(at + (to - at) * (float(i) / 10));
        s.g.step();
    }
    EXPECT_GT(ball.position().z, start.z + 0.3f) << "pulled up the lane";
    // In pixels: the ball is projected back and must be within 2 px of the pointer.
    EXPECT_NEAR(distance(s.on_screen("sling_view", ball.position()), to), 0, 2);
    in.pointer_button(0, false);
    // The fling is seen in where the ball has got to after the release, not in its speed.
    s.g.step(30);
    EXPECT_GT(ball.position().x, start.x + 2.5f) << "flung along the drag";
}

TEST(PrototypesScene, TheBeeKeepsToItsLedge) {
    PrototypesScene s;
    float farthest = 0;
    // 40 s at 60 frames a second. Each tap steps two more frames itself, so the 48 taps add 96 to
    // the 2400.
    for (int i = 0; i < 40 * 60; ++i) {
        if (i % 50 == 0) s.tap({600, 1000}); // a flap now and then
        s.g.step();
        // The maximum is kept because the place where the bee ends does not tell how far it got.
        farthest = std::max(farthest, s.g.obj("bee").position().z);
    }
    EXPECT_GT(farthest, 70) << "it reached the far end of its ledge";
    EXPECT_GT(s.g.obj("bee").position().y, 5.3f) << "on or over its ledge after 40 s";
}
