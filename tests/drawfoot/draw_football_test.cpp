// SPDX-License-Identifier: MIT
// Draw football: the dots under the held pointer, the footballer, the tilting and following
// camera with its goal sequence, coins, the pulsing hint, the field drift and the goal mouth.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "frame/counters.hpp"
#include "games/drawfoot/draw_football.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using game::draw_camm;
using testing_support::count_named;
using testing_support::Game;

namespace {

/// A pitch with the ball, the footballer and the camera; `cam` is the camera's pose.
struct Pitch : Game {
    // Builds the scene by splicing both arguments into the JSON as they stand, so each must be a
    // complete array text such as "[0, 3, -4]". The defaults put the camera under the height of
    // 1.8 and at 50 degrees, a pose from which it tilts up and later follows; tests that need a
    // still or an already flat camera pass their own.
    explicit Pitch(const char* cam_pos = "[0, 1, -4]", const char* cam_rot = "[50, 0, 0]") {
        load(std::string(R"({"templates": {"puffed": {}}, "objects": [
            {"name": "ball", "tag": "Player", "position": [0, 0, 0],
             "components": [{"class": "SphereCollider"}]},
            {"name": "puff", "active": false},
            {"name": "footballer", "position": [3, 0, 0], "components": [{"class": "real_player",
                "player_ball": {"object": "ball"}, "puff": {"object": "puff"}, "RotationSpeed": 5}]},
            {"name": "cam", "tag": "MainCamera", "position": )") +
             cam_pos + R"(, "rotation": )" + cam_rot +
             R"(, "components": [{"class": "Camera"}, {"class": "draw_camm",
                "player_ball": {"object": "ball"}, "r_speed": 30, "m_speed": 0.05,
                "RotationSpeed": 2}]}]})");
        // Both pointers are looked up once after the load and belong to the scene, so they hold
        // only as long as these two objects live.
        player = obj("footballer").get_component<game::real_player>();
        cam = obj("cam").get_component<draw_camm>();
    }
    game::real_player* player;
    draw_camm* cam;
};

} // namespace

// Checks the path from a screen point to a world point and back. The dot's place is compared with
// the pen's computed p, then projected through the main camera to the pixel the pointer was put
// on.
TEST(DrawFootball, DotsAreLaidUnderTheHeldPointerOnePerFrame) {
    Game g;
    g.load(R"({"templates": {"dot": {"name": "dot"}}, "objects": [
        {"name": "cam", "tag": "MainCamera", "position": [0, 2, -10],
         "components": [{"class": "Camera", "orthographic": true, "orthographic_size": 4}]},
        {"name": "pen", "position": [0, 0, 1.5], "components": [
            {"class": "draw_player", "ball": {"template": "dot"}}]}]})");
    auto& in = g.rt.input();
    // On a 720 by 1280 screen this is three quarters across and three quarters up, halfway from
    // the centre to the right and to the top edge. The half-height is 4 and the half-width 4 * 720
    // / 1280 = 2.25, which gives x = 1.125 and y = 2 + 2 = 4.
    in.pointer_move({540, 960});
    g.step(3);
    EXPECT_EQ(count_named(g, "dot"), 0) << "nothing without a press";
    in.pointer_button(0, true);
    g.step(5);
    EXPECT_EQ(count_named(g, "dot"), 5) << "one a frame, also when the pointer stands still";
    auto* pen = g.obj("pen").get_component<game::draw_player>();
    // The right-hand quarter and the upper quarter of a 4-high view round (0, 2).
    EXPECT_NEAR(pen->p.x, 4 * 720.0f / 1280 * 0.5f, 1e-4f);
    EXPECT_NEAR(pen->p.y, 4, 1e-4f);
    for (SceneObject* o : g.rt.all_objects())
        if (o->name() == "dot") {
            // Only x and y are taken from p; the expected depth 1.5 is the z at which the scene
            // places the pen.
            EXPECT_LT(distance(o->position(), Vec3{pen->p.x, pen->p.y, 1.5f}), 1e-4f);
            Vec3 s = Camera::main(g.rt)->world_to_screen(o->position());
            EXPECT_NEAR(s.x, 540, 0.05f) << "under the pointer";
            EXPECT_NEAR(s.y, 960, 0.05f);
        }
    // The release must stop the laying without taking away the five dots already there.
    in.pointer_button(0, false);
    g.step(3);
    EXPECT_EQ(count_named(g, "dot"), 5);
}

