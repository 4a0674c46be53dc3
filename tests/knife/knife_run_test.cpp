// SPDX-License-Identifier: MIT
// The knife run's carrier, blade, hand and camera.
#include <cmath>

#include "knife_fixture.hpp"

using namespace engine;
using namespace knife_test;
using game::knife_cam;
using game::knife_hand;
using game::knife_rotate;

namespace {

/// An angle read back in [0, 360) as a signed angle.
float signed_deg(float a) { return a > 180 ? a - 360 : a; }

// The sine is rescaled from -1..1 to 0..1, so the result is a fraction of the way between two
// ends, with k in radians per second of game time. In -40 + 70 * swing it covers -40 to 30
// degrees; at game time 0 the sine is 0, the fraction 0.5 and the angle -5. Call it after the
// step, so that it reads the same game time as the pose it is compared with.
float swing(const Runtime& rt, float k) {
    return (std::sin(k * static_cast<float>(rt.game_time())) + 1) / 2;
}

int events_of(const testing_support::Game& g, const std::string& type, float value) {
    int n = 0;
    // The && reads "value" as a number only once the type has matched, so events of other types
    // need not carry one. Each match adds 1 to n.
    for (auto& e : g.events)
        n += e["type"] == type && std::fabs(e["value"].get<float>() - value) < 1e-6f;
    return n;
}

} // namespace

TEST_F(Run, WaggleUntilMIsHeldThenLevelBoostAndSmile) {
    EXPECT_TRUE(knife_rotate::bbbb) << "steerable from the start";
    EXPECT_TRUE(knife_cam::x) << "the camera follows from the start";
    for (int i = 0; i < 20; ++i) {
        g.step();
        const float want = -40 + 70 * swing(g.rt, 4);
        EXPECT_NEAR(signed_deg(knife().euler_angles().x), want, 1e-3f);
    }
    press(Key::m, true);
    // Ten held frames at 0.1 each add 1.0, so the 8.0 expected below also pins the starting speed
    // at 7.
    g.step(10);
    EXPECT_NEAR(rot().front_speed, 8.0f, 1e-4f) << "0.1 more every frame M is held";
    EXPECT_NEAR(signed_deg(knife().euler_angles().x), 0, 1e-4f) << "level";
    EXPECT_TRUE(knife_rotate::eeee);
    EXPECT_TRUE(knife_hand::b);
    EXPECT_TRUE(active("smile"));
    EXPECT_TRUE(active("perfect_text"));
    EXPECT_FALSE(active("side_wave"));
    press(Key::m, false);
    g.step();
    EXPECT_EQ(rot().front_speed, 9.0f) << "a release sets 9 whatever it was";
    EXPECT_FALSE(knife_rotate::eeee);
    EXPECT_FALSE(knife_hand::b);
    EXPECT_FALSE(active("smile"));
    EXPECT_FALSE(active("perfect_text"));
    EXPECT_TRUE(active("side_wave"));
    EXPECT_NEAR(signed_deg(knife().euler_angles().x), -40 + 70 * swing(g.rt, 4), 1e-3f)
        << "waggling again in the release frame";
    EXPECT_EQ(knife().position(), (Vec3{0.5f, 1.5f, 0})) << "not launched: it stays";
}

TEST_F(Run, FifthPressShowsLolOnlyBeforeTheEndView) {
    struct Case {
        const char* name;
        bool past_marker;
    };
    for (const Case c : {Case{"before the end view", false}, Case{"after the end view", true}}) {
        SCOPED_TRACE(c.name);
        // The count of presses and the end view flag are static members, not part of a scene
        // object, so each case clears them before loading; the first press must read 1 in both
        // cases.
        reset_statics();
        g.load(k_run);
        g.step();
        if (c.past_marker) {
            knife().set_position({0.5f, 1.5f, 5.5f});
            g.step();
            ASSERT_TRUE(knife_cam::bbbb);
        }
        for (int i = 1; i <= 5; ++i) {
            press(Key::m, true);
            // Three frames per press tell a count per press from a count per frame: the latter
            // would already read 3 at i == 1.
            g.step(3);
            EXPECT_EQ(knife_rotate::abcd, i) << "one count per press, however long held";
            EXPECT_EQ(active("lol"), i == 5 && !c.past_marker) << "press " << i;
            EXPECT_EQ(active("smile"), !c.past_marker);
            press(Key::m, false);
            // A frame with the key up separates this press from the next one, and lets the release
            // hide the text before it is checked.
            g.step();
            EXPECT_FALSE(active("lol"));
        }
    }
}

