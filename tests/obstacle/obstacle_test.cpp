// SPDX-License-Identifier: MIT
// The obstacle runner's pieces: steering and the Z key, landings and the one jump, the enemies'
// square notice distance and knock-away, walls, the bonus block, shooters and their homing
// bullets, the end trigger, and the decals' orientation.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics3d/physics3d.hpp"
#include "games/obstacle/obstacle.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::count_named;
using testing_support::Game;
using testing_support::touching;

namespace {

// Checks the course's scripts piece by piece in tiny scenes written as JSON text. A fixture or a
// plain Game loads the scene; a test then steps frames with input, or hands a contact straight to
// a component's handler, so that no real collision has to be arranged. After a handler gives an
// impulse, the tests step once before they read the body's velocity. The text below is a bare
// member without outer braces, because both fixtures paste it in right after the opening brace of
// their scene.
constexpr const char* k_controllers = R"("controllers": {
    "runner": {"parameters": {"run": "bool", "run2": "bool", "is_in_air": "bool"},
               "layers": [{"name": "Base Layer", "default": "Run", "states": ["Run"]}]},
    "enemy": {"parameters": {"run": "bool", "death": "trigger"},
              "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}})";

/// A runner on no ground at all (no gravity), with the tagged pieces it can touch.
struct Runner : Game {
    // The ground, ramp and road have a tag but no collider, so they act only when a test passes
    // them to the collision handler. With gravity off, nothing but the runner's own scripts and
    // impulses changes its height. The two templates have to exist because a landing makes copies
    // of them.
    Runner() {
        load(std::string("{") + k_controllers + R"(,
            "templates": {"smoke": {"name": "smoke"},
                          "crack": {"name": "crack", "components": [{"class": "obs_firstcrack"}]}},
            "objects": [
              {"name": "runner", "tag": "Player", "position": [0, 1, 0], "components": [
                {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false},
                {"class": "AnimationController", "controller": "runner"},
                {"class": "obstacle_char", "speed": 5, "rot_speed": 90,
                 "first_crack": {"template": "crack"}, "land_smoke": {"template": "smoke"}}]},
              {"name": "ground", "tag": "ground"}, {"name": "ramp", "tag": "obs_jump"},
              {"name": "road", "tag": "road"}]})");
        c = obj("runner").get_component<game::obstacle_char>();
        a = obj("runner").get_component<AnimationController>();
        rb = obj("runner").get_component<RigidBody>();
    }
    // These three point into components the loaded scene owns, so they are good only while that
    // scene and the runner exist.
    game::obstacle_char* c;
    AnimationController* a;
    RigidBody* rb;
};

} // namespace

TEST(ObstacleRunner, RunsForwardTurnsWithTheAxisAndZSwapsTheRun) {
    Runner g;
    g.step(60);
    // Sixty frames of 1/60 s make one second, so speed 5 gives 5 units.
    EXPECT_NEAR(g.obj("runner").position().z, 5, 1e-3f) << "speed 5 along its own z";
    EXPECT_TRUE(g.a->get_bool("run"));
    // Moved away from 1 so that the check after the Z press shows the value being put back, not
    // merely left alone.
    g.c->s_multiplier = 2;
    g.rt.input().key_event(Key::right, true);
    g.step(60);
    EXPECT_GT(g.c->h, 0.99f);
    // A full second at h = 1 would turn 90 degrees; the axis needs some frames to rise to 1, so
    // the bound is a looser 60.
    EXPECT_GT(g.obj("runner").euler_angles().y, 60) << "turned right by rot_speed × h";
    EXPECT_GT(g.obj("runner").position().x, 1) << "and moved along its new heading";
    g.rt.input().key_event(Key::right, false);

    g.rt.input().key_event(Key::z, true);
    g.step(1);
    EXPECT_FALSE(g.a->get_bool("run"));
    EXPECT_TRUE(g.a->get_bool("run2"));
    EXPECT_EQ(g.c->s_multiplier, 1);
    // The second run lasts only while Z is held: one frame after the release the flags are swapped
    // back.
    g.rt.input().key_event(Key::z, false);
    g.step(1);
    EXPECT_TRUE(g.a->get_bool("run"));
    EXPECT_FALSE(g.a->get_bool("run2"));
}

