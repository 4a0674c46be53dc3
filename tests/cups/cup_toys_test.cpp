// SPDX-License-Identifier: MIT
// The three small cup prototypes: the cannon's aim and shots, the held cup's release by the
// sensor and the steady mover and its catch, and the cup dragged in the plane facing the camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/platform.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/cups/cup_toys.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// The expected pitch is summed from the axis itself, so the test holds while the axis is still
// climbing to its full value. At a full axis of 1, speed 50 and a 0.02 s frame give 50 * 0.02 = 1
// degree a step, so 20 steps stay near 20 degrees at most, far from where Euler angles wrap or
// flip.
TEST(CupCannon, AxesTurnTheCannonAboutItsOwnAxesByTheFrameTime) {
    Game g;
    g.load(
        R"({"objects": [{"name": "c", "components": [{"class": "cupvscannon", "speed": 50}]}]})");
    auto& in = g.rt.input();
    in.key_event(Key::up, true);
    float pitch = 0;
    for (int i = 0; i < 20; ++i) {
        // The axis is read after the step, so that the sum uses the value of the frame just run.
        g.step(1, 0.02f);
        pitch += in.axis("Vertical") * 50 * 0.02f;
    }
    Vec3 e = g.obj("c").local_euler_angles();
    EXPECT_NEAR(e.x, pitch, 1e-3f) << "Vertical pitches (positive: the forward axis down)";
    EXPECT_NEAR(e.y, 0, 1e-3f);
    in.key_event(Key::up, false);
    // With the key up, 40 frames (0.8 s) let Vertical return to rest. Any pitch left over would
    // otherwise be mixed into the reading taken before the turn.
    g.step(40, 0.02f);
    float before = g.obj("c").local_euler_angles().x;
    in.key_event(Key::right, true);
    g.step(1, 0.02f);
    Vec3 turned = g.obj("c").forward();
    EXPECT_GT(turned.x, 0) << "Horizontal turns towards +x";
    // One step turns the cannon by a degree at most, and so small a turn about its own tilted up
    // axis hardly changes the pitch, hence the wider tolerance.
    EXPECT_NEAR(g.obj("c").local_euler_angles().x, before, 0.05f);
}

// An impulse changes velocity by force over mass: 2 / 0.5 = 4 upwards and 3 / 0.5 = 6 along z.
// Gravity is off, so these values stay exact between shots. The cup starts turned by 90 and 30
// degrees, so an impulse along its own axes would show up in x.
TEST(CupCannon, ZFiresAWorldImpulseWithSmokeAndFiresAgainOnEveryPress) {
    Game g;
    g.load(R"({"templates": {"smoke": {"name": "smoke", "tag": "smoke"}}, "objects": [
        {"name": "cup", "position": [0, 5, 0], "rotation": [0, 90, 30], "components": [
            {"class": "SphereCollider", "radius": 0.2},
            {"class": "RigidBody", "mass": 0.5, "kinematic": true, "use_gravity": false},
            {"class": "cup_cannon", "force_y": 2, "force_z": 3,
             "smoke": {"template": "smoke"}}]}]})");
    auto* cannon = g.obj("cup").get_component<game::cup_cannon>();
    auto* body = g.obj("cup").get_component<RigidBody>();
    g.step(10, 0.02f);
    EXPECT_TRUE(body->kinematic) << "resting until the first shot";
    g.rt.input().key_event(Key::z, true);
    // The second step runs with Z still down. Firing on the held key would double the velocity and
    // leave two puffs.
    g.step(2, 0.02f);
    EXPECT_FALSE(body->kinematic);
    Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f) << "world axes, whatever the cup's own turn";
    EXPECT_NEAR(v.y, 4, 1e-3f);
    EXPECT_NEAR(v.z, 6, 1e-3f);
    auto smokes = g.rt.find_all_with_tag("smoke");
    ASSERT_EQ(smokes.size(), 1u) << "one shot while Z is held";
    EXPECT_EQ(cannon->smoke_instance.raw(), smokes[0]);
    EXPECT_NEAR(smokes[0]->position().y, 5, 1e-4f) << "at the cup";
    // The key has to be seen up for a frame, or the next key_event would not count as a new press.
    g.rt.input().key_event(Key::z, false);
    g.step(1, 0.02f);
    g.rt.input().key_event(Key::z, true);
    g.step(2, 0.02f);
    // Impulses add up on the moving body: 6 from the first shot plus 3 / 0.5 = 6 from the second.
    EXPECT_NEAR(body->velocity().z, 12, 1e-3f) << "a second press fires again";
    // Only about 0.1 s has passed since the first shot, so its 1 s puff is still there beside the
    // second.
    EXPECT_EQ(g.rt.find_all_with_tag("smoke").size(), 2u);
    g.run_for(1.1, 0.02f);
    EXPECT_TRUE(g.rt.find_all_with_tag("smoke").empty()) << "each puff lasts 1 s";
}