TEST_F(Run, ZReleaseLaunchesAlongZInSlightSlowMotion) {
    hold(Key::z, 2);
    EXPECT_NEAR(g.rt.time_scale(), 0.9f, 1e-6f);
    // The fixed step shrinks with the time scale: 0.02 x 0.9 = 0.018, and past the marker 0.02 x
    // 0.7 = 0.014.
    EXPECT_NEAR(g.rt.fixed_step(), 0.018f, 1e-6f);
    // Frame by frame: 0.005 more speed, then a step along world z of frame time x speed.
    float z = knife().position().z, speed = rot().front_speed;
    for (int i = 0; i < 20; ++i) {
        g.step();
        // This uses the speed from before the frame. The check below adds frame time x 0.005,
        // which makes the whole step frame time x the raised speed: the speed goes up first, then
        // the knife moves.
        z += g.rt.frame_time() * speed;
        speed += 0.005f;
        ASSERT_NEAR(rot().front_speed, speed, 1e-4f);
        ASSERT_NEAR(knife().position().z, z + g.rt.frame_time() * 0.005f, 1e-4f);
        // Restarting from the real position keeps rounding from piling up over the 20 frames. The
        // expected speed is carried on instead, so a drift in it would show.
        z = knife().position().z;
        EXPECT_NEAR(knife().position().x, 0.5f, 1e-6f) << "only along z";
    }
    EXPECT_FALSE(active("fire"));
    while (knife().position().z <= 5) g.step();
    // The loop ends on the frame that takes z past 5; one more frame lets the effects of the
    // crossing show.
    g.step();
    EXPECT_TRUE(active("fire")) << "past the marker";
    EXPECT_TRUE(knife_cam::bbbb);
    EXPECT_NEAR(g.rt.time_scale(), 0.7f, 1e-6f);
    EXPECT_NEAR(g.rt.fixed_step(), 0.014f, 1e-6f);
}

TEST_F(Run, ZReleasedPastTheMarkerKeepsTheEndViewSpeed) {
    knife().set_position({0.5f, 1.5f, 5.5f});
    g.step();
    hold(Key::z, 1);
    g.step(5);
    // The final scale alone would not reveal a 0.9 that was set and then overwritten, so the
    // recorded events are counted as well.
    EXPECT_EQ(events_of(g, "time_scale", 0.9f), 0);
    EXPECT_NEAR(g.rt.time_scale(), 0.7f, 1e-6f);
    EXPECT_GT(knife().position().z, 5.5f) << "launched all the same";
}

