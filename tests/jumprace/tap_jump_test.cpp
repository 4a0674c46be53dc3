// SPDX-License-Identifier: MIT
// The tap-to-jump ball and its sliding, rocking and bouncing platforms.
#include <gtest/gtest.h>

#include <cmath>

#include "games/jumprace/tap_jump.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// A ball of mass 0.1 over a "pl" pad, with its panels; `more` adds objects.
std::string ball_scene(const std::string& ball_at, const std::string& more = "",
                       const std::string& body = "") {
    // `ball_at` is JSON array text, while `more` and `body` are pasted after existing entries and
    // so must be empty or start with a comma. The pad's top is at y 0 and it spans x -1 to 1 and z
    // -1 to 2, which decides where a ball lands or misses. The panels start inactive and the hint
    // active, so each change is visible.
    return R"({"templates": {"puff": {"name": "puff"}}, "objects": [
        {"name": "ball", "position": )" +
           ball_at + R"(, "components": [{"class": "SphereCollider", "radius": 0.25},
            {"class": "RigidBody", "mass": 0.1)" +
           body + R"(},
            {"class": "ball_forward_jump", "r": {"object": "retry"}, "fall": {"object": "confetti"},
             "f": {"object": "won"}, "hf": {"object": "hint"}, "sp": {"template": "puff"}}]},
        {"name": "pad", "tag": "pl", "position": [0, -0.5, 0.5], "components": [{"class": "BoxCollider", "size": [2, 1, 3]}]},
        {"name": "retry", "active": false}, {"name": "confetti", "active": false},
        {"name": "won", "active": false}, {"name": "hint"})" +
           more + "]}";
}

int count_named(Game& g, const std::string& name) {
    int n = 0;
    // The comparison adds 1 for each match. Effects made from the "puff" template carry its name,
    // so this counts the landings that left one.
    for (auto* o : g.rt.all_objects()) n += o->name() == name;
    return n;
}

void tap(Game& g) {
    g.rt.input().key_event(Key::left_ctrl, true);
    g.step(1);
    // The release is only queued here and takes effect in the caller's next step; the press has
    // already had a whole frame.
    g.rt.input().key_event(Key::left_ctrl, false);
}

} // namespace

TEST(TapJump, BallSetsTheGravityAndEachTapPushesUpAndForward) {
    Game g;
    // Gravity is switched off for this body, so the taps alone change its velocity and the
    // expected values need no falling term.
    g.load(ball_scene("[0, 5, 0]", "", R"(, "use_gravity": false)"));
    g.step(1);
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -25, 0}));
    auto* body = g.obj("ball").get_component<RigidBody>();
    tap(g);
    // Three frames of 1/60 s make 0.05 s, enough for a physics step of 0.02 s to apply the waiting
    // push.
    g.step(3);
    // One physics step of the force (39, 11.3) on 0.1 kg.
    const float dv = 0.02f / 0.1f;
    // dv is step time over mass, 0.02 / 0.1 = 0.2, so the force gives 39 * 0.2 = 7.8 up and 11.3 *
    // 0.2 = 2.26 forward.
    EXPECT_NEAR(body->velocity().y, 39 * dv, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 11.3f * dv, 1e-3f);
    EXPECT_EQ(body->velocity().x, 0) << "no sideways velocity, no drift";

    // Two frames' pushes before one step add up: run the frame moment twice in a tap frame.
    body->set_velocity({});
    g.step(1);
    g.rt.input().key_event(Key::left_ctrl, true);
    g.rt.set_fixed_step(1.0f); // no step in this frame
    g.step(1);
    // key_down is still true after the frame, so calling on_frame by hand pushes a second time
    // before any physics step has run.
    g.obj("ball").get_component<game::ball_forward_jump>()->on_frame();
    // The normal step must be back before the next frames, which then apply both pushes together:
    // 2 * 7.8 = 15.6.
    g.rt.set_fixed_step(0.02f);
    g.step(3);
    EXPECT_NEAR(body->velocity().y, 2 * 39 * dv, 1e-3f);

    // A sideways velocity grows with each tap: the force's x is the current x velocity.
    body->set_velocity({0.5f, 0, 0});
    g.step(1);
    // The key has been held since the double push; it has to go up first for the tap to count as a
    // new press.
    g.rt.input().key_event(Key::left_ctrl, false);
    tap(g);
    g.step(3);
    // The force's x is 0.5, which adds 0.5 * 0.2 = 0.1 and gives 0.6.
    EXPECT_NEAR(body->velocity().x, 0.5f * (1 + dv), 1e-3f);

    // The next scene starts from its own gravity.
    g.load(R"({"objects": []})", "next");
    g.step(1);
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -9.81f, 0}));
}