namespace {

// The mover starts at x = -3 with a half width of 0.2, and the sensor's near face is at -0.5, so
// they meet when the mover reaches -0.7. At 3 units a second that takes about 0.77 s, well within
// each 1.5 s run. The arm is moved and turned so that detaching the hand without keeping its world
// position would be noticed.
const char* k_falling = R"({"objects": [
        {"name": "hit", "active": false},
        {"name": "arm", "position": [1, 4, 0], "rotation": [0, 30, 0], "children": [
            {"name": "hand", "position": [0, -1, 0]}]},
        {"name": "cup", "position": [0, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"class": "RigidBody", "freeze_position_x": true, "freeze_position_y": true,
             "freeze_position_z": true, "freeze_rotation_z": true},
            {"class": "make_fall_cup"}]},
        {"name": "sensor", "position": [0, 0, 0], "components": [
            {"class": "BoxCollider", "size": [1, 1, 1], "trigger": true},
            {"class": "make_fall_bottom_touch", "hitz": {"object": "hit"},
             "hand": {"object": "arm/hand"}}]},
        {"name": "pusher", "tag": "ground", "position": [-3, 0, 0], "components": [
            {"class": "BoxCollider", "size": [0.4, 0.4, 0.4]},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "hit_cup_fall", "x": 150, "y": 0}]}]})";

} // namespace

TEST(FallingCup, ACupBottomAtTheSensorReleasesTheCupAndTheHand) {
    // The flag is static and outlives a Game, so it is set beforehand to prove that loading the
    // scene clears it.
    game::make_fall_cup::b = true;
    Game g;
    g.load(k_falling);
    EXPECT_FALSE(game::make_fall_cup::b) << "cleared at creation";
    SceneObject& hand = g.obj("arm/hand");
    Vec3 hand_at = hand.position();
    g.step(1, 0.02f);
    g.step(1, 0.02f);
    // 150 * 0.02 = 3, so the speed depends on the frame time given to step.
    EXPECT_NEAR(g.obj("pusher").get_component<RigidBody>()->velocity().x, 3, 1e-3f)
        << "the mover's velocity is x times the frame time";
    // In 1.5 s the mover covers about 4.5 units, from -3 to beyond the sensor's far face at 0.5.
    // It really has crossed the sensor, and only its tag can explain why nothing happened.
    g.run_for(1.5, 0.02f);
    EXPECT_FALSE(game::make_fall_cup::b) << "a body of another tag passes unseen";
    EXPECT_NEAR(g.obj("cup").position().y, 3, 1e-4f) << "held";
    g.obj("pusher").set_tag("cup_bottom_touch");
    // Starting outside again makes a fresh entry into the sensor, this time with the tag it looks
    // for.
    g.obj("pusher").set_position({-3, 0, 0});
    g.run_for(1.5, 0.02f);
    ASSERT_TRUE(game::make_fall_cup::b);
    EXPECT_TRUE(g.obj("hit").active_self());
    EXPECT_EQ(hand.parent(), nullptr) << "the hand is detached";
    EXPECT_NEAR((hand.position() - hand_at).length(), 0, 1e-4f) << "where it was";
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -30, -0.5f}));
    // The cup was held by its frozen position, so the new gravity alone could not have moved it.
    auto* body = g.obj("cup").get_component<RigidBody>();
    EXPECT_FALSE(body->freeze_position_y || body->freeze_rotation_z) << "constraints removed";
    EXPECT_LT(g.obj("cup").position().y, 2) << "falls";
    EXPECT_LT(g.obj("cup").position().z, 0) << "pulled slightly backwards";
    // A second contact repeats the release with no further change.
    g.obj("pusher").set_position({-3, 0, 0});
    g.run_for(1.5, 0.02f);
    EXPECT_EQ(hand.parent(), nullptr);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// Once let go and at rest, the cup is caught only resting on top of the catcher: beside it