TEST_F(Run, StrikeStopsTheKnifeShowsTheEffectsAndRestoresSpeed) {
    hold(Key::z, 1);
    // The cap turns a knife that never arrives into a failed assertion below instead of an endless
    // loop.
    int frames = 0;
    while (!knife_rotate::ffff && frames++ < 600) g.step();
    ASSERT_TRUE(knife_rotate::ffff) << "the blade reached the target";
    EXPECT_TRUE(active("knife_spark")) << "it touched the roller on the way";
    EXPECT_TRUE(g.obj("knife/blade").get_component<RigidBody>()->kinematic);
    EXPECT_EQ(knife_rotate::yyyy, 0);
    EXPECT_EQ(knife_cam::hhhh, 2);
    EXPECT_TRUE(knife_cam::cccc);
    EXPECT_TRUE(knife_hand::c);
    for (const char* p : {"crack", "spark", "confetti"}) EXPECT_TRUE(active(p)) << p;
    EXPECT_FALSE(active("fire")) << "lit past the marker, out at the strike";
    // Stopped with the blade in the target's face (at z 9.8): the guard before it, the tip
    // (up to 1 ahead of the guard, less while the blade is pitched) at or past it.
    EXPECT_LT(knife().position().z, 9.8f);
    // With the blade level the guard stops no earlier than 9.8 - 1 = 8.8; the bound leaves 0.05 of
    // slack.
    EXPECT_GT(knife().position().z, 8.75f);
    const Vec3 stuck = knife().position();
    g.step(30);
    EXPECT_EQ(knife().position(), stuck) << "launched, but the multiplier is 0";
    EXPECT_EQ(g.rt.time_scale(), 1.0f);
    EXPECT_NEAR(g.rt.fixed_step(), 0.02f, 1e-7f);

    // A reload is a new round: the knife flies again and the camera follows it.
    g.load(k_run);
    EXPECT_FALSE(knife_rotate::ffff);
    EXPECT_EQ(knife_rotate::yyyy, 1);
    g.step();
    hold(Key::z, 1);
    g.step(30);
    EXPECT_GT(knife().position().z, 0.5f) << "thrown";
    EXPECT_FALSE(knife_cam::cccc);
}

TEST_F(Run, TMovesTheKnifeToTheRunPointAndTheCameraBehindIt) {
    // Q first sends the camera off towards another viewpoint, so the checks after T show that T
    // ends that move too.
    press(Key::q, true);
    g.step(20);
    press(Key::q, false);
    EXPECT_TRUE(knife_cam::y);
    EXPECT_GT(g.obj("cam").position().x, 0.5f) << "heading for the first viewpoint";
    hold(Key::t, 1);
    EXPECT_TRUE(active("wow_text"));
    EXPECT_TRUE(knife_rotate::dddd);
    g.step(60);
    EXPECT_FALSE(knife_rotate::dddd) << "cleared on reaching the point's x";
    EXPECT_EQ(knife().position(), g.obj("run_point").position());
    EXPECT_FALSE(knife_cam::aaaa);
    EXPECT_FALSE(knife_cam::y);
    EXPECT_TRUE(knife_cam::x);
    EXPECT_EQ(g.obj("cam").position().x, 0.0f) << "at the second viewpoint's x";
    EXPECT_NEAR(g.obj("cam").position().y, 2.2f, 1e-5f);
    // It looks along the course at the second look target.
    Vec3 look = (g.obj("p4").position() - g.obj("cam").position()).normalized();
    // A dot product of unit vectors above 0.99 means the two directions are within about 8
    // degrees.
    EXPECT_GT(dot(g.obj("cam").forward(), look), 0.99f);
}

TEST_F(Run, NShowsTheCoinsAndALightsTheFire) {
    g.step(5);
    EXPECT_FALSE(active("money"));
    EXPECT_FALSE(active("fire"));
    hold(Key::n, 1);
    EXPECT_TRUE(active("money"));
    // Nothing has been thrown and the marker has not been passed, so the fire can only come from
    // the key.
    hold(Key::a, 1);
    EXPECT_TRUE(active("fire"));
}

TEST_F(Run, BladeSwingsWithESpinsAfterItAndRStopsTheSpin) {
    SceneObject& blade = g.obj("knife/blade");
    press(Key::e, true);
    for (int i = 0; i < 10; ++i) {
        g.step();
        EXPECT_NEAR(signed_deg(blade.euler_angles().y), -71 * swing(g.rt, 6), 1e-2f);
    }
    press(Key::e, false);
    g.step();
    // Spinning at 90 degrees a second about its own z, measured against the carrier.
    auto spin = [&] { return signed_deg(blade.local_euler_angles().z); };
    // The carrier waggles while M is up, so world angles would mix its motion into the spin. Ten
    // frames at 60 a second turn the blade 90 x 10 / 60 = 15 degrees, and the plain difference
    // holds as long as the angle does not wrap at 180 between the readings.
    const float before = spin();
    g.step(10);
    EXPECT_NEAR(spin() - before, 90.0f * 10 / 60, 0.05f);
    // Switched on by hand, since without a strike on the roller there would be nothing for R to
    // hide.
    g.obj("knife_spark").set_active(true);
    hold(Key::r, 1);
    EXPECT_FALSE(active("knife_spark"));
    const float stopped = spin();
    g.step(10);
    EXPECT_NEAR(spin(), stopped, 1e-4f);
}

