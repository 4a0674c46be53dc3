// SPDX-License-Identifier: MIT
// Red vs white: taps and their ray cast again every frame, swipes that knock over one enemy
// each with the impulse the markers choose, the swipe log, the Z key, the walkers, and the
// small splash pieces.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "engine/render/camera.hpp"
#include "games/splash/red_vs_white.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::count_named;
using testing_support::Game;

namespace {

// `move` 0 keeps the enemy where it is put, so the positions in the tests are exact. The frozen x
// and y rotation are there to be seen removed by a knock. The scene must also hold an object
// "centre" and a controller "walker", both of which Crowd provides.
std::string enemy(const std::string& name, Vec3 p) {
    return R"({"name": ")" + name + R"(", "tag": "enemy", "position": [)" + std::to_string(p.x) +
           ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + R"(], "components": [
        {"class": "SphereCollider", "radius": 0.5},
        {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true,
         "freeze_rotation_y": true},
        {"class": "AnimationController", "controller": "walker"},
        {"class": "redvswhite_enemy", "crowd_centre": {"object": "centre"}, "move": 0}]})";
}

/// A camera looking straight down (screen up is +z), the markers at z 2 and -2 on x 0, and
/// the enemies given.
struct Crowd : Game {
    explicit Crowd(const std::vector<std::pair<std::string, Vec3>>& enemies) {
        std::string list;
        // The comma goes before each enemy because the list is pasted after the last fixed object;
        // an empty list then still gives valid JSON.
        for (const auto& [name, p] : enemies) list += "," + enemy(name, p);
        load(R"({"controllers": {"walker": {"parameters": {"death": "trigger"},
                   "layers": [{"name": "Base Layer", "default": "Walk", "states": ["Walk"]}]}},
          "templates": {"splash": {"name": "splash"}, "s": {"name": "s"}},
          "objects": [
            {"name": "cam", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
             "components": [{"class": "Camera", "field_of_view": 60}]},
            {"name": "ground", "position": [0, -1, 0], "components": [
              {"class": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "centre"}, {"name": "box1", "position": [0, 0, 2]},
            {"name": "box2", "position": [0, 0, -2]},
            {"name": "trail", "active": false}, {"name": "panel", "active": false},
            {"name": "pointer", "components": [{"class": "redvswhite_destroy",
              "splash": {"template": "splash"}, "s": {"template": "s"},
              "box1": {"object": "box1"}, "box2": {"object": "box2"},
              "final_panel": {"object": "panel"}, "trail_object": {"object": "trail"}}]})" +
             list + "]}");
    }
    // Lets the tests write gestures as world positions. The camera has perspective, so the ray
    // through the returned point meets `world` itself but passes through other x and z at other
    // heights.
    Vec2 screen(Vec3 world) {
        Vec3 s = Camera::main(rt)->world_to_screen(world);
        return {s.x, s.y};
    }
    // The pointer moves before the button goes down, so the frame that sees the press already has
    // the right position. Each helper runs one frame, which keeps press, move and release from
    // merging into one.
    void press(Vec3 at) {
        rt.input().pointer_move(screen(at));
        rt.input().pointer_button(0, true);
        step(1);
    }
    void move(Vec3 at) {
        rt.input().pointer_move(screen(at));
        step(1);
    }
    void release(Vec3 at) {
        rt.input().pointer_move(screen(at));
        rt.input().pointer_button(0, false);
        step(1);
    }
    // A knock switches off the enemy's own component and leaves the object active, while a tap
    // deactivates the object. That is how the tests tell the two apart. Ask before the knocked
    // enemy is removed, 1.5 s later.
    bool knocked(const std::string& name) {
        return !obj(name).get_component<game::redvswhite_enemy>()->enabled();
    }
};

} // namespace

