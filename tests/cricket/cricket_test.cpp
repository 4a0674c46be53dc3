// SPDX-License-Identifier: MIT
// Cricket: the delivery, the swing and the stroke with their time scales, the camera switch
// and follow, the opening glide, and the swipe reader's bands.
#include <gtest/gtest.h>

#include <cmath>

#include "games/cricket/cricket.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The ball starts at z 32 (bowler 30 plus its own 0, height 2) and is bowled toward the batsman at
// the origin by force_z -10; hit_force_z 30 sends it back. The objects the game must reveal start
// inactive and the bowler's animation disabled, so each switch can be seen. No transition leaves
// Swing, so once entered it can still be checked later.
const std::string k_scene = R"({"controllers": {"bat": {"parameters": {"attack_1": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle", "Swing"],
      "transitions": [{"from": "*", "to": "Swing", "when": ["attack_1"]}]}]},
    "bowl": {"layers": [{"name": "Base Layer", "states": ["Bowl"]}]}},
  "templates": {"hit": {"name": "hit"}},
  "objects": [
    {"name": "batsman", "components": [{"class": "AnimationController", "controller": "bat"},
        {"class": "cricket_swipe"}]},
    {"name": "bowler", "position": [0, 0, 30], "components": [
        {"class": "AnimationController", "controller": "bowl", "enabled": false}],
     "children": [
        {"name": "ball", "position": [0, 2, 0], "components": [{"class": "SphereCollider"},
            {"class": "RigidBody", "kinematic": true, "use_gravity": false},
            {"class": "cricket_ball", "force_y": 0, "force_z": -10, "hit_force_x": 1,
             "hit_force_y": 2, "hit_force_z": 30, "batsman": {"object": "batsman"},
             "hit_effect": {"template": "hit"}, "cam1": {"object": "cam1"},
             "cam2": {"object": "cam2"}, "fire": {"object": "fire"},
             "finish_panel": {"object": "finish"}, "ball_distance": 9}]}]},
    {"name": "cam1", "position": [0, 10, -20], "components": [{"class": "cricket_start_cam",
        "start_cam_postion": {"object": "point"}, "baller": {"object": "bowler"},
        "swipe_text": {"object": "hint"}, "speed": 0.5}]},
    {"name": "point", "position": [0, 2, -5]},
    {"name": "cam2", "active": false, "position": [0, 1, 0], "components": [
        {"class": "cricket_hit_follow", "ball": {"object": "bowler/ball"}, "speed": 0.3,
         "RotationSpeed": 1}]},
    {"name": "fire", "active": false}, {"name": "finish", "active": false},
    {"name": "hint", "active": false}]})";

// Loads a fresh scene for each test and gives short access to the ball's parts.
struct Cricket : ::testing::Test {
    Game g;
    void SetUp() override {
        // These flags are static and outlive a scene, so they are cleared before loading;
        // otherwise one test's delivery would leak into the next.
        game::cricket_swipe::b = game::cricket_hit_follow::b = false;
        game::cricket_start_cam::b = false;
        g.load(k_scene);
        // Kept as a pointer because the delivery detaches the ball from the bowler, after which
        // the path "bowler/ball" no longer describes it.
        ball_object = &g.obj("bowler/ball");
    }
    SceneObject* ball_object = nullptr;
    game::cricket_ball& ball() { return *ball_object->get_component<game::cricket_ball>(); }
    RigidBody& rb() { return *ball_object->get_component<RigidBody>(); }
};

} // namespace

TEST_F(Cricket, DeliverySwingAndStrokeEachHappenOnce) {
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -20, 0}));
    g.step(5);
    EXPECT_TRUE(rb().kinematic) << "held by the bowler";
    g.press(Key::z);
    g.step(1); // the impulse goes in at the next physics step
    EXPECT_EQ(ball_object->parent(), nullptr) << "released from the hand";
    EXPECT_FALSE(rb().kinematic);
    EXPECT_NEAR(rb().velocity().x, 0.5f, 1e-4f);
    // The velocity equals force_z itself, as an impulse of -10 on a mass of 1 gives.
    EXPECT_NEAR(rb().velocity().z, -10, 1e-4f);

    std::vector<float> scales;
    float last = g.rt.time_scale();
    // Runs until the stroke, with 400 frames as a limit so a missed ball fails the assertion below
    // instead of looping forever. At 10 a second, 32 down to 9 takes about 138 frames, and 9 down
    // to 5 at 0.4 speed about 60 more.
    for (int i = 0; i < 400 && !ball().c; ++i) {
        g.step(1);
        // Only changes are recorded, and last is updated in the same expression, so a scale that
        // flickered would show up as extra entries.
        if (g.rt.time_scale() != last) scales.push_back(last = g.rt.time_scale());
        float dz = std::fabs(ball_object->position().z);
        // The band stays half a unit inside the swing distance of 9 and the stroke distance of 5,
        // so a frame's travel at either edge does not matter.
        if (dz < 8.5f && dz > 5.5f) {
            EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.4f) << "swing, slowed";
        }
    }
    ASSERT_TRUE(ball().c) << "struck within 5";
    EXPECT_EQ(scales, (std::vector<float>{0.4f, 1})) << "slowed once, restored once";
    EXPECT_TRUE(g.obj("batsman").get_component<AnimationController>()->is_state("Swing"));
    EXPECT_EQ(testing_support::count_named(g, "hit"), 1);
    // Gives the stroke's impulse a physics step to go in. Even with the incoming -10 still
    // counted, 30 leaves about 20, well over the 15 tested.
    g.step(2);
    EXPECT_GT(rb().velocity().z, 15) << "the stroke's impulse";

    // The flight: beyond 8 the second camera and the fire, beyond 20 the follow camera.
    for (int i = 0; i < 400 && !ball().e; ++i) g.step(1);
    EXPECT_TRUE(ball().d && ball().e);
    EXPECT_FALSE(g.obj("cam1").active_self());
    EXPECT_TRUE(g.obj("cam2").active_self() && g.obj("fire").active_self());
    EXPECT_TRUE(game::cricket_hit_follow::b);
    // Taken once the follow has begun, so the next step measures exactly one frame of it against
    // cam2's speed of 0.3.
    Vec3 cam = g.obj("cam2").position();
    g.step(1);
    EXPECT_NEAR(distance(g.obj("cam2").position(), cam), 0.3f, 1e-3f) << "0.3 a frame";
    // The ball has flown on for many frames since the stroke, and still no second effect was
    // spawned.
    EXPECT_EQ(testing_support::count_named(g, "hit"), 1);
    g.press(Key::x);
    EXPECT_TRUE(g.obj("finish").active_self());
}

