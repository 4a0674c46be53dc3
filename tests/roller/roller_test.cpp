// SPDX-License-Identifier: MIT
// The roller ball: track zones, boost, launch with gravity off, waypoint flight, the jump,
// gravity back at the ninth waypoint and the final push; the camera's three views; the holder,
// fire, car body, final cube and sliding wall.
#include <gtest/gtest.h>

#include "engine/physics3d/physics3d.hpp"
#include "games/roller/roller.hpp"
#include "support/test_support.hpp"

using namespace engine;
using game::rollerball_cam;
using testing_support::Game;

namespace {

// The flags are static members of rollerball_cam, so they outlive a Game and would carry over into
// the next test. Both fixtures call this before loading. The values are the ones the reload test
// at the end expects from a fresh scene: move2 at 6 and the view flags off.
void reset_camera_flags() {
    rollerball_cam::move2 = 6;
    rollerball_cam::cccc = rollerball_cam::dddd = rollerball_cam::eeee = false;
}

/// A ball with gravity on, the launch line at z 16 and eleven "point" triggers far away, so
/// that only the calls of a test reach them.
struct Ball : Game {
    // The flags are reset before the scene loads, so no component sees an earlier test's view. The
    // body ignores gravity, so its velocity changes only through what the ball's script applies,
    // and gravity itself can be checked as a plain value.
    explicit Ball(Vec3 at = {0, 0, -20}) {
        reset_camera_flags();
        std::string points, refs;
        for (int i = 0; i < 11; ++i) {
            std::string n = "p" + std::to_string(i);
            points += R"({"name": ")" + n + R"(", "tag": "point", "position": [)" +
                      std::to_string(i * 3) + R"(, 100, 40], "components": [
                {"class": "SphereCollider", "trigger": true}]},)";
            // Here the comma goes before each entry but the first, because refs fills a whole JSON
            // array. The entries in points each end in a comma, since more objects follow them.
            refs += std::string(i ? "," : "") + R"({"object": ")" + n + "\"}";
        }
        load(R"({"objects": [)" + points + R"(
            {"name": "other", "tag": "ring", "position": [0, -100, 0],
             "components": [{"class": "SphereCollider", "trigger": true}]},
            {"name": "fire", "active": false}, {"name": "holder"}, {"name": "end_wall", "active": false},
            {"name": "force1_end", "position": [0, 0, 16]},
            {"name": "ball", "tag": "Player", "position": [)" +
             std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
             R"(], "components": [{"class": "SphereCollider"},
                {"class": "RigidBody", "use_gravity": false},
                {"class": "rollerball_move", "speed": 2, "push_force_z": 3, "push_force_y": 1,
                 "move": 10, "fire": {"object": "fire"}, "holder": {"object": "holder"},
                 "end_wall": {"object": "end_wall"}, "force1_end": {"object": "force1_end"},
                 "point": [)" +
             refs + "]}]}]}");
        m = obj("ball").get_component<game::rollerball_move>();
        rb = obj("ball").get_component<RigidBody>();
    }
    // Calls the handler directly, without moving the ball or running a physics step. The count
    // therefore changes at once, and its effects on later frames show only after a step.
    void enter(const std::string& name) {
        m->on_trigger_enter(*obj(name).get_component<Collider>());
    }
    // Starts from p0 on each call, so a second call enters the same triggers again. The ball
    // counts entries, not distinct waypoints.
    void reach_points(int n) {
        for (int i = 0; i < n; ++i) enter("p" + std::to_string(i));
    }
    game::rollerball_move* m;
    RigidBody* rb;
};

constexpr float k_step = 0.02f; // one frame is one physics step

} // namespace