TEST(RedVsWhite, ATapRemovesTheEnemyAndItsRayGoesOnRemovingThoseThatWalkIntoIt) {
    Crowd g({{"a", {3, 0, 5}}, {"b", {-6, 0, -6}}});
    g.press({3, 0, 5});
    EXPECT_FALSE(g.obj("a").active_self());
    EXPECT_FALSE(g.knocked("a")) << "taken by the tap before the swipe could knock it";
    ASSERT_EQ(count_named(g, "splash"), 1);
    // Both effects are checked at the tapped enemy's x and z, each at its own height.
    for (SceneObject* o : g.rt.all_objects()) {
        if (o->name() == "splash") {
            EXPECT_EQ(o->position(), (Vec3{3, 0.55f, 5}));
        }
        if (o->name() == "s") {
            EXPECT_EQ(o->position(), (Vec3{3, 1, 5}));
        }
    }
    // "b" is still far from the tapped line here, so the button going up must leave it alone.
    g.release({3, 0, 5});
    EXPECT_TRUE(g.obj("b").active_self());
    g.obj("b").set_position({3, 0, 5}); // walks into the last tap's line
    g.step(2);
    EXPECT_FALSE(g.obj("b").active_self()) << "no new tap needed";
    // The second splash shows that the enemy walking in is handled like a tapped one, not just
    // hidden.
    EXPECT_EQ(count_named(g, "splash"), 2);
}

TEST(RedVsWhite, ASwipeKnocksOverTheFirstEnemyItPassesAndOnlyThatOne) {
    // "a" and "b" stand on the line z 5 that the swipe follows; "c" is far from it and must come
    // through untouched.
    Crowd g({{"a", {0, 0, 5}}, {"b", {4, 0, 5}}, {"c", {-6, 0, -6}}});
    // Pressed on empty ground, since a press on an enemy would tap it away instead of starting a
    // swipe that can knock it.
    g.press({-5, 0, 5});
    EXPECT_TRUE(g.obj("trail").active_self());
    g.move({-2, 0, 5});
    // The ground box is 1 high and centred at -1, so its top is at -0.5 and the trail floats 1.1
    // above it.
    EXPECT_NEAR(g.obj("trail").position().y, 0.6f, 1e-5f) << "on the ground under the finger";
    g.move({0, 0, 5});
    ASSERT_TRUE(g.knocked("a"));
    auto* body = g.obj("a").get_component<RigidBody>();
    EXPECT_FALSE(body->freeze_position_x || body->freeze_rotation_y) << "constraints removed";
    // The trigger can still be read because the test controller has a single state and no
    // transition to use it up.
    EXPECT_TRUE(g.obj("a").get_component<AnimationController>()->get_bool("death"));
    EXPECT_TRUE(g.obj("a").active_self()) << "thrown, not tapped away";
    g.move({4, 0, 5});
    EXPECT_FALSE(g.knocked("b")) << "one enemy per swipe";
    g.release({4, 0, 5});
    EXPECT_FALSE(g.obj("trail").active_self());
    EXPECT_TRUE(g.knocked("b")) << "the release clears the latch before that frame's cast";
    // Uses find rather than obj below, as the object is expected to be gone. The wait counts from
    // the knock, a few frames back, so 1.6 s is past the 1.5 s limit.
    g.run_for(1.6);
    EXPECT_EQ(g.rt.find("a"), nullptr) << "removed 1.5 s after the knock";
    EXPECT_TRUE(g.obj("c").active_self());
}