TEST(DrawFootball, FootballerRunsSlowsNearTheBallAndStands) {
    Pitch g("[0, 5, -4]"); // a camera that never tilts, so nothing follows
    // Read before the first step, because that step still walks at 0.01 and then leaves move at 1.
    EXPECT_EQ(g.player->move, 0.01f) << "class default";
    g.step(1);
    EXPECT_NEAR(g.obj("footballer").position().x, 3 - 0.01f / 60, 1e-6f) << "first step at 0.01";
    EXPECT_EQ(g.player->move, 1);
    g.step(60);
    EXPECT_NEAR(g.obj("footballer").position().x, 3 - 0.01f / 60 - 1, 1e-4f) << "then 1 per second";
    // Tells a square from a circle: both offsets, 0.5 and 0.9, are below 1, while the straight
    // distance is about 1.03. A check on the distance would not slow him down here.
    g.obj("footballer").set_position({0.5f, 0, 0.9f});
    g.step(1);
    EXPECT_EQ(g.player->move, 0.2f) << "inside the square of half-width 1";
    EXPECT_LT(g.obj("footballer").forward().x, -0.1f) << "turning to the ball";
    // Set only after frames have run, since the camera clears b at its start and would wipe an
    // earlier value.
    draw_camm::b = true;
    g.step(1);
    EXPECT_EQ(g.player->move, 0) << "the goal sequence: he stands";
    Vec3 before = g.obj("footballer").position();
    g.step(10);
    EXPECT_LT(distance(g.obj("footballer").position(), before), 1e-6f);
    EXPECT_EQ(g.player->move, 0) << "no slow-down either while b is set";
    EXPECT_FALSE(g.obj("puff").active_self());
}

// Covers the two phases of a low camera in order. While it tilts, c is false and the footballer
// runs; once the tilt falls below 30 degrees c turns true, which stops him, shows the puff and
// lets the camera move after the ball.
TEST(DrawFootball, CameraTiltsUpThenFollowsTheBallAndTheFootballerStops) {
    Pitch g;
    g.step(1);
    EXPECT_FALSE(draw_camm::c);
    EXPECT_NEAR(g.obj("cam").euler_angles().x, 50 - 0.5f, 1e-3f) << "30 degrees per second up";
    // Starts at 1 because the step above already tilted the camera once; the cap of 200 ends the
    // loop if c is never set.
    int frames = 1;
    while (!draw_camm::c && frames < 200) {
        g.step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1) << "20 degrees at 0.5 a frame, then below 30";
    Vec3 player_at = g.obj("footballer").position();
    Vec3 cam_at = g.obj("cam").position();
    g.step(1);
    EXPECT_LT(distance(g.obj("footballer").position(), player_at), 1e-6f) << "stops running";
    EXPECT_TRUE(g.obj("puff").active_self());
    EXPECT_NEAR(distance(g.obj("cam").position(), cam_at), 0.05f, 1e-4f) << "one follow step";
    // From about (0, 1, -4) to (0, 2, -2) is some 2.24 units, or 45 steps of 0.05, so 200 frames
    // leave ample time to arrive and show that it stays there.
    g.step(200);
    // The ball is past the line (z 0 > -0.687): z_off 1, so 2 behind and 2 above.
    EXPECT_LT(distance(g.obj("cam").position(), Vec3{0, 2, -2}), 1e-4f);
    EXPECT_EQ(g.cam->z_off, 1);
    // Looking from (0, 2, -2) straight at the ball gives a forward y of about -0.71, while the
    // starting tilt of 50 degrees would give -0.77.
    EXPECT_GT(g.obj("cam").forward().y, -0.75f) << "turned towards the ball";
    // Puts the ball at z -1, on the other side of the -0.687 line, so z_off has to change on the
    // next frame.
    g.obj("ball").set_position({0, 0, -1});
    g.step(1);
    EXPECT_EQ(g.cam->z_off, 1.8f) << "before the line it stands further back";
}

TEST(DrawFootball, CameraStartPoses) {
    {
        SCOPED_TRACE("at 1.8 or higher it never tilts nor follows");
        Pitch g("[0, 1.8, -4]");
        // Long enough to tell: at half a degree a frame, 120 frames would have turned the camera
        // by 60 degrees.
        g.step(120);
        EXPECT_FALSE(draw_camm::c);
        EXPECT_NEAR(g.obj("cam").euler_angles().x, 50, 1e-3f);
    }
    draw_camm::c = true; // stale from an earlier scene: the start clears it
    {
        SCOPED_TRACE("already below 30: follows from its first frame");
        Pitch g("[0, 1, -4]", "[20, 0, 0]");
        g.step(1);
        EXPECT_TRUE(draw_camm::c);
    }
}