TEST_F(Cricket, ABallThatNeverComesNearIsNeverStruck) {
    // Set before the key press, since the force is applied on release. The ball starts at 32 and
    // moves off, so it never enters the swing distance of 9.
    ball().force_z = 10; // away from the batsman
    g.press(Key::z);
    g.run_for(3);
    EXPECT_FALSE(ball().b || ball().c || ball().d || ball().e);
    EXPECT_TRUE(g.obj("cam1").active_self());
    EXPECT_FALSE(game::cricket_swipe::b || game::cricket_hit_follow::b);
    EXPECT_EQ(g.rt.time_scale(), 1);
}

TEST_F(Cricket, OpeningGlideStartsTheBowlerOnArrival) {
    g.step(10);
    EXPECT_FALSE(g.obj("hint").active_self());
    // Ten frames at 0.5 make 5 of the 17 units between (0, 10, -20) and (0, 2, -5).
    EXPECT_NEAR(distance(g.obj("cam1").position(), {0, 10, -20}), 5, 1e-3f) << "0.5 a frame";
    // The whole glide needs 34 frames, so 50 in total are enough. The exact comparison below also
    // requires that the camera stops on the point without overshooting.
    g.step(40);
    EXPECT_EQ(g.obj("cam1").position(), (Vec3{0, 2, -5}));
    EXPECT_TRUE(g.obj("hint").active_self());
    EXPECT_TRUE(g.obj("bowler").get_component<AnimationController>()->enabled());
}

TEST_F(Cricket, SwipesAreReadByBandsAndARightOneSwings) {
    using game::classify_swipe;
    using game::swipe_dir;
    // A direction may lean off its axis, as (0.3, -0.95) still reads as down, but an even diagonal
    // falls between the bands and reads as none.
    struct Case {
        Vec2 v;
        swipe_dir want;
    } cases[] = {{{0, 1}, swipe_dir::up},
                 {{0.3f, -0.95f}, swipe_dir::down},
                 {{-1, 0.2f}, swipe_dir::left},
                 {{1, 0}, swipe_dir::right},
                 {{0.7071f, 0.7071f}, swipe_dir::none},
                 {{-0.7071f, -0.7071f}, swipe_dir::none}};
    for (const Case& c : cases) EXPECT_EQ(classify_swipe(c.v), c.want) << c.v.x << ", " << c.v.y;

    // Press and release are put in separate frames so the reader sees both ends of the swipe; the
    // pointer moves before the button goes up, so the release is at the end point.
    auto swipe = [&](Vec2 from, Vec2 to) {
        g.rt.input().pointer_move(from);
        g.rt.input().pointer_button(0, true);
        g.step(1);
        g.rt.input().pointer_move(to);
        g.rt.input().pointer_button(0, false);
        g.step(1);
    };
    auto* anim = g.obj("batsman").get_component<AnimationController>();
    // (200, 200) normalizes to (0.7071, 0.7071), one of the cases that read as none above.
    swipe({100, 100}, {300, 300}); // diagonal: nothing
    EXPECT_TRUE(anim->is_state("Idle"));
    EXPECT_EQ(g.log.count("swipe"), 0);
    swipe({100, 100}, {100, 400});
    EXPECT_TRUE(anim->is_state("Idle")) << "up only logs";
    EXPECT_EQ(g.log.count("up swipe"), 1);
    swipe({300, 100}, {100, 120});
    EXPECT_TRUE(anim->is_state("Idle"));
    // Comes last because the controller has no way back from Swing, and the earlier swipes are
    // checked against Idle.
    swipe({100, 100}, {400, 130});
    EXPECT_TRUE(anim->is_state("Swing"));
    EXPECT_EQ(g.log.count("left swipe"), 1);
    EXPECT_EQ(g.log.count("right swipe"), 1);
    auto* sw = g.obj("batsman").get_component<game::cricket_swipe>();
    // The swipe is (300, 30), kept as a unit vector: 300 / 301.5 is about 0.995.
    EXPECT_NEAR(sw->currentSwipe.x, 300 / std::sqrt(300.f * 300 + 30 * 30), 1e-4f);
    EXPECT_FALSE(sw->c) << "a swipe is not the automatic swing";
}
