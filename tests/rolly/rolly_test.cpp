// SPDX-License-Identifier: MIT
// The rolly car carriers: driving and steering, the catch that lands the small car on the roof,
// skid marks and crash effects, the throw at the barrier and the spin of the thrown car, the
// cameras, the push car and the bare steering component.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics3d/physics3d.hpp"
#include "games/rolly/rolly.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using testing_support::count_named;
using testing_support::Game;
using testing_support::touching;

namespace {

/// A vehicle of class `cls` (the bumper car or the chariot) with the small car ahead of it,
/// gravity off, and tagged things to touch.
struct Carrier : Game {
    // Builds one scene for either vehicle by splicing cls into the JSON, so the same test body can
    // run on both classes. With gravity off, any speed a body gains comes from the code under
    // test.
    explicit Carrier(const std::string& cls) {
        // Only the bumper car is given the two traffic groups. The objects cross and startz exist
        // in both scenes, so a test can also check that the chariot leaves them hidden.
        std::string extra =
            cls == "b_d_car"
                ? R"(, "cross_cars": {"object": "cross"}, "startz_cars": {"object": "startz"})"
                : "";
        // The car starts 110 behind the small car and covers 6 a second, so the two don't meet by
        // driving and contacts come from hit(). The collider centres are shifted apart: with the
        // small car 0.2 above the vehicle they lie about 1.2 apart, not 0.2.
        load(
            R"({"physics": {"gravity": [0, 0, 0]}, "templates": {"q_fx": {}, "t_fx": {}, "skid": {}},
            "objects": [
            {"name": "cross", "active": false}, {"name": "startz", "active": false},
            {"name": "s", "active": false}, {"name": "smoke", "active": false},
            {"name": "won", "active": false},
            {"name": "other", "tag": "other_cars"}, {"name": "paint", "tag": "splash_cube"},
            {"name": "barrier", "tag": "rolly_leave"}, {"name": "ground", "tag": "ground"},
            {"name": "player_tag", "tag": "Player"},
            {"name": "rolly", "tag": "rolly_car", "position": [0, 0, 10], "components": [
                {"class": "BoxCollider", "center": [0, 0.5, 0]}, {"class": "RigidBody"},
                {"class": "rolly_car", "s": {"object": "won"}}]},
            {"name": "car", "position": [0, 1, -100], "rotation": [0, 30, 0], "components": [
                {"class": "BoxCollider", "center": [0, -0.5, 0]}, {"class": "RigidBody"},
                {"class": ")" +
            cls + R"(", "speed": 6, "rot_speed": 90,
                 "q": {"template": "q_fx"}, "t": {"template": "t_fx"}, "s": {"object": "s"},
                 "smoke": {"object": "smoke"}, "screech": {"template": "skid"},
                 "rolly": {"object": "rolly"})" +
            extra + R"(}]}]})");
        // Fetched through the shared base class, which is what lets one fixture serve both
        // vehicles.
        v = obj("car").get_component<game::rolly_carrier>();
        rb = obj("car").get_component<RigidBody>();
    }
    // Hands the contact straight to the vehicle's handler, so nothing has to overlap and the
    // effect can be checked before a frame has run.
    void hit(const std::string& name) { v->on_collision_begin(touching(obj(name))); }
    game::rolly_carrier* v;
    RigidBody* rb;
};

const char* const k_carriers[] = {"b_d_car", "chariot_player"};

} // namespace

TEST(RollyCarrier, DrivesSteersAndHonks) {
    for (const char* cls : k_carriers) {
        SCOPED_TRACE(cls);
        Carrier g(cls);
        Vec3 start = g.obj("car").position();
        g.step(60);
        // One second at speed 6 along a heading of 30 degrees is 3 in x and about 5.2 in z.
        EXPECT_LT(distance(g.obj("car").position(), start + Quat::euler(0, 30, 0) * Vec3{0, 0, 6}),
                  1e-3f)
            << "along its own z";
        // The key is never released, so the steering value climbs to its end and stays there for
        // the rest of this round.
        g.rt.input().key_event(Key::right, true);
        g.step(60);
        EXPECT_GT(g.v->h, 0.99f);
        // A full second at 90 degrees a second would end at 120. The bound of 90 leaves room for
        // the time h takes to build up.
        EXPECT_GT(g.obj("car").euler_angles().y, 30 + 60) << "turned by rot_speed × h";
        EXPECT_FALSE(g.obj("s").active_self());
        g.rt.input().key_event(Key::q, true);
        g.step(1);
        EXPECT_TRUE(g.obj("s").active_self()) << "Q shows s";
        EXPECT_EQ(count_named(g, "skid"), 0) << "no skid marks before the catch";
    }
    // Only the bumper car shows its traffic groups, past z -94 and past z 2.
    Carrier b("b_d_car");
    // After one frame the car is still near z -99.9, short of both marks.
    b.step(1);
    EXPECT_FALSE(b.obj("startz").active_self());
    // Past -94 but not past 2, so the first group must show and the second must stay hidden.
    b.obj("car").set_position({0, 1, -93});
    b.step(1);
    EXPECT_TRUE(b.obj("startz").active_self());
    EXPECT_FALSE(b.obj("cross").active_self());
    b.obj("car").set_position({0, 1, 2.5f});
    b.step(1);
    EXPECT_TRUE(b.obj("cross").active_self());
    Carrier c("chariot_player");
    // Beyond both marks at once, where the bumper car would have shown both groups.
    c.obj("car").set_position({0, 1, 5});
    c.step(1);
    EXPECT_FALSE(c.obj("cross").active_self());
    EXPECT_FALSE(c.obj("startz").active_self());
}

TEST(RollyCarrier, CatchLandsTheSmallCarOnTheRoofOnce) {
    for (const char* cls : k_carriers) {
        SCOPED_TRACE(cls);
        Carrier g(cls);
        // The roll of 4 is there to be kept: the catch replaces pitch and heading, turning (0, 30,
        // 4) into (-5, 0, 4), and leaves the roll alone.
        g.obj("car").set_euler_angles({0, 30, 4});
        g.hit("rolly");
        // Found by its path under the car, so the catch has made it a child of the vehicle.
        SceneObject& rolly = g.obj("car/rolly");
        // Placed 0.2 above the vehicle, then carried round as the vehicle turns back to +z.
        EXPECT_NEAR(distance(rolly.position(), g.obj("car").position()), 0.2f, 1e-4f);
        // Leaning by 5 degrees costs hardly any height: 0.2 × cos 5° is about 0.199, so 0.19 still
        // tells the roof from the side.
        EXPECT_GT(rolly.position().y, g.obj("car").position().y + 0.19f);
        EXPECT_TRUE(rolly.get_component<RigidBody>()->kinematic);
        EXPECT_EQ(game::rolly_car::speed, 0);
        EXPECT_TRUE(g.obj("smoke").active_self());
        EXPECT_EQ(g.obj("car").rotation(), Quat::euler(-5, 0, 4)) << "heading back to +z, leaned";
        EXPECT_TRUE(g.rb->freeze_rotation_x && g.rb->freeze_rotation_y && g.rb->freeze_rotation_z);

        // Carrying: no steering, a forward push of 5 × speed, two skid marks every frame.
        g.rt.input().key_event(Key::left, true);
        g.step(1, 0.02f);
        g.step(3, 0.02f);
        EXPECT_EQ(g.obj("car").rotation(), Quat::euler(-5, 0, 4));
        // Four frames have run but only three steps' worth of push is in the velocity: 30 × 0.02 ×
        // 3 = 1.8. The skid marks do count all four frames, two each, which makes 8.
        EXPECT_NEAR(g.rb->velocity().z, 30 * 0.02f * 3, 1e-3f) << "force (0, 0, 30) on mass 1";
        EXPECT_EQ(count_named(g, "skid"), 8);
        for (auto* o : g.rt.all_objects()) {
            if (o->name() == "skid") {
                EXPECT_EQ(o->rotation(), Quat::identity()) << "unrotated";
            }
        }

        // A second small car touched changes nothing.
        g.obj("smoke").set_active(false);
        // The ground object borrows the small car's tag to act as the second one. The smoke was
        // hidden just before, so a repeated catch would show it again.
        g.obj("ground").set_tag("rolly_car");
        g.hit("ground");
        EXPECT_FALSE(g.obj("smoke").active_self());
        EXPECT_EQ(g.obj("ground").parent(), nullptr);
    }
}

// The counts separate the two tags: a contact with other leaves one q_fx and one t_fx, a contact
// with paint only a t_fx. Three of the first and one of the second make 3 and 4, and the catch in
// between adds none.
TEST(RollyCarrier, CrashEffectsAtEveryContactAlsoWhileCarrying) {
    Carrier g("b_d_car");
    g.hit("other");
    g.hit("paint");
    EXPECT_EQ(count_named(g, "q_fx"), 1);
    EXPECT_EQ(count_named(g, "t_fx"), 2);
    g.hit("rolly");
    g.hit("other");
    g.hit("other");
    EXPECT_EQ(count_named(g, "q_fx"), 3);
    EXPECT_EQ(count_named(g, "t_fx"), 4);
    for (auto* o : g.rt.all_objects()) {
        if (o->name() == "t_fx") {
            // No frame runs between the contacts, so the car has not moved and one expected place
            // fits all the t_fx copies.
            EXPECT_EQ(o->position(), (g.obj("car").position() + Vec3{0, 1, 0}));
        }
    }
}

TEST(RollyCarrier, BarrierThrowsTheSmallCarAndTheCameraFollowsIt) {
    struct Case {
        const char* cls;
        bool* camera_flag;
        // Pointers to class-wide values, since the camera flag and the spin belong to the class
        // and outlive the scene of a single case.
        float* own_spin;
    };
    const Case cases[] = {
        {"b_d_car", &game::b_d_cam::b, &game::b_d_car::rolly_rot},
        {"chariot_player", &game::chariot_cam::b, &game::chariot_player::rolly_rot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Carrier g(c.cls);
        *c.camera_flag = false;
        EXPECT_EQ(*c.own_spin, -200) << "set at creation";
        g.hit("rolly");
        // A few frames of carrying give the small car forward speed, which the throw must add to
        // and not replace.
        g.step(5);
        g.hit("barrier");
        SceneObject& rolly = g.obj("rolly");
        EXPECT_EQ(rolly.parent(), nullptr) << "detached";
        auto* rrb = rolly.get_component<RigidBody>();
        // The two bodies swap roles: the small car must stop being kinematic for the impulse to
        // move it, while the vehicle becomes kinematic and stands still.
        EXPECT_FALSE(rrb->kinematic);
        EXPECT_TRUE(g.rb->kinematic);
        EXPECT_EQ(g.v->speed, 0);
        // This scene has no camera object, so only the barrier contact can have raised the flag
        // after it was cleared above.
        EXPECT_TRUE(*c.camera_flag);
        g.step(1, 0.02f);
        // The impulse on a mass of 1 adds to the speed it was carried at.
        EXPECT_GT(rrb->velocity().y, 9.9f);
        EXPECT_GT(rrb->velocity().z, 19.9f);
        EXPECT_TRUE(game::rolly_car::q);
        Quat before = rolly.rotation();
        g.step(1, 0.02f);
        // 200 degrees a second for 0.02 s is 4 degrees. The angle between two rotations has no
        // sign, so the -200 shows up as a positive turn.
        EXPECT_NEAR(angle_between(before, rolly.rotation()), 200 * 0.02f, 0.05f) << "spinning";
        int skids = count_named(g, "skid");
        g.step(1, 0.02f);
        EXPECT_EQ(count_named(g, "skid"), skids + 2) << "skid marks go on after the stop";

        // A second barrier contact does nothing.
        rrb->set_kinematic(true);
        // The small car was made kinematic by hand because a throw would switch that off again,
        // which would give away a second one.
        g.hit("barrier");
        EXPECT_TRUE(rrb->kinematic);

        // Landing on the ground stops the bumper car's spin only: both read their own value,
        // but the small car always writes the bumper car's.
        game::chariot_player::rolly_rot = -200;
        rolly.get_component<game::rolly_car>()->on_collision_begin(touching(g.obj("ground")));
        EXPECT_EQ(game::b_d_car::rolly_rot, 0);
        EXPECT_EQ(game::chariot_player::rolly_rot, -200);
    }
}

TEST(RollyCarrier, BarrierBeforeTheCatchStillThrowsTheSmallCar) {
    Carrier g("chariot_player");
    g.hit("barrier");
    g.step(1, 0.02f);
    // Never carried, the small car brings no speed of its own into the throw, so the velocity is
    // exactly the impulse on a mass of 1.
    EXPECT_EQ(g.obj("rolly").get_component<RigidBody>()->velocity(), (Vec3{0, 10, 20}));
    EXPECT_TRUE(g.rb->kinematic);
    EXPECT_EQ(count_named(g, "skid"), 0) << "nothing was caught";
}

TEST(RollyCar, DrivesAtTwoUntilCarriedAndShowsItsPanelOnThePlayer) {
    // Both class-wide values are spoiled first, so the checks below pass only if creating the
    // component resets them.
    game::rolly_car::speed = 0;
    game::rolly_car::q = true;
    Carrier g("b_d_car");
    EXPECT_EQ(game::rolly_car::speed, 2) << "reset at creation";
    EXPECT_FALSE(game::rolly_car::q);
    g.step(30);
    // Half a second at speed 2 takes it from z 10 to z 11.
    EXPECT_NEAR(g.obj("rolly").position().z, 11, 1e-3f);
    auto* r = g.obj("rolly").get_component<game::rolly_car>();
    r->on_collision_begin(touching(g.obj("ground")));
    EXPECT_EQ(game::b_d_car::rolly_rot, -200) << "not thrown yet: the ground does nothing";
    r->on_collision_begin(touching(g.obj("other")));
    EXPECT_FALSE(g.obj("won").active_self());
    r->on_collision_begin(touching(g.obj("player_tag")));
    EXPECT_TRUE(g.obj("won").active_self());
}

TEST(RollyCameras, FollowTheVehicleThenTheThrownCar) {
    game::b_d_cam::b = game::chariot_cam::b = true;
    Game g;
    g.load(R"({"objects": [
        {"name": "car", "position": [1, 1, 20]}, {"name": "rolly", "position": [-3, 5, 50]},
        {"name": "bd", "position": [0, 7, 0], "components": [
            {"class": "b_d_cam", "car": {"object": "car"}, "rolly": {"object": "rolly"}}]},
        {"name": "ch", "position": [0, 4, 0], "components": [
            {"class": "chariot_cam", "car": {"object": "car"}, "rolly": {"object": "rolly"}}]}]})");
    EXPECT_FALSE(game::b_d_cam::b) << "cleared at creation";
    EXPECT_FALSE(game::chariot_cam::b);
    g.step(1);
    // The first camera keeps 8 behind its target (20 - 8 = 12) and the second 2 behind (20 - 2 =
    // 18). Each takes x from the target and keeps its own height.
    EXPECT_EQ(g.obj("bd").position(), (Vec3{1, 7, 12}));
    EXPECT_EQ(g.obj("ch").position(), (Vec3{1, 4, 18}));
    game::b_d_cam::b = true;
    g.step(1);
    EXPECT_EQ(g.obj("bd").position(), (Vec3{-3, 7, 42})) << "behind the small car, own height";
    EXPECT_EQ(g.obj("ch").position(), (Vec3{1, 4, 18})) << "each camera has its own flag";
    game::chariot_cam::b = true;
    g.step(1);
    EXPECT_EQ(g.obj("ch").position(), (Vec3{-3, 4, 48}));
}

TEST(PushCar, PitchesRollsCarriesAndStopsAtTheBarrier) {
    Game g;
    g.rt.set_gravity({0, 0, 0});
    g.load(R"({"objects": [
        {"name": "barrier", "tag": "rolly_leave"},
        {"name": "rolly", "tag": "rolly_car", "position": [0, 0, 10], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}, {"class": "rolly_car", "s": {"object": "barrier"}}]},
        {"name": "car", "components": [{"class": "BoxCollider"}, {"class": "RigidBody"},
            {"class": "push_car", "speed": 4, "rot_speed": 30}]},
        {"name": "point", "position": [0, 3, -6]},
        {"name": "cam", "position": [0, 3, -30], "components": [{"class": "push_car_cam",
            "car": {"object": "car"}, "car_cam_movepoint": {"object": "point"}, "move": 6,
            "RotationSpeed": 600}]}]})");
    auto* p = g.obj("car").get_component<game::push_car>();
    auto* rb = g.obj("car").get_component<RigidBody>();
    g.step(2, 0.02f);
    EXPECT_EQ(rb->velocity(), (Vec3{0, 0, 4})) << "velocity set to forward × speed";
    g.rt.input().key_event(Key::up, true);
    g.rt.input().key_event(Key::right, true);
    g.step(30, 0.02f);
    EXPECT_GT(p->g, 0.99f);
    EXPECT_GT(p->h, 0.99f);
    EXPECT_GT(g.obj("car").transform_direction(Vec3::forward()).y, -1) << "sanity";
    EXPECT_LT(g.obj("car").forward().y, -0.1f) << "vertical input pitches the nose down";
    EXPECT_LT(g.obj("car").right().y, -0.1f) << "horizontal input rolls it";
    // Tilting changes only the direction: the velocity is set anew from the nose, so its length
    // stays at 4 instead of building up.
    EXPECT_NEAR(rb->velocity().length(), 4, 1e-3f);

    p->on_collision_begin(touching(g.obj("rolly")));
    EXPECT_NEAR(distance(g.obj("car/rolly").position(), g.obj("car").position()), 0.2f, 1e-4f);
    // Euler angles are read back between 0 and 360, so the lean of -5 appears as 355.
    EXPECT_NEAR(g.obj("car").euler_angles().x, 355, 1e-3f);
    EXPECT_NEAR(g.obj("car").euler_angles().y, 0, 1e-3f);
    Quat held = g.obj("car").rotation();
    // Up and right are still held down, so any steering left active would turn the car here.
    g.step(10, 0.02f);
    EXPECT_EQ(g.obj("car").rotation(), held) << "no pitch or roll while carrying";

    game::b_d_cam::b = false;
    p->on_collision_begin(touching(g.obj("barrier")));
    EXPECT_TRUE(rb->kinematic);
    EXPECT_EQ(p->speed, 0);
    EXPECT_TRUE(game::b_d_cam::b) << "the push car sets the bumper camera's flag";
    EXPECT_EQ(g.obj("car/rolly").parent(), &g.obj("car")) << "the small car stays on the roof";

    // Its camera ignores every flag: it turns to the car and moves to its point.
    for (int i = 0; i < 600; ++i) g.step(1);
    // An exact match: the camera must land on its point, not just draw ever closer to it.
    EXPECT_EQ(g.obj("cam").position(), g.obj("point").position());
    // A dot product above 0.999 means the camera looks within about 2.6 degrees of the car.
    EXPECT_GT(dot(g.obj("cam").forward(),
                  (g.obj("car").position() - g.obj("cam").position()).normalized()),
              0.999f);
}

TEST(RollerCar2, DrivesAndTurns) {
    Game g;
    g.load(R"({"objects": [{"name": "c", "components": [
        {"class": "roller_car2", "speed": 3, "rot_speed": 60}]}]})");
    g.step(60);
    EXPECT_NEAR(g.obj("c").position().z, 3, 1e-3f);
    g.rt.input().key_event(Key::left, true);
    g.step(60);
    EXPECT_LT(g.obj("c").get_component<game::roller_car2>()->h, -0.99f);
    EXPECT_LT(g.obj("c").position().x, -0.3f);
    // A left turn counts down from 360. At 60 degrees a second it can't get below 300 in this
    // second, while no turn or a right turn would read under 90.
    EXPECT_GT(g.obj("c").euler_angles().y, 270);
}
