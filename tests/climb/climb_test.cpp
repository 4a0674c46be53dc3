// SPDX-License-Identifier: MIT
// The climb race's hands, rival, camera and finish line.
#include <gtest/gtest.h>

#include "games/climb/climb.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Builds small scenes from JSON text, steps them by a fixed number of frames of known length, and
// compares positions with distances worked out by hand. The climbing, rival and camera tests read
// object positions, while the finish line test reads panel states and the analytics events that
// the Game collects. This helper counts those events by name, adding 1 for each match.
int analytics(const Game& g, const std::string& event) {
    int n = 0;
    for (auto& e : g.events) n += e["type"] == "analytics" && e["event"] == event;
    return n;
}

} // namespace

TEST(ClimbRace, HandsRiseWhileTheirControlsAreHeld) {
    Game g;
    // The right hand is turned 90 degrees about z, so its own up axis is world -x and its climb
    // shows as a falling x.
    g.load(R"({"objects": [{"name": "l"}, {"name": "r", "rotation": [0, 0, 90]},
        {"name": "c", "components": [{"class": "climb_control", "speed": 2,
            "left_cube": {"object": "l"}, "right_cube": {"object": "r"}}]}]})");
    auto* c = g.obj("c").get_component<game::climb_control>();
    c->leftpress();
    c->rightpress();
    // 30 frames * 0.02 s * speed 2 = 1.2 units for each hand.
    g.step(30, 0.02f);
    EXPECT_NEAR(g.obj("l").position().y, 1.2f, 1e-4f) << "both hands every frame";
    EXPECT_NEAR(g.obj("r").position().x, -1.2f, 1e-4f) << "along the hand's own up axis";
    c->leftpressup();
    g.step(10, 0.02f);
    EXPECT_NEAR(g.obj("l").position().y, 1.2f, 1e-4f) << "released: stops at once";
    // A key and its control together move the hand twice.
    c->leftpress();
    // The control and the key each add 2 * 0.02 per frame, so ten frames give 0.8 and the hand
    // goes from 1.2 to 2.0. The key stays down after leftpressup, which adds the last 0.4.
    g.rt.input().key_event(Key::z, true);
    g.step(10, 0.02f);
    EXPECT_NEAR(g.obj("l").position().y, 2.0f, 1e-4f);
    c->leftpressup();
    g.step(10, 0.02f);
    EXPECT_NEAR(g.obj("l").position().y, 2.4f, 1e-4f) << "the Z key alone";
}

TEST(ClimbRace, RivalSwitchesHandsPastTheGap) {
    Game g;
    g.load(R"({"objects": [{"name": "l"}, {"name": "r"},
        {"name": "ai", "components": [{"class": "climb_ai", "speed": 1, "h": 0.5,
            "left_ai_cube": {"object": "l"}, "right_ai_cube": {"object": "r"}}]}]})");
    std::vector<char> mover;
    float prev_l = 0, prev_r = 0;
    for (int i = 0; i < 400; ++i) {
        g.step(1, 0.01f);
        float l = g.obj("l").position().y, r = g.obj("r").position().y;
        // A hand counts as the mover if it rose since the previous frame; '-' marks a frame in
        // which neither did.
        mover.push_back(l > prev_l ? 'L' : (r > prev_r ? 'R' : '-'));
        // The slack is one frame's rise, 1 * 0.01, plus a little for rounding, because a hand can
        // pass the limit by one step before the switch.
        EXPECT_LE(std::fabs(l - r), 0.5f + 0.011f) << "never much more than h apart";
        prev_l = l;
        prev_r = r;
    }
    EXPECT_EQ(mover.front(), 'L') << "starts with the left hand";
    int switches = 0;
    // The left hand climbs to 0.5, the right to 1.0, the left to 1.5, the right to 2.0, then the
    // left again. The changes fall after 0.5, 1.5, 2.5 and 3.5 units of total climb.
    for (size_t i = 1; i < mover.size(); ++i) switches += mover[i] != mover[i - 1];
    // 4 units climbed: the first switch after h = 0.5, then one every 2h (from h behind to h
    // ahead).
    EXPECT_EQ(switches, 4);
    // One hand moves per frame, so the two heights add up to 400 * 0.01.
    EXPECT_NEAR(g.obj("l").position().y + g.obj("r").position().y, 4.0f, 0.02f);

    Game apart;
    apart.load(R"({"objects": [{"name": "l"}, {"name": "r", "position": [0, 2, 0]},
        {"name": "ai", "components": [{"class": "climb_ai", "speed": 1, "h": 0.5,
            "left_ai_cube": {"object": "l"}, "right_ai_cube": {"object": "r"}}]}]})");
    // After two frames the right hand has risen by a single 0.01, so the first frame made the
    // switch and the second one moved it.
    apart.step(1, 0.01f);
    apart.step(1, 0.01f);
    EXPECT_NEAR(apart.obj("r").position().y, 2.01f, 1e-4f)
        << "hands more than h apart: switched in the first frame";
}