TEST(ObstacleRunner, EveryLandingLeavesSmokeAndACrackButThereIsOneJump) {
    Runner g;
    // The road has a tag of its own, so this contact must leave nothing behind even though it is a
    // surface.
    g.c->on_collision_begin(touching(g.obj("road")));
    EXPECT_EQ(count_named(g, "smoke"), 0) << "only \"ground\" is a landing";

    g.c->on_collision_begin(touching(g.obj("ramp")));
    EXPECT_TRUE(g.c->i);
    EXPECT_EQ(g.c->speed, 3.5f);
    EXPECT_TRUE(g.a->get_bool("is_in_air"));
    EXPECT_FALSE(g.a->get_bool("run"));
    // A frame of 0.02 s is as long as one physics step, which lets the impulse reach the body.
    // With no gravity the whole 4 remains to be read.
    g.step(1, 0.02f);
    EXPECT_NEAR(g.rb->velocity().y, 4, 1e-3f) << "impulse (0, 4, 0) on a body of mass 1";

    // Two contacts in a row, with no jump between them, show that landings are not limited to one,
    // unlike the ramp.
    g.c->on_collision_begin(touching(g.obj("ground")));
    g.c->on_collision_begin(touching(g.obj("ground")));
    EXPECT_EQ(count_named(g, "smoke"), 2) << "every ground contact";
    EXPECT_EQ(count_named(g, "crack"), 2);
    EXPECT_EQ(g.c->speed, 6);
    EXPECT_FALSE(g.a->get_bool("is_in_air"));
    EXPECT_TRUE(g.rb->freeze_position_y && g.rb->freeze_rotation_y && g.rb->freeze_position_x);
    // No frame has run since the two landings, so this is still the point from which the smoke and
    // cracks were placed.
    Vec3 p = g.obj("runner").position();
    auto all = g.rt.all_objects();
    for (auto* o : all) {
        if (o->name() == "smoke") {
            EXPECT_EQ(o->position(), (p + Vec3{1, 1, 0}));
        }
        if (o->name() == "crack") {
            EXPECT_EQ(o->position(), (p + Vec3{0, 0.1f, 0}));
            EXPECT_NEAR(o->euler_angles().x, 90, 1e-3f) << "laid flat";
        }
    }
    // The body was given 4 units a second upwards and nothing pulls it down, so without the freeze
    // ten frames would lift it by about 0.67. Forward movement must go on all the same.
    g.step(10);
    EXPECT_NEAR(g.obj("runner").position().y, p.y, 1e-4f) << "frozen: only moved directly";
    EXPECT_GT(g.obj("runner").position().z, p.z);

    g.c->speed = 6;
    // The first ramp cut the speed to 3.5, so a speed still at 6 shows that this contact was
    // ignored.
    g.c->on_collision_begin(touching(g.obj("ramp")));
    EXPECT_EQ(g.c->speed, 6) << "a second ramp does nothing";
    EXPECT_FALSE(g.a->get_bool("is_in_air"));
}

TEST(ObstacleRunner, TheCarSteersAndTheCameraKeepsItsOffset) {
    Game g;
    g.load(R"({"objects": [
        {"name": "car", "tag": "Player", "components": [
            {"class": "obstacle_player", "speed": 3, "rot_speed": 45}]},
        {"name": "cam", "rotation": [20, 0, 0], "components": [
            {"class": "obstacle_cam", "car": {"object": "car"}}]}]})");
    g.rt.input().key_event(Key::left, true);
    g.step(60);
    auto* car = g.obj("car").get_component<game::obstacle_player>();
    EXPECT_LT(car->h, -0.99f);
    EXPECT_LT(g.obj("car").position().x, -0.3f);
    // The camera must be placed after the car has moved in the same frame; one frame of lag would
    // leave it 3 / 60 = 0.05 units behind. The offset is in world axes and does not turn with the
    // car.
    EXPECT_EQ(g.obj("cam").position(), (g.obj("car").position() + Vec3{0, 4, -6}));
    EXPECT_NEAR(g.obj("cam").euler_angles().x, 20, 1e-3f) << "rotation left alone";
}