// Each row gives a start z and the force expected there. The body gains force × k_step in one
// step, so "left slalom" with force (-1, 0, 2) ends at x velocity -0.02 and z velocity 0.04.
TEST(RollerBall, ZonesPushTheBallByItsZ) {
    struct Case {
        const char* name;
        float z;
        Vec3 force;
        bool fire;
    };
    const Case cases[] = {
        {"before the slalom", -8, {0, 0, 0}, false},       {"left slalom", -3, {-1, 0, 2}, false},
        {"on the strict bound", -0.93f, {0, 0, 0}, false}, {"right slalom", 2, {1.2f, 0, 2}, false},
        {"between slalom and boost", 5, {0, 0, 0}, false}, {"boost", 10, {1.6f, 0, 1}, true},
        {"past the launch line", 17, {0.2f, 0, 0}, true},
    };
    // A new Ball for each row starts at rest with its fire hidden, so neither speed nor the fire
    // carries over from the previous zone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball g({0, 0, c.z});
        g.rt.set_gravity({0, -9.81f, 0});
        // Two frames therefore show exactly one push: the first adds the force, the second applies
        // it, and the force added in the second is still pending when the velocity is read.
        g.step(2, k_step); // a force added in a frame acts in the next frame's step
        Vec3 v = g.rb->velocity();
        EXPECT_NEAR(v.x, c.force.x * k_step, 1e-4f);
        EXPECT_NEAR(v.z, c.force.z * k_step, 1e-4f);
        EXPECT_EQ(g.obj("fire").active_self(), c.fire);
    }
    // One frame is enough here because the field is written at once, unlike the force. It goes
    // from the scene's 3 to 12, and the cinematic view must not start yet.
    Ball boost({0, 0, 10});
    boost.step(1, k_step);
    EXPECT_EQ(boost.m->push_force_z, 12);
    EXPECT_FALSE(rollerball_cam::cccc);
}

TEST(RollerBall, TorqueRollsForwardAndSteersRightTowardsPlusX) {
    Ball g;
    g.rt.input().key_event(Key::right, true);
    g.step(20, k_step);
    Vec3 w = g.rb->angular_velocity();
    EXPECT_GT(w.x, 0) << "torque about world x rolls the ball forward";
    EXPECT_GT(w.y, 0) << "push_force_y about world y";
    EXPECT_LT(w.z, 0) << "right input: torque (.., .., -h × speed), rolling towards +x";
    // On a floor, that spin drives the ball forward and to the right.
    Game floor;
    reset_camera_flags();
    // The floor is one unit thick and centred at y -0.5, so its top is at 0 and a ball centred at
    // 0.5 rests on it. The object "n" at z 99 fills every reference, which keeps the launch line
    // far out of reach.
    floor.load(R"({"objects": [
        {"name": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
         "components": [{"class": "BoxCollider"}]},
        {"name": "n", "position": [0, 0, 99]},
        {"name": "ball", "position": [0, 0.5, -15], "components": [{"class": "SphereCollider"},
            {"class": "RigidBody"},
            {"class": "rollerball_move", "speed": 1, "push_force_z": 1, "force1_end": {"object": "n"},
             "fire": {"object": "n"}, "holder": {"object": "n"}, "end_wall": {"object": "n"}}]}]})");
    floor.rt.input().key_event(Key::right, true);
    floor.run_for(1.5);
    EXPECT_GT(floor.obj("ball").position().z, -14.5f);
    EXPECT_GT(floor.obj("ball").position().x, 0.2f);
}

// The ball starts half a unit past the line at z 16, so the launch block runs in the first frame.
TEST(RollerBall, LaunchRepeatsUntilTheFirstWaypointThenFliesThem) {
    Ball g({0, 0, 16.5f});
    g.step(1, k_step);
    EXPECT_EQ(g.m->push_force_z, 1000);
    EXPECT_EQ(g.m->push_force_y, 0);
    EXPECT_EQ(g.rt.gravity(), Vec3::zero());
    EXPECT_TRUE(rollerball_cam::cccc);
    EXPECT_FALSE(g.obj("holder").active_self()) << "hidden from 12 before the launch line";
    // Overwriting both values by hand shows whether the next frame sets them again; before the
    // first waypoint it must.
    g.m->push_force_z = 3;
    g.rt.set_gravity({0, -9.81f, 0});
    g.step(1, k_step);
    EXPECT_EQ(g.m->push_force_z, 1000) << "every frame until the first waypoint";
    EXPECT_EQ(g.rt.gravity(), Vec3::zero());

    g.enter("other");
    EXPECT_FALSE(g.m->zzzz) << "only \"point\" counts";
    EXPECT_EQ(g.m->x, 0);
    g.enter("p0");
    EXPECT_TRUE(g.m->zzzz);
    EXPECT_EQ(g.m->x, 1);
    EXPECT_TRUE(g.obj("p0").active_self()) << "the ball leaves the waypoint active";
    // The same overwrite as before, but now the 3 must survive, since the first waypoint ended the
    // launch block.
    g.m->push_force_z = 3;
    g.rt.set_gravity({0, -9.81f, 0});
    Vec3 before = g.obj("ball").position();
    g.step(1, k_step);
    EXPECT_EQ(g.m->push_force_z, 3) << "the launch block stops with the flight";
    Vec3 to_p1 = g.obj("p1").position() - before;
    Vec3 moved = g.obj("ball").position() - before;
    // At move 10 a frame covers 10 × 0.02 = 0.2 units. Only the part of the motion along the line
    // to p1 is measured, as the launch force may add a little drift.
    EXPECT_NEAR(dot(moved, to_p1.normalized()), 10 * k_step, 0.01f)
        << "towards point[1] (not point[0]) at move × frame time";
}

