// SPDX-License-Identifier: MIT
// The hold-to-run course: the runner on Q with its fall of 10 degrees a frame, the course
// triggers and what each count shows, the watcher's round of lookout points and its turn
// away, the progress bar and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "frame/ambient.hpp"
#include "games/holdrun/holdrun.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The six triggers all sit at the origin, on top of the runner. The runner has no collider, so
// none of them fires by itself, and the tests enter them by hand. The first point is raised to y 4
// to show that the runner keeps its own height. "other" has a trigger but no tag.
constexpr const char* k_course = R"({
  "controllers": {"runner": {"parameters": {"run": "bool"},
                             "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
  "objects": [
    {"name": "runner", "components": [
      {"class": "AnimationController", "controller": "runner"},
      {"class": "inf_move", "move": 3, "RotationSpeed": 5, "w": {"object": "w"},
       "last_panel": {"object": "won"},
       "duel_point": [{"object": "p0"}, {"object": "p1"}, {"object": "p2"}, {"object": "p3"},
                      {"object": "p4"}, {"object": "p5"}]}]},
    {"name": "p0", "position": [0, 4, 6]}, {"name": "p1", "position": [0, 0, 12]},
    {"name": "p2", "position": [0, 0, 18]}, {"name": "p3", "position": [0, 0, 24]},
    {"name": "p4", "position": [0, 0, 30]}, {"name": "p5", "position": [0, 0, 36]},
    {"name": "w", "active": false}, {"name": "won", "active": false},
    {"name": "t1", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "t2", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "t3", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "t4", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "t5", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "t6", "tag": "duel_trig", "components": [{"class": "BoxCollider", "trigger": true}]},
    {"name": "other", "components": [{"class": "BoxCollider", "trigger": true}]}]})";

// The course scene ready to run, with its runner's script at hand. The `run` pointer is looked up
// after the load and belongs to the loaded scene, so loading again would leave it dangling.
struct Course : Game {
    Course() {
        load(k_course);
        run = obj("runner").get_component<game::inf_move>();
    }
    // The key keeps the state given here over later steps until the next call changes it.
    void q(bool down) { rt.input().key_event(Key::q, down); }
    /// Enters the course trigger `name` (one of t1 to t6).
    void enter(const std::string& name) {
        // Calls the handler directly, without any physics. The trigger must still exist: t1 to t5
        // are removed once passed, so they can be entered once each, while t6 can be entered
        // again.
        run->on_trigger_enter(*obj(name).get_component<Collider>());
    }
    game::inf_move* run;
};

} // namespace

TEST(HoldToRun, RunsOnQAndTipsTenDegreesAFrameToLieFlatOnRelease) {
    Course g;
    g.step(1);
    EXPECT_EQ(g.obj("runner").position(), (Vec3{}));
    g.q(true);
    // Sixty frames are one second, and the move speed in the scene is 3.
    g.step(60);
    EXPECT_NEAR(g.obj("runner").position().z, 3, 0.05f) << "3 units per second, own height";
    // The first point lies at y 4, yet the runner heads for it without climbing.
    EXPECT_EQ(g.obj("runner").position().y, 0);
    EXPECT_TRUE(g.obj("runner").get_component<AnimationController>()->get_bool("run"));
    g.q(false);
    g.step(1);
    EXPECT_TRUE(g.run->b);
    EXPECT_FALSE(g.obj("runner").get_component<AnimationController>()->get_bool("run"));
    EXPECT_NEAR(g.obj("runner").euler_angles().x, 10, 1e-3f) << "the release frame tips too";
    // Ten degrees are added each frame, so frame 2 shows 20 and frame 9 shows 90. The tolerance is
    // wider than on the first frame because Euler angles lose precision close to 90.
    for (int frame = 2; frame <= 9; ++frame) {
        g.step(1);
        EXPECT_NEAR(g.obj("runner").euler_angles().x, 10.0f * frame, 0.05f) << frame;
    }
    const Quat flat = g.obj("runner").rotation();
    // Thirty more frames would add another 300 degrees if the fall did not stop once it is flat.
    g.step(30);
    // Rotations are compared as a whole here, since Euler angles are ambiguous at a pitch of 90.
    EXPECT_LT(angle_between(g.obj("runner").rotation(), flat), 1e-2f) << "flat and still";
    const Vec3 lying = g.obj("runner").position();
    g.q(true);
    g.step(1);
    // Standing up takes a single frame, unlike the fall, which takes nine.
    EXPECT_NEAR(g.obj("runner").euler_angles().x, 0, 1e-3f) << "upright the moment Q is held";
    EXPECT_FALSE(g.run->b);
    // The same frame already moves it forward, so getting up costs no running time.
    EXPECT_GT(g.obj("runner").position().z, lying.z);
}