// (even touching its side), on the floor or fallen off the world it is missed. Nothing is
// judged before the release.
TEST(FallingCup, TheCupIsCaughtOnlyRestingOnTopOfTheCatcher) {
    // The catcher's top is at 0.3 + 0.3 = 0.6, so a cup of half height 0.5 rests on it at y = 1.1,
    // which is 0.8 over the catcher's centre. On the floor it rests at 0.5, only 0.2 over that
    // centre; the scene's "above" of 0.6 lies between the two. At x = 0.8 the half widths 0.35 and
    // 0.45 just meet.
    struct Case {
        Vec3 cup;
        bool released, won, lost;
    } cases[] = {{{0, 2, 0}, true, true, false},       // lands on top
                 {{0.8f, 0.5f, 0}, true, false, true}, // against the catcher's side
                 {{2, 1, 0}, true, false, true},       // on the floor
                 {{12, 1, 0}, true, false, true},      // off the floor's edge, falling
                 {{0, 2, 0}, false, false, false}};    // not let go
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cup.x << " released " << c.released);
        Game g;
        g.load(R"({"objects": [{"name": "won", "active": false}, {"name": "lost", "active": false},
            {"name": "floor", "position": [0, -0.5, 0], "components": [
                {"class": "BoxCollider", "size": [10, 1, 4]}]},
            {"name": "catcher", "position": [0, 0.3, 0], "components": [
                {"class": "BoxCollider", "size": [0.9, 0.6, 0.9]}]},
            {"name": "cup", "position": [)" +
               std::to_string(c.cup.x) + ", " + std::to_string(c.cup.y) + R"(, 0],
             "components": [{"class": "BoxCollider", "size": [0.7, 1, 0.7]},
                {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_z": true},
                {"class": "make_fall_cup"},
                {"class": "cup_catch", "catcher": {"object": "catcher"}, "above": 0.6,
                 "won": {"object": "won"}, "lost": {"object": "lost"}}]}]})");
        // Set after the load, because creating make_fall_cup clears the flag. The cup's position
        // is not frozen here, so it drops onto the catcher in the unreleased case too, and only
        // the flag holds back the verdict.
        game::make_fall_cup::b = c.released;
        g.run_for(3);
        EXPECT_EQ(g.obj("won").active_self(), c.won);
        EXPECT_EQ(g.obj("lost").active_self(), c.lost);
    }
}

TEST(CupDrag, TheCupFollowsThePointerInItsOwnPlaneWithItsGrabOffset) {
    Game g;
    g.load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"class": "Camera"}]},
        {"name": "cup", "position": [1, 1, 0], "components": [
            {"class": "BoxCollider", "size": [1, 1, 1]}, {"class": "cup_drag"}]}]})");
    auto at = platform_hooks().screen_point_of(g.rt, g.obj("cup"));
    ASSERT_TRUE(at);
    auto& in = g.rt.input();
    // Grabbing 10 pixels off the centre exposes a cup that snaps its centre to the pointer, since
    // it would jump on the press.
    Vec2 grab = *at + Vec2{10, -10};
    in.pointer_move(grab);
    in.pointer_button(0, true);
    g.step();
    Vec3 start = g.obj("cup").position();
    EXPECT_EQ(start, (Vec3{1, 1, 0})) << "a press alone moves nothing";
    in.pointer_move(grab + Vec2{-100, 60});
    g.step();
    Vec3 moved = g.obj("cup").position();
    EXPECT_LT(moved.x, 1);
    EXPECT_GT(moved.y, 1);
    EXPECT_FLOAT_EQ(moved.z, 0) << "keeps its z";
    // Back to the grab point: back to the start, the offset kept.
    in.pointer_move(grab);
    g.step();
    // Returning to the start shows that the position follows from the pointer and a fixed offset,
    // with no drift from frame to frame.
    EXPECT_NEAR((g.obj("cup").position() - start).length(), 0, 1e-3f);
    // The release gets a frame of its own, so the move after it is seen with the button already
    // up.
    in.pointer_button(0, false);
    g.step();
    in.pointer_move(grab + Vec2{200, 0});
    g.step();
    EXPECT_NEAR((g.obj("cup").position() - start).length(), 0, 1e-3f) << "released";
}