TEST(RedVsWhite, TheMarkersChooseTheImpulse) {
    struct Case {
        const char* name;
        Vec3 at, velocity;
    };
    // box1 is at z 2 and box2 at z -2. Beyond either one the enemy flies straight away along z;
    // between them the sign of x picks the side, and x 0 goes straight ahead. For example, {1, 0,
    // 0} lies between with x above 0 and gets {6, 2, 4}. Exactly on z 2 no range matches, so the
    // enemy is knocked over but gets no push.
    const Case cases[] = {
        {"beyond box1", {1, 0, 3}, {0, 2, 6}},     {"between, right", {1, 0, 0}, {6, 2, 4}},
        {"between, left", {-1, 0, 0}, {-6, 2, 4}}, {"between, on x", {0, 0, 0}, {0, 2, 6}},
        {"before box2", {1, 0, -3}, {0, 2, -6}},   {"on box1's z", {1, 0, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so neither an earlier knock nor the one-enemy latch carries
        // over.
        Crowd g({{"e", c.at}});
        // Starts 5 units to the left, clear of the enemy, so the press does not tap it and the
        // next move lands on it in one frame.
        g.press(c.at + Vec3{-5, 0, 0});
        g.move(c.at);
        ASSERT_TRUE(g.knocked("e"));
        // Lets a physics step run after the knock before the velocity is read. The enemy has no
        // gravity, so the upward 2 is not worn down.
        g.step(1);
        Vec3 v = g.obj("e").get_component<RigidBody>()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    }
}

TEST(RedVsWhite, SwipesNearAnAxisAreLoggedAndZShowsTheFinalPanel) {
    struct Case {
        Vec3 from, to;
        const char* message;
    };
    // Screen up is +z and screen right is +x. The right swipe goes 12 across and 1 up and still
    // counts, so a small slant is allowed; 12 across and 12 up is a diagonal and logs nothing.
    const Case cases[] = {{{-6, 0, -6}, {-6, 0, 6}, "up swipe"},
                          {{-6, 0, 6}, {-6, 0, -6}, "down swipe"},
                          {{6, 0, -6}, {-6, 0, -6}, "left swipe"},
                          {{-6, 0, -6}, {6, 0, -5}, "right swipe"},
                          {{-6, 0, -6}, {6, 0, 6}, nullptr}};
    for (const Case& c : cases) {
        Crowd g({});
        g.press(c.from);
        g.release(c.to);
        // Looks for all four messages, so a swipe that logged a second direction fails too. The
        // null test comes first because a std::string cannot be compared with a null pointer.
        for (const char* m : {"up swipe", "down swipe", "left swipe", "right swipe"})
            EXPECT_EQ(g.log.count(m), c.message && std::string(m) == c.message ? 1 : 0) << m;
    }
    Crowd g({});
    g.step(1);
    EXPECT_FALSE(g.obj("panel").active_self());
    g.rt.input().key_event(Key::z, true);
    g.step(1);
    EXPECT_TRUE(g.obj("panel").active_self());
}

TEST(RedVsWhite, WalkersGoToTheCentreAtTheirOwnHeightAndTurnToItsFullPosition) {
    Game g;
    g.load(R"({"objects": [
        {"name": "centre", "position": [0, 3, 10]},
        {"name": "w", "components": [{"class": "redvswhite_enemy",
          "crowd_centre": {"object": "centre"}, "move": 2, "RotationSpeed": 5}]}]})");
    // One second at 2 units a second. The centre is 3 higher, so a walker heading straight for it
    // would have left y 0 by now.
    g.step(60);
    EXPECT_NEAR(g.obj("w").position().z, 2, 0.05f);
    EXPECT_EQ(g.obj("w").position().y, 0);
    // 10 units at 2 a second take 5 s, and 7 s have passed by the end. The exact comparison below
    // shows that the walker stops on the spot without overshooting or trembling.
    g.run_for(6);
    EXPECT_EQ(g.obj("w").position(), (Vec3{0, 0, 10}));
    // On arrival the centre is 3 units directly overhead, so facing it means looking straight up:
    // -90 degrees about x, reported as 270.
    EXPECT_NEAR(g.obj("w").euler_angles().x, 270, 0.5f) << "tilted up at the higher centre";
}