TEST(TapJump, LandingsOnPadsLeaveEffectsFallsShowRetryFinishShowsPanels) {
    Game g;
    g.load(ball_scene("[0, 0.6, 0]",
                      R"(, {"name": "finish", "tag": "finish_line", "position": [0, -0.5, 3.5],
                            "components": [{"class": "BoxCollider", "size": [2, 1, 2]}]})"));
    // The ball's underside starts 0.35 above the pad, and under gravity 25 it lands after about
    // 0.17 s, well inside the half second.
    g.run_for(0.5);
    EXPECT_EQ(count_named(g, "puff"), 1) << "one effect per landing on a pad";
    tap(g);
    // A push of 7.8 up stays in the air for about 2 * 7.8 / 25 = 0.62 s and carries the ball about
    // 1.4 forward. It therefore lands within the 0.8 s and still on the pad, which ends at z 2;
    // the finish block starts at z 2.5.
    g.run_for(0.8);
    EXPECT_EQ(count_named(g, "puff"), 2) << "hopped and landed again";
    EXPECT_FALSE(g.obj("won").active_self());
    // Three taps in a row carry it on to the finish line.
    for (int i = 0; i < 3 && !g.obj("won").active_self(); ++i) {
        tap(g);
        g.run_for(0.8);
    }
    EXPECT_TRUE(g.obj("won").active_self());
    EXPECT_TRUE(g.obj("confetti").active_self());
    EXPECT_FALSE(g.obj("hint").active_self());
    EXPECT_FALSE(g.obj("retry").active_self());

    Game f;
    // At x 5 the ball is outside the pad and falls freely from y 0.
    f.load(ball_scene("[5, 0, 0]"));
    // Free fall covers 12.5 * t * t: 4.5 after 0.6 s, still above the limit, and 8 after 0.8 s,
    // below it.
    f.run_for(0.6);
    EXPECT_FALSE(f.obj("retry").active_self()) << "still above -6.25";
    f.run_for(0.2);
    EXPECT_TRUE(f.obj("retry").active_self());
    EXPECT_EQ(count_named(f, "puff"), 0);
}

TEST(TapJump, SlidingPlatformTurnsBackOnEveryCollision) {
    Game g;
    g.load(R"({"objects": [
        {"name": "slider", "position": [0, 0, 0], "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false, "mass": 20, "freeze_position_x": true,
             "freeze_position_y": true, "freeze_rotation_x": true, "freeze_rotation_y": true,
             "freeze_rotation_z": true},
            {"class": "ping_pong_platform_jumpy", "speed": 60}]},
        {"name": "stop", "position": [0, 0, 1.3], "components": [{"class": "BoxCollider", "size": [1, 1, 0.5]}]},
        {"name": "ball", "position": [0, 1.5, 0], "components": [{"class": "SphereCollider", "radius": 0.2},
            {"class": "RigidBody", "mass": 0.1}]}]})");
    auto* s = g.obj("slider").get_component<game::ping_pong_platform_jumpy>();
    g.step(1);
    // Speed 60 times a frame of 1/60 s gives a velocity of 1 unit per second.
    EXPECT_NEAR(g.obj("slider").get_component<RigidBody>()->velocity().z, 1, 1e-4f)
        << "speed x frame time";
    // The ball drops 0.8 and lands after about 0.4 s. The slider needs about 0.55 s to reach the
    // stop, so the one reversal seen here comes from the ball.
    g.run_for(0.5);
    EXPECT_EQ(s->speed, -60) << "the ball landing on it turned it back";
    g.run_for(1.5);
    EXPECT_LT(g.obj("slider").position().z, 0) << "sliding back";
    // Turning at about 0.4 s leaves about 1.6 s of sliding back, so one reversal ends near 0.4 -
    // 1.6 = -1.2, inside both bounds.
    EXPECT_GT(g.obj("slider").position().z, -1.7f);
}