// The count alone drives this test: the ball stays at z -20 and never passes the launch line. The
// fourth entry halves move, the ninth ends the flight and starts the final push, and the eleventh
// ends the push.
TEST(RollerBall, WaypointCountSetsSpeedGravityEndWallAndFinalPush) {
    Ball g;
    g.reach_points(3);
    EXPECT_EQ(g.m->move, 10);
    // This enters p0 a second time, which raises the count from 3 to 4.
    g.reach_points(1);
    EXPECT_EQ(g.m->x, 4);
    EXPECT_EQ(g.m->move, 5) << "the fourth waypoint slows the flight";
    // No launch has cleared gravity here, so it is zeroed by hand. The value seen after p8 can
    // then come only from the ninth entry.
    g.rt.set_gravity({0, 0, 0});
    g.enter("p4");
    g.enter("p5");
    g.enter("p6");
    g.enter("p7");
    EXPECT_EQ(g.rt.gravity(), Vec3::zero());
    EXPECT_FALSE(g.obj("end_wall").active_self());
    g.enter("p8");
    EXPECT_EQ(g.m->x, 9);
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -9.8f, 0}));
    EXPECT_TRUE(g.obj("end_wall").active_self());

    Vec3 before = g.obj("ball").position();
    // The first frame adds the push and the second applies it. A flight at move 5 would cover 0.2
    // units in that time, far above the 0.01 allowed.
    g.step(2, k_step);
    EXPECT_LT(distance(g.obj("ball").position(), before), 0.01f) << "no flight from the ninth on";
    EXPECT_NEAR(g.rb->velocity().x, 1.4f * k_step, 1e-4f) << "final push (xx, 0, 2)";
    EXPECT_TRUE(rollerball_cam::dddd);
    EXPECT_FALSE(rollerball_cam::cccc);
    EXPECT_FALSE(g.obj("holder").active_self());

    g.enter("p9");
    Vec3 v = g.rb->velocity();
    g.step(1, k_step);
    EXPECT_NEAR(g.rb->velocity().z - v.z, 2 * k_step, 1e-4f) << "a tenth still pushes";
    // The force added while the count was 10 is still pending, so one more frame must use it up
    // before the velocity is sampled.
    g.enter("p10");
    g.step(1, k_step); // the push of the last frame with x = 10
    // Cleared by hand because the push block sets it; if it stays false after the next frame, that
    // block no longer runs.
    rollerball_cam::dddd = false;
    v = g.rb->velocity();
    g.step(1, k_step);
    EXPECT_NEAR(g.rb->velocity().z, v.z, 1e-5f) << "after an eleventh nothing is pushed";
    EXPECT_FALSE(rollerball_cam::dddd);
}

TEST(RollerBall, JumpHappensOncePerLoad) {
    Ball g({0, 0, 28});
    // Set beforehand so that the jump can be seen to clear it.
    rollerball_cam::eeee = true;
    g.step(2, k_step);
    EXPECT_TRUE(g.m->qqqq);
    EXPECT_EQ(g.m->xx, 1.2f);
    EXPECT_FALSE(rollerball_cam::eeee);
    EXPECT_EQ(rollerball_cam::move2, 5);
    // The launch force (0.2, 0, 0) runs too: the impulse shows on y and z.
    EXPECT_NEAR(g.rb->velocity().y, 1.8f, 1e-4f);
    EXPECT_NEAR(g.rb->velocity().z, 2, 1e-4f);
    // If the jump ran in each frame, the y velocity would grow by 1.8 every time; after thirty
    // more frames it must still be 1.8.
    g.step(30, k_step);
    EXPECT_NEAR(g.rb->velocity().y, 1.8f, 1e-3f) << "however long it stays beyond z 27.45";
}

namespace {

// A scene without rollerball_move, so only the test and the camera itself change the static flags.
// The same object serves as both player and ball.
struct Camera : Game {
    Camera() {
        reset_camera_flags();
        load(R"({"objects": [
            {"name": "ball", "position": [0, 1, 10]},
            {"name": "p1", "position": [10, 5, 10]}, {"name": "p2", "position": [0, 0, 30]},
            {"name": "cam", "position": [0, 0, -20], "components": [{"class": "rollerball_cam",
                "player": {"object": "ball"}, "ball": {"object": "ball"},
                "point1": {"object": "p1"}, "point2": {"object": "p2"}, "z_offset": 5,
                "y_offset": 2, "move": 3, "RotationSpeed": 60, "RotationSpeed2": 60}]}]})");
    }
    Vec3 cam() { return obj("cam").position(); }
};

} // namespace