TEST(RedVsWhite, SplashPiecesRemoveThemselvesSpawnOnThePlayerAndDrift) {
    Game g;
    g.load(R"({"templates": {"blot": {"name": "blot"}}, "objects": [
        {"name": "fx", "components": [{"class": "redvswhite_splash", "t": 0.5}]},
        {"name": "slant", "components": [{"class": "splsh"}]},
        {"name": "spawner", "position": [1, 2, 3], "components": [
          {"class": "BoxCollider", "trigger": true},
          {"class": "splash_detect", "splash": {"template": "blot"}}]},
        {"name": "player", "tag": "Player", "components": [{"class": "BoxCollider"}]},
        {"name": "other", "components": [{"class": "BoxCollider"}]},
        {"name": "blob", "components": [{"class": "color_splash", "x_speed": 2, "y_speed": 1,
                                         "rot_speed": 30}]}]})");
    auto* detect = g.obj("spawner").get_component<game::splash_detect>();
    // Calls the handler directly, so no real overlap is needed. The untagged object goes first, to
    // show that only "Player" spawns anything.
    detect->on_trigger_enter(*g.obj("other").get_component<Collider>());
    EXPECT_EQ(count_named(g, "blot"), 0);
    detect->on_trigger_enter(*g.obj("player").get_component<Collider>());
    ASSERT_EQ(count_named(g, "blot"), 2);
    std::vector<Vec3> at;
    for (SceneObject* o : g.rt.all_objects())
        if (o->name() == "blot") at.push_back(o->position());
    // The order in which the runtime lists objects is not relied on, so either order passes. From
    // the spawner at {1, 2, 3} the two offsets are {0, 0, 1} and {-1, 0, 1.2}.
    EXPECT_TRUE((at[0] == Vec3{1, 2, 4} && at[1] == Vec3{0, 2, 4.2f}) ||
                (at[1] == Vec3{1, 2, 4} && at[0] == Vec3{0, 2, 4.2f}));
    g.step(1);
    EXPECT_NEAR(g.obj("slant").euler_angles().x, 43.76f, 1e-3f);
    // Angles are reported from 0 to 360, so a turn of -31.85 reads as 328.15.
    EXPECT_NEAR(g.obj("slant").euler_angles().y, 360 - 31.85f, 1e-3f);
    // Past the 0.5 s given to "fx" but before "slant" goes, which happens somewhere in the half
    // second that follows.
    g.run_for(0.6);
    EXPECT_EQ(g.rt.find("fx"), nullptr);
    EXPECT_NE(g.rt.find("slant"), nullptr);
    g.run_for(0.5);
    EXPECT_EQ(g.rt.find("slant"), nullptr);
    SceneObject& blob = g.obj("blob");
    // 1.1 s plus the single frame at 30 degrees a second is 33.5 degrees; the tolerance is about
    // one frame's turn.
    EXPECT_NEAR(blob.euler_angles().x, 30 * 1.1f + 30.0f / 60, 0.6f);
    // At 2 units a second the same time gives about 2.2. The blob spins about x, so its x drift is
    // the same whether it moves along its own axes or the world's.
    EXPECT_GT(blob.position().x, 2);
}

TEST(RedVsWhite, TheTwoDBlobsAreThrownSidewaysAndSpin) {
    Game g;
    g.load(R"({"objects": [
        {"name": "r", "components": [{"class": "RigidBody2D", "gravity_scale": 0},
                                     {"class": "CircleCollider2D"}, {"class": "splash_colour"}]},
        {"name": "l", "components": [{"class": "RigidBody2D", "gravity_scale": 0},
                                     {"class": "CircleCollider2D"}, {"class": "splash_colour2"}]}]})");
    // Three frames are 0.05 s, so passing 5 degrees below takes an average spin of more than 100
    // degrees a second.
    g.step(3);
    EXPECT_NEAR(g.obj("r").get_component<RigidBody2D>()->velocity().x, 220, 1e-3f);
    EXPECT_NEAR(g.obj("l").get_component<RigidBody2D>()->velocity().x, -220, 1e-3f);
    EXPECT_GT(g.obj("l").euler_angles().z, 5);
}