namespace {

struct Enemies : Game {
    // The player starts 5 units away on z, beyond the notice distance of 4, so the enemy stays put
    // until a test moves the player. Player and bullet have no colliders and take part in contacts
    // only through direct handler calls.
    Enemies() {
        load(std::string("{") + k_controllers + R"(,
            "templates": {"pow": {"name": "pow"}},
            "objects": [
              {"name": "player", "tag": "Player"},
              {"name": "bullet", "tag": "bullet"},
              {"name": "enemy", "position": [0, 0, 5], "components": [
                {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false},
                {"class": "AnimationController", "controller": "enemy"},
                {"class": "obstacle_enemy", "player_ball": {"object": "player"}, "dist_ball": 4,
                 "d2": 1, "move": 2, "RotationSpeed": 100, "force": 3, "x_force": 1,
                 "p_text": {"template": "pow"}}]}]})");
        e = obj("enemy").get_component<game::obstacle_enemy>();
        a = obj("enemy").get_component<AnimationController>();
    }
    game::obstacle_enemy* e;
    AnimationController* a;
};

} // namespace

// The enemy walks when the runner is within 4 on both x and z, and stands once both are within 1.
// Each row places the runner, runs a single frame and looks at whether the enemy moved and where
// it faces.
TEST(ObstacleEnemy, NoticesInASquareIgnoringHeightAndStopsClose) {
    struct Case {
        const char* name;
        Vec3 player;
        bool moves;
    };
    // The enemy stands at (0, 0, 5). For the corner row dx and dz are both 3.5, inside the square,
    // while the straight distance is about 4.95.
    const Case cases[] = {
        {"far on z", {0, 0, 0.5f}, false},               // dz 4.5
        {"corner of the square", {3.5f, 0, 1.5f}, true}, // a circle of 4 would miss it
        {"far on x", {4.5f, 0, 5}, false},
        {"height ignored", {0, 50, 2}, true},
        {"within the stop distance", {0.5f, 0, 5.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, so that neither the enemy's place nor its "run" flag carries
        // over from the row before.
        Enemies g;
        g.obj("player").set_position(c.player);
        g.step(1);
        bool moved = g.obj("enemy").position() != Vec3{0, 0, 5};
        EXPECT_EQ(moved, c.moves);
        if (c.moves) {
            // One frame at move 2 covers 2 / 60 of a unit, with height left out of the distance
            // checks but not slowing the walk.
            EXPECT_NEAR(distance(g.obj("enemy").position(), Vec3{0, 0, 5}), 2.0f / 60, 1e-4f);
            EXPECT_TRUE(g.a->get_bool("run"));
        }
        // Facing does take height into account: with the runner 50 up and 3 away on z, a level
        // heading would score only about 0.06 here, so the enemy has to tilt upwards to pass 0.3.
        Vec3 to = (c.player - Vec3{0, 0, 5}).normalized();
        if (to != Vec3::zero()) {
            EXPECT_GT(dot(g.obj("enemy").forward(), to), 0.3f) << "always turns to the runner";
        }
    }
    Enemies g;
    // Here dz is 2, between the stop distance and the notice distance, which sets "run" for the
    // steps that follow.
    g.obj("player").set_position({0, 0, 3});
    g.step(1);
    ASSERT_TRUE(g.a->get_bool("run"));
    // Placed relative to the enemy, which has just walked a little, so that both differences are
    // exactly 0.5.
    g.obj("player").set_position(g.obj("enemy").position() + Vec3{0.5f, 0, 0.5f});
    g.step(1);
    EXPECT_FALSE(g.a->get_bool("run")) << "standing once inside d2 on both axes";
    g.obj("player").set_position({0, 0, 30});
    g.step(1);
    EXPECT_FALSE(g.a->get_bool("run")) << "outside the notice distance \"run\" is left alone";
}

TEST(ObstacleEnemy, KnockedByTheRunnerAndABulletShowsTheTextOnce) {
    Enemies g;
    RigidBody* rb = g.obj("enemy").get_component<RigidBody>();
    // Far outside the notice distance, so the enemy is not chasing anyone while its velocity is
    // measured.
    g.obj("player").set_position({0, 0, 100});
    g.e->on_collision_begin(touching(g.obj("player")));
    EXPECT_TRUE(g.a->get_bool("death"));
    EXPECT_TRUE(g.e->aaaa);
    g.step(1, 0.02f);
    EXPECT_EQ(rb->velocity(), (Vec3{1, 3, 6})) << "impulse (x_force, force, 2 × force)";
    EXPECT_EQ(count_named(g, "pow"), 1);
    for (auto* o : g.rt.all_objects()) {
        if (o->name() == "pow") {
            EXPECT_NEAR(o->position().y, 1, 0.2f) << "above the enemy";
        }
    }

    g.e->on_collision_begin(touching(g.obj("bullet")));
    // The object is only marked at this point; it can no longer be found after the next step.
    EXPECT_TRUE(g.obj("bullet").destroying()) << "the enemy destroys the bullet at once";
    g.step(1, 0.02f);
    // The body keeps its first velocity and gains the same (1, 3, 6) again, since neither gravity
    // nor a new start resets it.
    EXPECT_EQ(rb->velocity(), (Vec3{2, 6, 12})) << "a second impulse";
    EXPECT_EQ(count_named(g, "pow"), 1) << "but the text only once";
    EXPECT_EQ(g.rt.find("bullet"), nullptr);

    // The two short frames and this run make 0.54 s since the first contact; the next run brings
    // it to 1.14 s, past the one second delay.
    g.run_for(0.5);
    EXPECT_NE(g.rt.find("enemy"), nullptr) << "still there half a second later";
    g.run_for(0.6);
    EXPECT_EQ(g.rt.find("enemy"), nullptr) << "removed 1 s after the first contact";
}

// The same three handlers are called first with the rock and then with the player, so the only
// thing that changes between the rounds is who touches. Player and rock stand 10 units to either
// side of the wall, which keeps real contacts out of it.
TEST(ObstacleCourse, WallsBonusBlockAndEndTriggerAnswerOnlyToThePlayer) {
    Game g;
    g.load(R"({"objects": [
        {"name": "player", "tag": "Player", "position": [10, 0, 0], "components": [{"class": "SphereCollider"}]},
        {"name": "rock", "tag": "obstacle", "position": [-10, 0, 0], "components": [{"class": "SphereCollider"}]},
        {"name": "wall", "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false, "mass": 2},
            {"class": "obstacle_wall", "force": 4}]},
        {"name": "cube", "active": false},
        {"name": "msg", "active": false}, {"name": "panel", "active": false},
        {"name": "block", "components": [{"class": "obstaclez_scriptz", "cubez": {"object": "cube"}}]},
        {"name": "end", "components": [{"class": "obs_end", "p": {"object": "msg"},
                                        "l": {"object": "panel"}}]}]})");
    auto* wall = g.obj("wall").get_component<game::obstacle_wall>();
    auto* block = g.obj("block").get_component<game::obstaclez_scriptz>();
    auto* end = g.obj("end").get_component<game::obs_end>();
    // A trigger handler takes the other collider itself, not a contact record, so these two
    // objects need real colliders.
    auto& player = *g.obj("player").get_component<SphereCollider>();
    auto& rock = *g.obj("rock").get_component<SphereCollider>();

    wall->on_collision_begin(touching(g.obj("rock")));
    block->on_collision_begin(touching(g.obj("rock")));
    end->on_trigger_enter(rock);
    // The step comes before the checks so that an impulse wrongly given for the rock would have
    // reached the wall's body.
    g.step(1, 0.02f);
    EXPECT_EQ(g.obj("wall").get_component<RigidBody>()->velocity(), Vec3::zero());
    EXPECT_FALSE(g.obj("cube").active_self());
    EXPECT_FALSE(g.obj("msg").active_self());

    wall->on_collision_begin(touching(g.obj("player")));
    block->on_collision_begin(touching(g.obj("player")));
    end->on_trigger_enter(player);
    g.step(1, 0.02f);
    // Force 4 divided by mass 2 gives 2 on y and on z.
    EXPECT_EQ(g.obj("wall").get_component<RigidBody>()->velocity(), (Vec3{0, 2, 2}))
        << "impulse (0, force, force) on mass 2";
    EXPECT_TRUE(g.obj("cube").active_self());
    EXPECT_TRUE(g.obj("msg").active_self());
    EXPECT_TRUE(g.obj("panel").active_self());
}