TEST(RollerCamera, FollowCinematicAndCatchUpViews) {
    Camera g;
    g.step(1);
    // The ball at (0, 1, 10) with y_offset 2 and z_offset 5 gives (0, 1 + 2, 10 - 5). The position
    // is exact after one frame, while the turn gets thirty more before it is checked.
    EXPECT_EQ(g.cam(), (Vec3{0, 3, 5})) << "follow: exactly at player + (0, y, -z)";
    g.step(30);
    Vec3 ahead = (Vec3{0, 1, 11.4f} - g.cam()).normalized();
    EXPECT_GT(dot(g.obj("cam").forward(), ahead), 0.999f) << "looking 1.4 ahead of the ball";

    rollerball_cam::cccc = true;
    Vec3 before = g.cam();
    g.step(1);
    EXPECT_NEAR(distance(g.cam(), before), 3.0f / 60, 1e-4f) << "cinematic: towards point1";
    // From (0, 3, 5) to point1 is about 11.4 units, which takes about 228 frames at 3 units a
    // second. The remaining frames show that the camera stops exactly on the point and looks at
    // point2.
    g.step(300);
    EXPECT_EQ(g.cam(), (Vec3{10, 5, 10}));
    EXPECT_GT(dot(g.obj("cam").forward(), (Vec3{0, 0, 30} - g.cam()).normalized()), 0.999f);

    rollerball_cam::cccc = false;
    rollerball_cam::dddd = true;
    before = g.cam();
    g.step(1);
    EXPECT_NEAR(distance(g.cam(), before), 6.0f / 60, 1e-4f) << "catch-up at move2";
    // The player outruns the camera: the catch-up view stays on.
    for (int i = 0; i < 60; ++i) {
        // At 0.2 a frame the ball does 12 units a second, twice the camera's 6, so the camera
        // cannot arrive and clear the flag.
        g.obj("ball").translate({0, 0, 0.2f});
        g.step(1);
    }
    EXPECT_TRUE(rollerball_cam::dddd);
    g.step(600);
    EXPECT_FALSE(rollerball_cam::dddd) << "cleared once the camera stands behind the player";
    EXPECT_EQ(g.cam(), (g.obj("ball").position() + Vec3{0, 2, -5}));

    rollerball_cam::eeee = true;
    rollerball_cam::dddd = true;
    before = g.cam();
    // The ball is moved so that either view would have to move the camera; an unchanged position
    // then proves that both are held off.
    g.obj("ball").translate({0, 0, 5});
    g.step(5);
    EXPECT_EQ(g.cam(), before) << "eeee holds off the follow and catch-up views";
}

TEST(RollerRiders, HolderFireAndCarBody) {
    Game g;
    g.load(R"({"objects": [
        {"name": "ball", "position": [2, 3, 4]},
        {"name": "holder", "position": [-1, 0, 0], "components": [
            {"class": "rollerball_holder", "ball": {"object": "ball"}}]},
        {"name": "fire", "components": [{"class": "roller_fire", "ball": {"object": "ball"}}]},
        {"name": "a", "tag": "point", "position": [10, 3, 4], "components": [{"class": "SphereCollider", "trigger": true}]},
        {"name": "b", "tag": "point", "position": [2, 3, 40], "components": [{"class": "SphereCollider", "trigger": true}]},
        {"name": "c", "tag": "ring", "components": [{"class": "SphereCollider", "trigger": true}]},
        {"name": "car", "components": [{"class": "rollerball_car", "ball": {"object": "ball"},
            "RotationSpeed": 600, "points": [{"object": "a"}, {"object": "b"}, {"object": "b"},
                                             {"object": "b"}, {"object": "b"}]}]}]})");
    g.step(10);
    EXPECT_EQ(g.obj("holder").position(), (Vec3{-1, 3.1f, 4})) << "keeps its own x";
    EXPECT_EQ(g.obj("fire").position(), (Vec3{2, 3, 4}));
    EXPECT_EQ(g.obj("car").position(), (Vec3{2, 3, 4}));
    EXPECT_GT(dot(g.obj("car").forward(), Vec3::right()), 0.999f) << "turned towards points[0]";

    auto* car = g.obj("car").get_component<game::rollerball_car>();
    car->on_trigger_enter(*g.obj("c").get_component<Collider>());
    EXPECT_TRUE(g.obj("c").active_self()) << "not a point: left alone";
    car->on_trigger_enter(*g.obj("a").get_component<Collider>());
    EXPECT_FALSE(g.obj("a").active_self()) << "a point it meets is deactivated";
    g.step(10);
    EXPECT_GT(dot(g.obj("car").forward(), Vec3::forward()), 0.999f) << "now towards points[1]";
    // The count is 1 after "a", so six more entries would make 7 if it had no limit. "b" is
    // switched on again each time because the handler has just switched it off.
    for (int i = 0; i < 6; ++i) {
        g.obj("b").set_active(true);
        car->on_trigger_enter(*g.obj("b").get_component<Collider>());
        EXPECT_FALSE(g.obj("b").active_self()) << "deactivated even once the count stopped";
    }
    // Kept in a named variable because the loop below refers into it; looping over a member of a
    // temporary would leave that reference dangling.
    const Json dump = g.rt.dump();
    for (auto& o : dump["objects"])
        if (o["name"] == "car") {
            EXPECT_EQ(o["components"][0]["fields"]["x"], 5) << "stops at 5";
        }
    // The points array has indices 0 to 4, so a count of 5 must not be used to look one up. The
    // step would log an error if it were.
    g.step(1);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0) << "no turn towards an index above 4";
}