// With the camera below 1.8 the goal sequence and the tilt meet in one frame. The goal step still
// happens and slows the time, then the tilt clears b, so the sequence does not go on while the
// slowed time remains.
TEST(DrawFootball, GoalSequenceWhileTheCameraIsStillLowRunsOneStep) {
    Pitch g;
    g.step(1);
    draw_camm::b = true;
    Vec3 before = g.obj("cam").position();
    g.step(1);
    EXPECT_NEAR(distance(g.obj("cam").position(), before), 0.05f, 1e-4f) << "one goal step";
    EXPECT_EQ(g.rt.time_scale(), 0.7f);
    EXPECT_NEAR(g.rt.fixed_step(), 0.014f, 1e-6f);
    EXPECT_FALSE(draw_camm::b) << "cleared by the tilting camera";
    g.step(5);
    EXPECT_EQ(g.rt.time_scale(), 0.7f) << "nothing restores the time scale";
    // The bound leaves room for the single step of 0.05; a second one would make it 0.1. After
    // these few frames the tilt is still well above 30 degrees, so following cannot add movement
    // either.
    EXPECT_LT(distance(g.obj("cam").position(), before), 0.051f) << "no further goal steps";
}

TEST(DrawFootball, GoalSequenceClosesInByAFixedStepPerFrame) {
    Pitch g("[0, 3, -4]", "[30, 0, 0]"); // high: never tilts, so b stays
    g.step(1);                           // the start clears b
    draw_camm::b = true;
    g.step(1);
    EXPECT_NEAR(distance(g.obj("cam").position(), {0, 3, -4}), 0.05f, 1e-4f);
    g.step(1, 1.0f / 30); // a longer frame moves it no further
    EXPECT_NEAR(distance(g.obj("cam").position(), {0, 3, -4}), 0.1f, 1e-4f);
    g.step(30);
    // 32 goal steps so far: 32 * 0.05 = 1.6. The distance from the start equals the summed steps
    // only if the path is straight.
    EXPECT_NEAR(distance(g.obj("cam").position(), {0, 3, -4}), 1.6f, 1e-3f)
        << "straight at the point z_off in front of the ball";
    // Heading from (0, 3, -4) to (0, 0, -1), the camera loses about 0.035 of height a step. After
    // 32 steps it is near 1.87, just above 1.8; it passes below that at the 34th step, within the
    // ten frames that follow.
    EXPECT_TRUE(draw_camm::b);
    g.step(10);
    EXPECT_FALSE(draw_camm::b) << "below 1.8 the camera tilts again, which ends it";
}

TEST(DrawFootball, CoinsAddTenOnceForThePlayerOnly) {
    Game g;
    g.load(R"({"templates": {"sparkle": {"name": "sparkle"}}, "objects": [
        {"name": "ball", "tag": "Player", "components": [{"class": "SphereCollider"}]},
        {"name": "rock", "components": [{"class": "SphereCollider"}]},
        {"name": "coin", "position": [1, 2, 3], "components": [{"class": "SphereCollider",
            "trigger": true}, {"class": "draw_football_coin", "c": {"template": "sparkle"}}]}]})");
    // The score is static and outlives a scene, so the tests compare it with the value found here
    // and not with zero.
    int before = game::coin_text::scorevalue;
    auto* coin = g.obj("coin").get_component<game::draw_football_coin>();
    coin->on_trigger_enter(*g.obj("rock").get_component<Collider>());
    EXPECT_EQ(game::coin_text::scorevalue, before);
    coin->on_trigger_enter(*g.obj("ball").get_component<Collider>());
    // A second contact before any frame has run, while the coin object still exists; it must not
    // add another ten.
    coin->on_trigger_enter(*g.obj("ball").get_component<Collider>());
    EXPECT_EQ(game::coin_text::scorevalue, before + 10) << "counted once";
    g.step(1);
    EXPECT_EQ(g.rt.find("coin"), nullptr);
    // Must be an ASSERT: the next line dereferences the result of the search for the sparkle.
    ASSERT_EQ(count_named(g, "sparkle"), 1);
    EXPECT_LT(distance(g.rt.find("sparkle")->position(), Vec3{1, 2, 3}), 1e-5f);
}