TEST(HoldToRun, ReleasingQAtTheStartStillTipsItOver) {
    Course g;
    g.q(true);
    g.step(1);
    g.q(false);
    // Nine frames are enough to lie flat. The other three check that it stays at 90 and does not
    // go on to 120.
    g.step(12);
    EXPECT_NEAR(g.obj("runner").euler_angles().x, 90, 0.05f);
}

TEST(HoldToRun, CourseTriggersShowTheirPiecesAndTheSixthStaysAndEndsTheRun) {
    Course g;
    // This object has a trigger collider like the others but lacks the tag, so the count must stay
    // at 0.
    g.run->on_trigger_enter(*g.obj("other").get_component<Collider>());
    EXPECT_EQ(g.run->x, 0) << "only \"duel_trig\" counts";
    g.enter("t1");
    // A frame passes after each entry, so that the removal is done before the object is looked up.
    g.step(1);
    EXPECT_EQ(g.rt.find("t1"), nullptr) << "passed triggers are removed";
    g.enter("t2");
    g.step(1);
    EXPECT_TRUE(g.obj("w").active_self());
    // Checked before the third trigger, so that the flag is known to come from that one and not
    // from an earlier count.
    EXPECT_FALSE(game::warning_symbol::b);
    g.enter("t3");
    g.step(1);
    EXPECT_TRUE(game::warning_symbol::b) << "the warning sign shrinks away";
    EXPECT_FALSE(game::inf_enemy::turn_back);
    g.enter("t4");
    g.step(1);
    // The fourth trigger sets the static flag that makes the watcher turn to its back point. No
    // watcher is needed in this scene to check it.
    EXPECT_TRUE(game::inf_enemy::turn_back);
    g.enter("t5");
    g.step(1);
    // The fifth trigger must not show the last panel yet.
    EXPECT_FALSE(g.obj("won").active_self());
    g.enter("t6");
    g.step(1);
    EXPECT_TRUE(g.obj("won").active_self()) << "the last panel";
    EXPECT_NE(g.rt.find("t6"), nullptr) << "the sixth trigger stays";

    // From 6 on the runner neither runs nor falls.
    const Vec3 at = g.obj("runner").position();
    g.q(true);
    // Half a second of running would cover 1.5 units, so an unchanged position shows that Q no
    // longer has an effect.
    g.step(30);
    EXPECT_EQ(g.obj("runner").position(), at);
    g.q(false);
    // Twelve frames would be enough to lie flat, so an angle of 0 shows that the fall is switched
    // off as well.
    g.step(12);
    EXPECT_NEAR(g.obj("runner").euler_angles().x, 0, 1e-3f);
    g.enter("t6");
    EXPECT_EQ(g.run->x, 7) << "entering it again counts on and shows nothing more";
}