TEST_F(Run, HandBobsHoldsTheMiddleAndOnlySlidesAfterTheStrike) {
    SceneObject& hand = g.obj("hand");
    for (int i = 0; i < 10; ++i) {
        g.step();
        EXPECT_NEAR(hand.position().y, 1.4f - 0.4f * swing(g.rt, 4), 1e-5f);
    }
    press(Key::m, true);
    g.step(3);
    // The bob runs between 1.4 and 1.0, whose midpoint is 1.2, so 1.25 is a height of its own and
    // not the average of the swing.
    EXPECT_NEAR(hand.position().y, 1.25f, 1e-6f) << "M held: the middle mark";
    press(Key::m, false);
    g.step();
    // The "Vertical" axis slides it along its own x.
    press(Key::up, true);
    float x = hand.position().x;
    for (int i = 0; i < 20; ++i) {
        g.step();
        // The axis is read every frame rather than taken as 1, so the expected slide of h x 2
        // units a second also holds while the axis is still building up.
        float h = g.rt.input().axis("Vertical");
        EXPECT_NEAR(hand.position().x, x + h * 2 * g.rt.frame_time(), 1e-5f);
        x = hand.position().x;
    }
    EXPECT_GT(x, 0.6f);
    // Set directly in place of a real strike, which sets the same flag. The up key is still held,
    // so the slide should go on while the height freezes.
    knife_hand::c = true;
    const float y = hand.position().y;
    g.step(10);
    EXPECT_EQ(hand.position().y, y) << "no more bobbing";
    EXPECT_GT(hand.position().x, x) << "still sliding";
}

TEST_F(Run, CameraFollowsThenEndViewThenFinalViewAtHalfSpeed) {
    hold(Key::z, 1);
    g.step(30);
    SceneObject& cam = g.obj("cam");
    EXPECT_NEAR(cam.position().z, knife().position().z - 4, 1e-4f) << "z_offset behind";
    EXPECT_NEAR(cam.position().x, 0.5f, 1e-6f);
    EXPECT_NEAR(cam.position().y, 2.2f, 1e-6f);
    while (!knife_cam::bbbb) g.step();
    g.step(25);
    // The end view can only be checked before the strike, because the strike sends the camera on
    // to the final view.
    ASSERT_FALSE(knife_cam::cccc);
    EXPECT_EQ(cam.position(), g.obj("end_to").position()) << "the end view";
    while (!knife_cam::cccc) g.step();
    g.step();
    const Vec3 before = cam.position();
    g.step();
    // Half of 20 is 10 units a second, about 0.167 in a frame of 1/60 s. This holds only while the
    // camera is more than one such step from its goal, hence the measurement right after the
    // strike.
    EXPECT_NEAR(distance(cam.position(), before), g.rt.frame_time() * 20 / 2, 1e-4f)
        << "half the follow speed after the strike";
    int frames = 0;
    while (!knife_cam::dddd && frames++ < 300) g.step();
    ASSERT_TRUE(knife_cam::dddd);
    // Two more seconds of frames show that the camera stays exactly on the final point once it has
    // arrived.
    g.step(120);
    EXPECT_EQ(cam.position(), g.obj("f2").position());
    Vec3 look = (g.obj("end_dir").position() - cam.position()).normalized();
    EXPECT_GT(dot(cam.forward(), look), 0.999f) << "looking at the end view's target";
}