// Follows one bullet from its release to its hit: inactive under the tower, switched on when the
// player comes near, detached to the root, homing, and replaced by a boom.
TEST(ObstacleCourse, ShooterReleasesOnceAndItsBulletHomesFreeOfIt) {
    Game g;
    g.load(R"({"templates": {"boom": {"name": "boom"}}, "objects": [
        {"name": "player", "tag": "Player", "position": [0, 0, -20]},
        {"name": "tower", "position": [3, 0, 0],
         "components": [{"class": "obs_shooter", "bullet": {"object": "tower/bullet"},
                         "player": {"object": "player"}}],
         "children": [{"name": "bullet", "active": false, "position": [0, 2, 0], "components": [
             {"class": "obs_bullet", "player_ball": {"object": "player"}, "move": 6,
              "boom": {"template": "boom"}}]}]}]})");
    auto* shooter = g.obj("tower").get_component<game::obs_shooter>();
    g.step(5);
    EXPECT_FALSE(shooter->aaaa) << "20 units away";
    g.obj("player").set_position({0, 0, -9.5f});
    g.step(1);
    EXPECT_TRUE(shooter->aaaa);
    // The release and the detaching fall in different frames: the bullet leaves its parent in the
    // first frame it runs itself.
    g.step(1);
    SceneObject* bullet = g.rt.find("bullet");
    ASSERT_NE(bullet, nullptr) << "detached to the root after its first frame";
    EXPECT_TRUE(bullet->active_self());
    Vec3 before = bullet->position();
    g.step(1);
    // Move 6 over one frame of 1/60 s is 0.1 unit.
    EXPECT_NEAR(distance(before, bullet->position()), 0.1f, 1e-4f) << "move × frame time";
    EXPECT_LT(distance(bullet->position(), g.obj("player").position()),
              distance(before, g.obj("player").position()));
    // A bullet still parented to the tower would be carried along to an x of about 50; a free one
    // stays near 3.
    g.obj("tower").set_position({50, 0, 0});
    g.step(1);
    EXPECT_LT(bullet->position().x, 10) << "free of the shooter";

    // One-sided: a runner already past a fresh shooter releases it as well.
    Game past;
    // The player is 40 units beyond the tower on z. A test on plain distance would refuse this, as
    // it refused 20 units on the near side.
    past.load(
        R"({"objects": [{"name": "player", "position": [0, 0, 40]}, {"name": "b", "active": false},
        {"name": "tower", "components": [{"class": "obs_shooter", "bullet": {"object": "b"},
                                          "player": {"object": "player"}}]}]})");
    past.step(1);
    EXPECT_TRUE(past.obj("b").active_self());

    auto* b = bullet->get_component<game::obs_bullet>();
    b->on_collision_begin(touching(g.obj("tower")));
    EXPECT_FALSE(bullet->destroying()) << "only the runner sets it off";
    // Copied before the hit, because the next step removes the bullet and the boom must appear
    // exactly here.
    Vec3 at = bullet->position();
    b->on_collision_begin(touching(g.obj("player")));
    EXPECT_TRUE(bullet->destroying());
    g.step(1);
    ASSERT_NE(g.rt.find("boom"), nullptr);
    EXPECT_EQ(g.rt.find("boom")->position(), at);
}