TEST(TapJump, RockerTurnsBackAtWallsOnly) {
    Game g;
    g.load(R"({"objects": [
        {"name": "rocker", "components": [{"class": "BoxCollider", "size": [3, 0.2, 1]},
            {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true,
             "freeze_position_y": true, "freeze_position_z": true, "freeze_rotation_x": true,
             "freeze_rotation_y": true, "freeze_rotation_z": true},
            {"class": "platform_pingpong", "speed": 30}]},
        {"name": "wall", "tag": "wall", "position": [1.4, 0.5, 0], "components": [{"class": "BoxCollider", "size": [0.3, 0.3, 1]}]},
        {"name": "post", "position": [-1.4, 0.5, 0], "components": [{"class": "BoxCollider", "size": [0.3, 0.3, 1]}]}]})");
    auto* p = g.obj("rocker").get_component<game::platform_pingpong>();
    // Six frames are 0.1 s, hence 30 * 0.1 = 3 degrees.
    g.step(6);
    EXPECT_NEAR(g.obj("rocker").euler_angles().z, 3, 0.01f) << "30 degrees per second";
    // The wall's underside is at y 0.35, which the rocker's right end reaches at roughly 10
    // degrees, after about a third of a second.
    g.run_for(1.0);
    EXPECT_EQ(p->speed, -30) << "its right end rose into the wall";
    g.run_for(1.5);
    // The post mirrors the wall on the left, so the rocker meets it at about -10 degrees. Only the
    // tag differs, and the speed keeps its sign.
    EXPECT_EQ(p->speed, -30) << "the untagged post does not turn it back";
    // Euler angles may come back as 0 to 360, so the angle is mapped to -180 to 180 before
    // comparing: 300 becomes 480, then 120, then -60. Less than -20 is clearly beyond the contact
    // with the post.
    EXPECT_LT(std::fmod(g.obj("rocker").euler_angles().z + 180, 360.0f) - 180, -20)
        << "and turns on past it";
}

TEST(TapJump, BouncerStopsDeadAboveTheMarkAndFallsBack) {
    Game g;
    g.load(R"({"objects": [
        {"name": "base", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "bouncer", "position": [0, 0.15, 0], "components": [{"class": "BoxCollider", "size": [1, 0.3, 1]},
            {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_z": true},
            {"class": "presser_jump", "force": 6}]}]})");
    // The highest point and the stop are gathered frame by frame over one second, because the
    // bouncer falls back and its final position would show neither.
    float top = 0;
    bool stopped = false;
    for (int i = 0; i < 60; ++i) {
        g.step(1);
        float y = g.obj("bouncer").position().y;
        top = std::max(top, y);
        auto* body = g.obj("bouncer").get_component<RigidBody>();
        // Being slow is not enough, since the bouncer also starts at rest; the height condition
        // limits this to a stop above the mark.
        if (y > 0.46f && std::fabs(body->velocity().y) < 0.3f) stopped = true;
    }
    EXPECT_GT(top, 0.46f) << "kicked up by touching its base";
    EXPECT_LT(top, 0.8f) << "stopped not far past the mark";
    EXPECT_TRUE(stopped);
    g.run_for(2.0);
    EXPECT_LT(g.obj("bouncer").position().y, 0.6f) << "and came back down";
}