TEST(RollerGoal, FinalCubeStopsThePlayerAndTheWallSlides) {
    Game g;
    g.load(R"({"objects": [
        {"name": "splash", "active": false}, {"name": "awesome", "active": false},
        {"name": "rock", "tag": "rock", "components": [{"class": "SphereCollider"}, {"class": "RigidBody"}]},
        {"name": "ball", "tag": "Player", "position": [5, 0, 0],
         "components": [{"class": "SphereCollider"}, {"class": "RigidBody"}]},
        {"name": "cube", "components": [{"class": "roller_final_cube", "splash": {"object": "splash"},
                                        "awesome": {"object": "awesome"}}]},
        {"name": "wall", "position": [0, 0, 10], "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false}, {"class": "roller_wall", "speed": 120}]}]})");
    auto* cube = g.obj("cube").get_component<game::roller_final_cube>();
    // Builds the contact by hand. The rock and the ball have the same kinds of components, so the
    // tag is what sets them apart.
    auto hit = [&](const std::string& name) {
        Collision c;
        c.object = &g.obj(name);
        c.body = g.obj(name).get_component<RigidBody>();
        cube->on_collision_begin(c);
    };
    hit("rock");
    EXPECT_FALSE(g.obj("splash").active_self());
    EXPECT_FALSE(g.obj("rock").get_component<RigidBody>()->kinematic);
    hit("ball");
    EXPECT_TRUE(g.obj("splash").active_self());
    EXPECT_TRUE(g.obj("awesome").active_self());
    EXPECT_TRUE(g.obj("ball").get_component<RigidBody>()->kinematic);
    Vec3 at = g.obj("ball").position();
    g.step(30);
    EXPECT_EQ(g.obj("ball").position(), at) << "stopped where it is";

    auto* rb = g.obj("wall").get_component<RigidBody>();
    // The wall's script must write only x, so this z velocity has to survive the forty frames.
    rb->set_velocity({0, 0, 3});
    g.rt.input().key_event(Key::left, true);
    for (int i = 0; i < 40; ++i) g.step(1, k_step);
    // This gives -2.4. The velocity is set, not added to, or forty frames would have built up a
    // far larger value.
    EXPECT_NEAR(rb->velocity().x, -1 * 120 * k_step, 1e-3f) << "h × speed × frame time";
    EXPECT_NEAR(rb->velocity().z, 3, 1e-3f);
    EXPECT_EQ(g.obj("wall").get_component<game::roller_wall>()->h, -1);
}

TEST(RollerCamera, AReloadStartsTheCameraInItsFollowView) {
    reset_camera_flags();
    Game g(testing_support::source_dir() + "/scenes");
    ASSERT_TRUE(g.rt.load_scene_now("12"));
    g.step(2);
    // All three differ from their starting values, so the checks below pass only if loading the
    // scene restores them. Statics are not reset by replacing the scene's objects.
    rollerball_cam::move2 = 5;
    rollerball_cam::cccc = true;
    rollerball_cam::dddd = true;
    g.rt.load_scene("12");
    g.step(1);
    ASSERT_EQ(g.rt.active_scene_name(), "12");
    EXPECT_EQ(rollerball_cam::move2, 6) << "a new run's catch-up speed";
    EXPECT_FALSE(rollerball_cam::cccc);
    EXPECT_FALSE(rollerball_cam::dddd);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}