// The three props treat their loaded angles differently: obs_crack sets pitch and yaw and keeps
// the roll, obs_firstcrack sets only the pitch, and obs_sp sets all three.
TEST(ObstacleCourse, DecalsAndPropsTakeTheirFixedAngles) {
    Game g;
    g.load(R"({"objects": [
        {"name": "crack", "rotation": [10, 20, 30], "components": [{"class": "obs_crack"}]},
        {"name": "first", "rotation": [10, 20, 30], "components": [{"class": "obs_firstcrack"}]},
        {"name": "sign", "components": [{"class": "obs_sp"}]}]})");
    // No frame has run yet, so the decals must already be turned by the time loading ends.
    EXPECT_NEAR(g.obj("crack").euler_angles().x, 90, 1e-2f);
    EXPECT_NEAR(g.obj("first").euler_angles().x, 90, 1e-2f);
    // At a pitch of 90 the yaw and roll read back merge; compare the laid rotations instead.
    EXPECT_EQ(g.obj("crack").rotation(), Quat::euler(90, -90, 30));
    EXPECT_EQ(g.obj("first").rotation(), Quat::euler(90, 20, 30));
    // Turned away after loading, so the check passes only if the angles are put back during a
    // frame and not just once at the start.
    g.obj("sign").set_euler_angles({0, 45, 5});
    g.step(1);
    EXPECT_EQ(g.obj("sign").rotation(), Quat::euler(32.858f, 0, 0));
}