TEST(ClimbRace, CameraRisesWithTheHandButNotWhilePaused) {
    Game g;
    // The hand stands at y = 10 and h is 1, so the camera should come to rest at 11.
    g.load(R"({"objects": [{"name": "hand", "position": [3, 10, 3]},
        {"name": "cam", "position": [0, 0, -8], "components": [{"class": "climb_cam", "speed": 0.1,
            "h": 1, "cube": {"object": "hand"}}]}]})");
    g.step(10);
    EXPECT_NEAR(g.obj("cam").position().y, 1.0f, 1e-4f) << "0.1 a frame, whatever the frame time";
    EXPECT_EQ(g.obj("cam").position().x, 0.0f);
    EXPECT_EQ(g.obj("cam").position().z, -8.0f);
    // The rise is a fixed amount per frame, so a zero frame time alone would not stop it; the
    // pause has to hold the camera by itself.
    g.rt.set_time_scale(0);
    g.step(10);
    EXPECT_NEAR(g.obj("cam").position().y, 1.0f, 1e-4f);
    g.rt.set_time_scale(1);
    // 200 frames could lift it by 20, so ending at 11 shows the limit and not the frame count.
    g.step(200);
    EXPECT_NEAR(g.obj("cam").position().y, 11.0f, 1e-4f);
}

TEST(ClimbRace, FinishLineReportsEveryBallEntry) {
    Game g;
    // The trigger spans y 4.5 to 5.5 and x -5 to 5. Both spheres start at y = 3 with radius 0.3,
    // clear of it, and without gravity they stay where they are put.
    g.load(R"({"objects": [
        {"name": "won1", "active": false}, {"name": "won2", "active": false},
        {"name": "finish", "position": [0, 5, 0], "components": [
            {"class": "BoxCollider", "size": [10, 1, 10], "trigger": true},
            {"class": "climb_finishline", "won_panel1": {"object": "won1"}, "won_panel2": {"object": "won2"}}]},
        {"name": "other", "tag": "rival", "position": [3, 3, 0], "components": [
            {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody", "use_gravity": false}]},
        {"name": "ball", "tag": "ball", "position": [0, 3, 0], "components": [
            {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody", "use_gravity": false}]}]})");
    g.step(1);
    EXPECT_EQ(analytics(g, "game_started"), 1);
    g.obj("other").set_position({3, 5, 0});
    g.step(5);
    EXPECT_FALSE(g.obj("won1").active_self()) << "another tag changes nothing";
    EXPECT_EQ(analytics(g, "game_finished"), 0);
    // Each pass moves the ball in and out again. Without the way out, the second pass would find
    // it already inside and there would be no new entry.
    for (int entry = 0; entry < 2; ++entry) {
        g.obj("ball").set_position({0, 5, 0});
        g.step(5);
        g.obj("ball").set_position({0, 3, 0});
        g.step(5);
    }
    EXPECT_TRUE(g.obj("won1").active_self());
    EXPECT_TRUE(g.obj("won2").active_self());
    EXPECT_EQ(analytics(g, "game_finished"), 2) << "nothing latches";
    for (auto& e : g.events)
        if (e["type"] == "analytics" && e["event"] == "game_finished") {
            EXPECT_EQ(e["score"], 10.0);
        }
}