// Lets physics deliver the contact that the test above makes by hand. The spheres touch when their
// centres are 0.2 + 0.3 = 0.5 apart, so the ball covers 1.5 units at 4 per second and arrives
// after about 0.4 seconds. Gravity is off to keep it at the coin's height.
TEST(DrawFootball, CoinIsPickedUpByTheRollingBall) {
    Game g;
    g.load(R"({"templates": {"sparkle": {"name": "sparkle"}}, "objects": [
        {"name": "ball", "tag": "Player", "position": [0, 0.5, 0], "components": [
            {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody", "use_gravity": false}]},
        {"name": "coin", "position": [0, 0.5, 2], "components": [{"class": "SphereCollider",
            "radius": 0.3, "trigger": true}, {"class": "draw_football_coin",
            "c": {"template": "sparkle"}}]}]})");
    g.obj("ball").get_component<RigidBody>()->set_velocity({0, 0, 4});
    int before = game::coin_text::scorevalue;
    g.run_for(1.5);
    EXPECT_EQ(game::coin_text::scorevalue, before + 10);
}

TEST(DrawFootball, HintPulsesAndGoesOnTheFirstPress) {
    Game g;
    g.load(R"({"objects": [{"name": "hint", "components": [{"class": "draw_text"}]}]})");
    // The starting values lie at or beyond the far ends of the expected range, so the samples
    // alone must bring lo down to 0.9 and hi up to 1.
    float lo = 1, hi = 0;
    for (int i = 0; i < 240; ++i) {
        g.step(1);
        float s = g.obj("hint").local_scale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.0f, 0.01f);
    EXPECT_TRUE(g.obj("hint").active_self());
    g.rt.input().pointer_button(0, true);
    g.step(1);
    EXPECT_FALSE(g.obj("hint").active_self());
}

TEST(DrawFootball, FieldTriggerStartsTheCameraDrift) {
    game::move_field::x = true; // left over from another scene: the field clears it
    Game g;
    g.load(R"({"objects": [
        {"name": "ball", "tag": "Player", "components": [{"class": "SphereCollider"}]},
        {"name": "other", "components": [{"class": "SphereCollider"}]},
        {"name": "field", "components": [{"class": "BoxCollider", "trigger": true},
                                         {"class": "move_field"}]},
        {"name": "drift", "position": [0, 1, 2.4], "components": [{"class": "cam_draw_football"}]}]})");
    g.step(5);
    EXPECT_EQ(g.obj("drift").position().z, 2.4f);
    auto* field = g.obj("field").get_component<game::move_field>();
    // A collider without the "Player" tag must leave x false; otherwise the drift would start
    // before the ball arrives.
    field->on_trigger_enter(*g.obj("other").get_component<Collider>());
    EXPECT_FALSE(game::move_field::x);
    field->on_trigger_enter(*g.obj("ball").get_component<Collider>());
    g.step(1);
    EXPECT_NEAR(g.obj("drift").position().z, 2.42f, 1e-5f) << "a fixed step per frame";
    g.step(30);
    // The limit is checked between steps of 0.02: six steps give 2.52, not yet past 2.53, and the
    // seventh ends at 2.54. The drift therefore rests slightly beyond the limit.
    EXPECT_NEAR(g.obj("drift").position().z, 2.54f, 1e-4f) << "stops once past 2.53";
}

TEST(DrawFootball, GoalMouthStartsTheGoalSequenceAndShowsTheWonPanel) {
    Game g;
    g.load(R"({"objects": [
        {"name": "ball", "tag": "Player", "components": [{"class": "SphereCollider"}]},
        {"name": "won", "active": false},
        {"name": "goal", "components": [{"class": "BoxCollider", "trigger": true},
                                        {"class": "draw_goal", "won": {"object": "won"}}]}]})");
    g.step(1);
    EXPECT_FALSE(draw_camm::b);
    // The handler is called directly and both effects are read without another frame, so they must
    // happen inside the call. The scene has no camera; only the flag b that the camera reacts to
    // is checked.
    g.obj("goal").get_component<game::draw_goal>()->on_trigger_enter(
        *g.obj("ball").get_component<Collider>());
    EXPECT_TRUE(draw_camm::b);
    EXPECT_TRUE(g.obj("won").active_self());
}