TEST(HoldToRun, TheWatcherLooksRoundOnceTheFlagIsSetAndTurnsBackWhenToldTo) {
    Game g;
    g.load(R"({"objects": [
        {"name": "watcher", "components": [{"class": "inf_enemy", "RotationSpeed": 30,
          "back_point": {"object": "back"},
          "player_ball": [{"object": "l0"}, {"object": "l1"}, {"object": "l2"}, {"object": "l3"}]}]},
        {"name": "l0", "position": [5, 0, 0]}, {"name": "l1", "position": [0, 0, -5]},
        {"name": "l2", "position": [-5, 0, 0]}, {"name": "l3", "position": [0, 0, 5]},
        {"name": "back", "position": [0, 0, 5]}]})");
    auto* w = g.obj("watcher").get_component<game::inf_enemy>();
    auto& o = g.obj("watcher");
    // The lookout points lie on the axes, so at 45 degrees the watcher faces none of them and any
    // turn towards one would show.
    o.set_rotation(Quat::euler(0, 45, 0));
    g.step(30);
    EXPECT_LT(angle_between(o.rotation(), Quat::euler(0, 45, 0)), 1e-3f) << "still until told";
    // The static flag is set directly here; in the game it is PLAY that starts the watcher.
    game::inf_enemy::b = true;
    std::vector<int> seen;
    for (int i = 0; i < 600; ++i) {
        g.step(1);
        // Records the index just when it changes, so `seen` lists the points in the order they
        // were aimed at, however many frames each turn took.
        if (seen.empty() || seen.back() != w->y) seen.push_back(w->y);
    }
    // Stops the test if there are fewer than five entries, because the loop below reads the first
    // five.
    ASSERT_GE(seen.size(), 5u) << "each point reached moves it on";
    // The expected order is 0, 1, 2, 3, 0: the fifth entry shows that the round starts over after
    // the last point.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i], int(i % 4));
    game::inf_enemy::turn_back = true;
    g.step(120);
    // The back point lies straight along +z from the watcher, which is a rotation of zero.
    EXPECT_LT(angle_between(o.rotation(), Quat::euler(0, 0, 0)), 1e-2f) << "facing back (+z)";
}

TEST(HoldToRun, TheProgressBarAndTheCameraFollowTheRunnerAlongZ) {
    Game g;
    g.load(R"({"objects": [
        {"name": "runner", "position": [0, 0, 2]}, {"name": "watcher", "position": [0, 0, 12]},
        {"name": "cam", "position": [3, 5, 0], "components": [
          {"class": "inf_cam", "player": {"object": "runner"}}]},
        {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
          {"name": "bar", "components": [{"class": "LayoutRect"}, {"class": "Image"},
            {"class": "inf_fill", "player": {"object": "runner"}, "enemy": {"object": "watcher"}}]}]}]})");
    auto* f = g.obj("Canvas/bar").get_component<game::inf_fill>();
    auto* img = g.obj("Canvas/bar").get_component<Image>();
    // The full distance is 12 - 2 = 10. It is already known when the load returns, before the
    // first step, and later moves are measured against it.
    EXPECT_EQ(f->max_d, 10);
    g.step(1);
    EXPECT_EQ(f->greenz, 0);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{3, 5, 0}));
    struct Case {
        float z, greenz;
    };
    // greenz is the share of the starting distance already covered along z. At z 7 there are 5 of
    // 10 left, giving 0.5. Past the watcher, at 14, it grows to 1.2, and behind the start, at 0,
    // it drops to -0.2.
    for (Case c : {Case{7, 0.5f}, Case{12, 1}, Case{14, 1.2f}, Case{0, -0.2f}}) {
        // The runner is moved sideways to x 1 as well, which must affect neither the bar nor the
        // camera.
        g.obj("runner").set_position({1, 0, c.z});
        g.step(1);
        EXPECT_NEAR(f->greenz, c.greenz, 1e-5f) << c.z;
        // greenz itself is not limited, but the image's fill stays between 0 and 1, so 1.2 shows
        // as full and -0.2 as empty.
        EXPECT_NEAR(img->fill_amount(), std::clamp(c.greenz, 0.0f, 1.0f), 1e-5f);
        // The camera keeps the gap it had at the start, 0 - 2 = -2 along z, and its own x and y.
        EXPECT_EQ(g.obj("cam").position(), (Vec3{3, 5, c.z - 2}));
    }
}
