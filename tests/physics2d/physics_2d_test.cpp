// SPDX-License-Identifier: MIT
// The 2D physics components in small scenes run by the frame loop.
#include "engine/physics2d/physics_2d.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace p2d_test {

std::vector<std::string> g_log;

/// Logs the 2D notifications it gets as "label:moment:other object:other tag", and can react
/// the way game code does: destroy the other object, disable its own collider.
class contact_log_2d : public Component {
public:
    std::string label;
    bool destroy_other = false;
    bool destroy_self = false;
    bool disable_own_collider = false;
    Vec2 last_normal{};
    Vec2 last_relative_velocity{};
    int last_points = 0;

    void note(const char* moment, SceneObject& other) {
        g_log.push_back(label + ":" + moment + ":" + other.name() + ":" + other.tag());
    }
    void react(SceneObject& other) {
        if (destroy_other) runtime().destroy(other);
        if (destroy_self) runtime().destroy(object());
        if (disable_own_collider) object().get_component<Collider2D>()->set_enabled(false);
    }
    void on_trigger_enter_2d(Collider2D& other) override {
        note("enter", other.object());
        react(other.object());
    }
    void on_trigger_exit_2d(Collider2D& other) override { note("exit", other.object()); }
    void on_collision_begin_2d(const Collision2D& c) override {
        note("begin", *c.object);
        last_points = c.contact_count;
        if (c.contact_count > 0) last_normal = c.contacts[0].normal;
        last_relative_velocity = c.relative_velocity;
        react(*c.object);
    }
    void on_collision_continue_2d(const Collision2D& c) override { note("continue", *c.object); }
    void on_collision_end_2d(const Collision2D& c) override { note("end", *c.object); }

    static void describe(ClassInfo& c) {
        c.field("label", &contact_log_2d::label)
            .field("destroy_other", &contact_log_2d::destroy_other)
            .field("destroy_self", &contact_log_2d::destroy_self)
            .field("disable_own_collider", &contact_log_2d::disable_own_collider);
    }
};
ONESCREEN_COMPONENT(contact_log_2d);

/// Moves its object's (x, y) towards the origin each frame by its transform.
class walker_2d : public Component {
public:
    float speed = 1;
    void on_frame() override {
        Vec3 p = object().position();
        Vec2 to = move_towards(p.xy(), {0, 0}, speed * runtime().frame_time());
        object().set_position({to.x, to.y, 0});
    }
    static void describe(ClassInfo& c) { c.field("speed", &walker_2d::speed); }
};
ONESCREEN_COMPONENT(walker_2d);

/// Applies `torque` twice each physics step, in force mode, and records the body's angular
/// velocity as it found it.
class torquer_2d : public Component {
public:
    float torque = 0;
    std::vector<float> seen;
    void on_physics_step() override {
        auto* rb = object().get_component<RigidBody2D>();
        seen.push_back(rb->angular_velocity());
        rb->add_torque(torque);
        rb->add_torque(torque, ForceMode2D::force);
    }
    static void describe(ClassInfo& c) { c.field("torque", &torquer_2d::torque); }
};
ONESCREEN_COMPONENT(torquer_2d);

/// Sets its body's centre of mass when it starts, as a position in the body's own space.
class centre_setter_2d : public Component {
public:
    Vec2 centre{};
    void on_start() override { object().get_component<RigidBody2D>()->set_center_of_mass(centre); }
    static void describe(ClassInfo& c) { c.field("centre", &centre_setter_2d::centre); }
};
ONESCREEN_COMPONENT(centre_setter_2d);

} // namespace p2d_test

using p2d_test::contact_log_2d;
using p2d_test::g_log;
using p2d_test::torquer_2d;

namespace {

std::vector<std::string> log_of(const std::string& label) {
    std::vector<std::string> out;
    for (auto& l : g_log)
        if (l.rfind(label + ":", 0) == 0) out.push_back(l.substr(label.size() + 1));
    return out;
}

int count_of(const std::string& entry) {
    return static_cast<int>(std::count(g_log.begin(), g_log.end(), entry));
}

Physics2D& physics(Game& g) { return *g.rt.module<Physics2D>(); }

// The notification log is process-wide; each test starts with it empty.
class Physics2DScene : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

const char* k_floor = R"({ "name": "floor", "tag": "ground", "position": [0, -0.5, 0],
    "components": [ { "class": "BoxCollider2D", "size": [40, 1] },
                    { "class": "contact_log_2d", "label": "floor" } ] })";

// A ring body turning a quarter a second about the origin, an arm holding a trigger "tip" at
// (2, 0), and small resting bodies at the given places.
std::string ring_with_tip(const std::vector<std::pair<std::string, Vec2>>& bodies) {
    std::string json = R"({ "objects": [
        { "name": "ring", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "angular_velocity": 90,
              "centre_of_mass": [0, 0] } ],
          "children": [ { "name": "arm", "position": [2, 0, 0], "children": [
            { "name": "tip", "components": [
              { "class": "CircleCollider2D", "radius": 0.3, "trigger": true },
              { "class": "contact_log_2d", "label": "tip" } ] } ] } ] })";
    for (const auto& [name, at] : bodies)
        json += R"(, { "name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
                std::to_string(at.y) + R"(, 0], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 },
            { "class": "CircleCollider2D", "radius": 0.2 } ] })";
    return json + " ] }";
}

} // namespace

// A box dropped on a floor lands, touches it once and keeps touching; its object follows.
TEST_F(Physics2DScene, HelloWorld) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "box", "tag": "crate", "position": [0, 3, 0],
          "components": [ { "class": "RigidBody2D" }, { "class": "BoxCollider2D" },
                          { "class": "contact_log_2d", "label": "box" } ] } ] })");
    g.run_for(2.0);
    EXPECT_NEAR(g.obj("box").position().y, 0.5f, 0.02f);
    std::vector<std::string> seen = log_of("box");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "begin:floor:ground");
    EXPECT_EQ(count_of("box:begin:floor:ground"), 1);
    EXPECT_EQ(count_of("box:end:floor:ground"), 0);
    EXPECT_GT(count_of("box:continue:floor:ground"), 10);
    EXPECT_EQ(count_of("floor:begin:box:crate"), 1);
    // Each side sees the other pushing it away and itself moving towards the other.
    auto* box = g.obj("box").get_component<contact_log_2d>();
    auto* floor = g.obj("floor").get_component<contact_log_2d>();
    EXPECT_EQ(box->last_points, 2);
    EXPECT_NEAR(box->last_normal.y, 1, 1e-4f);
    EXPECT_LT(box->last_relative_velocity.y, -1);
    EXPECT_EQ(floor->last_points, 2);
    EXPECT_NEAR(floor->last_normal.y, -1, 1e-4f);
    EXPECT_GT(floor->last_relative_velocity.y, 1);
}

// Once no component on either side takes continue moments the pair's stays stop; a component
// that takes them, added later to the collider's object or to its body's, gets them again.
TEST_F(Physics2DScene, ContinueReachesAComponentAddedLater) {
    for (const char* target : {"box/part", "box"}) {
        SCOPED_TRACE(target);
        g_log.clear();
        Game g;
        g.load(R"({ "objects": [
            { "name": "floor", "tag": "ground", "position": [0, -0.5, 0],
              "components": [ { "class": "BoxCollider2D", "size": [40, 1] } ] },
            { "name": "box", "position": [0, 0.5, 0],
              "components": [ { "class": "RigidBody2D", "can_sleep": false } ],
              "children": [ { "name": "part", "components": [ { "class": "BoxCollider2D" } ] } ] } ] })");
        g.run_for(1.0);
        g.obj(target).add_component<contact_log_2d>()->label = "late";
        g.run_for(0.5);
        EXPECT_GT(count_of("late:continue:floor:ground"), 10);
        EXPECT_EQ(count_of("late:end:floor:ground"), 0);
    }
}

// A bouncing ball gets begin, continue and end in that order, each as often as it touches.
TEST_F(Physics2DScene, CollisionBeginContinueEnd) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "ball", "position": [0, 2, 0],
          "components": [ { "class": "RigidBody2D" },
                          { "class": "CircleCollider2D", "radius": 0.25, "bounciness": 0.9 },
                          { "class": "contact_log_2d", "label": "ball" } ] } ] })");
    g.run_for(3.0);
    std::vector<std::string> seen = log_of("ball");
    ASSERT_GE(count_of("ball:end:floor:ground"), 1);
    int begins = 0;
    std::string last = "end";
    for (const std::string& s : seen) {
        std::string moment = s.substr(0, s.find(':'));
        if (moment == "begin") {
            EXPECT_EQ(last, "end");
            ++begins;
        } else {
            EXPECT_NE(last, "end") << moment << " outside a contact";
        }
        last = moment;
    }
    EXPECT_GE(begins, 2);
}

// A trigger reports a body entering once while it stays, and an exit when the body's object
// is deactivated; the deactivated side hears nothing more.
TEST_F(Physics2DScene, TriggerReportsEnteringBodyOnce) {
    Game g;
    g.load(R"({ "objects": [
        { "name": "zone", "components": [
            { "class": "CircleCollider2D", "radius": 1, "trigger": true },
            { "class": "contact_log_2d", "label": "zone" } ] },
        { "name": "enemy", "tag": "enemy", "position": [4, 0, 0], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 },
            { "class": "CircleCollider2D", "radius": 0.2 },
            { "class": "walker_2d", "speed": 4 },
            { "class": "contact_log_2d", "label": "enemy" } ] } ] })");
    g.run_for(3.0);
    EXPECT_EQ(log_of("zone"), (std::vector<std::string>{"enter:enemy:enemy"}));
    EXPECT_EQ(log_of("enemy"), (std::vector<std::string>{"enter:zone:Untagged"}));
    g.obj("enemy").set_active(false);
    g.step(3);
    EXPECT_EQ(log_of("zone"), (std::vector<std::string>{"enter:enemy:enemy", "exit:enemy:enemy"}));
    EXPECT_EQ(log_of("enemy").size(), 1u);
}

// Game over on a planet: the trigger destroys the enemy and disables its own collider inside
// the notification. In one long frame of many steps the doomed enemy flies on into a shield
// but notifies nothing more; a second enemy passes the disabled trigger unnoticed.
TEST_F(Physics2DScene, DisabledColliderGetsNoFurtherNotifications) {
    Game g;
    g.load(R"({ "templates": { "enemy": { "name": "enemy", "tag": "enemy", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "velocity": [-20, 0] },
            { "class": "CircleCollider2D", "radius": 0.2 } ] } },
        "objects": [
        { "name": "planet", "components": [
            { "class": "CircleCollider2D", "radius": 1, "trigger": true },
            { "class": "contact_log_2d", "label": "planet", "destroy_other": true,
              "disable_own_collider": true } ] },
        { "name": "shield", "position": [0.5, 0, 0], "components": [
            { "class": "BoxCollider2D", "size": [0.2, 0.2], "trigger": true },
            { "class": "contact_log_2d", "label": "shield" } ] } ] })");
    SceneObject* model = g.rt.find_template("enemy");
    ASSERT_NE(model, nullptr);
    Ref<SceneObject> first(g.rt.instantiate(*model, {2, 0, 0}, Quat::identity()));
    g.step(1, 0.3f); // fifteen physics steps
    EXPECT_FALSE(first);
    EXPECT_EQ(log_of("planet"), (std::vector<std::string>{"enter:enemy:enemy"}));
    EXPECT_TRUE(log_of("shield").empty());

    g.rt.instantiate(*model, {3, 0, 0}, Quat::identity());
    g.run_for(0.5);
    EXPECT_EQ(log_of("planet").size(), 1u);
    EXPECT_EQ(count_of("shield:enter:enemy:enemy"), 1);
    EXPECT_FALSE(g.obj("planet").get_component<CircleCollider2D>()->enabled());
}

// Destroying both objects of a pair inside their notification is safe; nothing is heard from
// them afterwards and their bodies leave the world.
TEST_F(Physics2DScene, DestroyingDuringNotificationIsSafe) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "bomb", "position": [0, 1, 0], "components": [
            { "class": "RigidBody2D" }, { "class": "BoxCollider2D" },
            { "class": "contact_log_2d", "label": "bomb", "destroy_self": true,
              "destroy_other": true } ] },
        { "name": "crate", "position": [0, 3, 0], "components": [
            { "class": "RigidBody2D" }, { "class": "BoxCollider2D" },
            { "class": "contact_log_2d", "label": "crate" } ] } ] })");
    g.run_for(2.0);
    EXPECT_EQ(log_of("bomb"), (std::vector<std::string>{"begin:floor:ground"}));
    EXPECT_EQ(g.rt.find("bomb"), nullptr);
    EXPECT_EQ(g.rt.find("floor"), nullptr);
    EXPECT_EQ(physics(g).collider_count(), 1);
    // The crate falls through where the floor was.
    EXPECT_LT(g.obj("crate").position().y, -5);
    EXPECT_TRUE(log_of("crate").empty());
}

// Transforms and bodies stay in step both ways: a spinning body turns its object about z and
// keeps its z; moving the object moves the body; colliders on children turn with the body.
TEST_F(Physics2DScene, TransformsStayInStepWithBodies) {
    Game g;
    g.load(R"({ "objects": [
        { "name": "spinner", "position": [1, 2, 5], "rotation": [0, 0, 30], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "angular_velocity": 90 },
            { "class": "CircleCollider2D" } ] },
        { "name": "ring", "position": [20, 0, 0], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "angular_velocity": 90,
              "centre_of_mass": [0, 0] },
            { "class": "contact_log_2d", "label": "ring" } ],
          "children": [ { "name": "defender", "position": [2, 0, 0], "components": [
            { "class": "CircleCollider2D", "radius": 0.3, "trigger": true },
            { "class": "contact_log_2d", "label": "defender" } ] } ] },
        { "name": "enemy", "tag": "enemy", "position": [20, 2, 0], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 },
            { "class": "CircleCollider2D", "radius": 0.2 } ] } ] })");
    auto* rb = g.obj("spinner").get_component<RigidBody2D>();
    g.run_for(1.0);
    SceneObject& spinner = g.obj("spinner");
    EXPECT_NEAR(spinner.euler_angles().z, 120, 0.05f);
    EXPECT_NEAR(spinner.position().z, 5, 1e-6f);
    EXPECT_NEAR(spinner.right().y, std::sin(120 * k_deg2rad), 1e-3f);
    EXPECT_NEAR(rb->rotation(), 120, 0.05f);

    // The defender, a quarter turn round with the ring about its set centre, meets the
    // resting enemy. Left to the colliders' centroid, the ring would turn about the defender.
    EXPECT_EQ(count_of("defender:enter:enemy:enemy"), 1);
    EXPECT_EQ(count_of("ring:enter:enemy:enemy"), 1);
    EXPECT_EQ(g.obj("ring").get_component<RigidBody2D>()->attached_colliders().size(), 1u);

    spinner.set_position({-4, 7, 5});
    spinner.set_euler_angles({0, 0, 10});
    rb->set_velocity({3, 0});
    physics(g).sync();
    EXPECT_FLOAT_EQ(rb->position().x, -4);
    EXPECT_FLOAT_EQ(rb->position().y, 7);
    EXPECT_NEAR(rb->rotation(), 10, 1e-4f);
    g.step(2);
    EXPECT_GT(rb->position().x, -4 + 3 * 0.019f);
    EXPECT_NEAR(spinner.position().x, rb->position().x, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb->angular_velocity(), 90, 1e-3f);
}

// A collider below its body rides on it without being refitted, yet is refitted when an
// object between it and the body moves: here the arm holding the tip is lengthened mid-turn,
// and the tip meets what lies at its new place, not what the old one would have reached.
TEST_F(Physics2DScene, ColliderBelowAMovedPartOfItsBodyIsHitAtItsNewPlace) {
    Game g;
    g.load(ring_with_tip({{"near", {0, 2}}, {"old_place", {-2, 0}}, {"new_place", {-4, 0}}}));
    g.run_for(1.1);
    EXPECT_EQ(log_of("tip"), (std::vector<std::string>{"enter:near:Untagged"}));
    g.obj("ring/arm").set_local_position({4, 0, 0});
    g.run_for(1.0);
    EXPECT_EQ(log_of("tip"),
              (std::vector<std::string>{"enter:near:Untagged", "exit:near:Untagged",
                                        "enter:new_place:Untagged", "exit:new_place:Untagged"}));
}

// An object between a collider and its body taken off the body leaves the collider standing
// where it is, no longer carried by the turning body.
TEST_F(Physics2DScene, ColliderWhoseHolderLeavesTheBodyStandsAlone) {
    Game g;
    g.load(ring_with_tip({{"here", {2, 0}}, {"swept", {0, 2}}}));
    g.step(1);
    auto* tip = g.obj("ring/arm/tip").get_component<Collider2D>();
    EXPECT_EQ(tip->attached_body(), g.obj("ring").get_component<RigidBody2D>());
    g.obj("ring/arm").set_parent(nullptr);
    g.run_for(1.1);
    EXPECT_EQ(tip->attached_body(), nullptr);
    // Moving to a fixed body of its own ends its pairs, which begin again where it stands.
    EXPECT_EQ(log_of("tip"), (std::vector<std::string>{"enter:here:Untagged", "exit:here:Untagged",
                                                       "enter:here:Untagged"}));
}

// A collider without a body stands where its object is: moving the object moves it, and it
// wakes a body resting where it arrives. Resting bodies go where their objects go, moved
// themselves or by a parent, after many steps in which nothing moved (such steps skip the look
// at the bodies' objects).
TEST_F(Physics2DScene, MovedFixedColliderMeetsRestingBody) {
    Game g;
    g.load(R"({ "objects": [
        { "name": "gate", "position": [10, 0, 0], "components": [
            { "class": "BoxCollider2D", "size": [1, 1], "trigger": true },
            { "class": "contact_log_2d", "label": "gate" } ] },
        { "name": "sleeper", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 },
            { "class": "CircleCollider2D", "radius": 0.2 } ] },
        { "name": "holder", "position": [20, 0, 0], "children": [
            { "name": "held", "components": [
                { "class": "RigidBody2D", "gravity_scale": 0 },
                { "class": "CircleCollider2D", "radius": 0.2 } ] } ] } ] })");
    g.run_for(1.5);
    ASSERT_TRUE(g.obj("sleeper").get_component<RigidBody2D>()->sleeping());
    ASSERT_TRUE(g.obj("holder/held").get_component<RigidBody2D>()->sleeping());
    g.obj("gate").set_position({0, 0, 0});
    g.step(3);
    EXPECT_EQ(log_of("gate"), (std::vector<std::string>{"enter:sleeper:Untagged"}));

    g.run_for(1.5);
    g_log.clear();
    g.obj("sleeper").set_position({-10, 0, 0});
    g.step(2);
    EXPECT_EQ(log_of("gate"), (std::vector<std::string>{"exit:sleeper:Untagged"}))
        << "a resting body moved by its object";
    g.run_for(1.5);
    g_log.clear();
    g.obj("holder").set_position({0, 0, 0});
    g.step(2);
    EXPECT_EQ(log_of("gate"), (std::vector<std::string>{"enter:held:Untagged"}))
        << "a resting body on a moved parent";
}

// Torque in force mode: two calls per step add up and act through that step, so the angular
// velocity grows by 2 * torque * step / inertia radians per second each step; a body spun up
// far past any 3D-style cap keeps its speed on its own.
TEST_F(Physics2DScene, TorqueAccumulatesAndNothingClampsTheSpin) {
    for (float start : {0.0f, 6000.0f}) {
        SCOPED_TRACE(start);
        Game g;
        g.load(R"({ "objects": [ { "name": "ring", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "mass": 2, "angular_velocity": )" +
               std::to_string(start) + R"( },
            { "class": "CircleCollider2D", "radius": 1 },
            { "class": "torquer_2d", "torque": 3 } ] } ] })");
        auto* rb = g.obj("ring").get_component<RigidBody2D>();
        auto* t = g.obj("ring").get_component<torquer_2d>();
        ASSERT_NEAR(rb->inertia(), 1, 1e-5f); // a disc: m r^2 / 2
        g.run_for(1.0);
        const float per_step = 2 * 3 * 0.02f / 1 * k_rad2deg;
        ASSERT_GE(t->seen.size(), 40u);
        for (std::size_t i = 1; i < t->seen.size(); ++i)
            EXPECT_NEAR(t->seen[i] - t->seen[i - 1], per_step, 1e-2f) << "step " << i;
        EXPECT_NEAR(t->seen.front(), start, 1e-3f);

        t->torque = 0;
        float spin = rb->angular_velocity();
        g.run_for(1.0);
        EXPECT_NEAR(rb->angular_velocity(), spin, 1e-3f);
    }
}

// A centre of mass set when a script starts, in the body's own space, is the point the body
// turns about; its object follows round it.
TEST_F(Physics2DScene, BodyTurnsAboutItsCentreOfMass) {
    Game g;
    g.load(R"({ "objects": [ { "name": "arm", "position": [3, 0, 0], "components": [
        { "class": "RigidBody2D", "gravity_scale": 0 },
        { "class": "CircleCollider2D", "radius": 0.5 },
        { "class": "centre_setter_2d", "centre": [-3, 0] } ] } ] })");
    g.step(1);
    auto* rb = g.obj("arm").get_component<RigidBody2D>();
    EXPECT_NEAR(rb->center_of_mass().x, -3, 1e-5f);
    EXPECT_NEAR(rb->world_center_of_mass().x, 0, 1e-5f);
    rb->set_angular_velocity(90);
    g.run_for(1.0);
    Vec3 p = g.obj("arm").position();
    EXPECT_NEAR(p.x, 0, 0.03f);
    EXPECT_NEAR(p.y, 3, 0.03f);
    EXPECT_NEAR(g.obj("arm").euler_angles().z, 90, 0.5f);
}

// The body falls by the Runtime's 2D gravity times its gravity scale, changes included.
TEST_F(Physics2DScene, GravityComesFromTheRuntime) {
    Game g;
    g.load(R"({ "objects": [ { "name": "stone", "components": [
        { "class": "RigidBody2D", "gravity_scale": 0.5 }, { "class": "CircleCollider2D" } ] } ] })");
    g.rt.set_gravity_2d({0, -20});
    g.run_for(1.0);
    auto* rb = g.obj("stone").get_component<RigidBody2D>();
    EXPECT_NEAR(rb->velocity().y, -10, 0.05f);
    g.rt.set_gravity_2d({4, 0});
    g.run_for(0.5);
    EXPECT_NEAR(rb->velocity().y, -10, 0.05f);
    EXPECT_NEAR(rb->velocity().x, 1, 0.05f);
}

// A rigid body added at run time takes over the object's collider, which then falls; removing
// the body leaves the collider standing where it is.
TEST_F(Physics2DScene, BodyAddedAndRemovedAtRunTime) {
    Game g;
    g.load(R"({ "objects": [ { "name": "item", "position": [0, 5, 0], "components": [
        { "class": "BoxCollider2D" } ] } ] })");
    g.run_for(0.5);
    EXPECT_FLOAT_EQ(g.obj("item").position().y, 5);
    auto* rb = dynamic_cast<RigidBody2D*>(g.obj("item").add_component("RigidBody2D"));
    ASSERT_NE(rb, nullptr);
    g.run_for(0.5);
    float y = g.obj("item").position().y;
    EXPECT_LT(y, 4);
    EXPECT_EQ(g.obj("item").get_component<Collider2D>()->attached_body(), rb);
    g.rt.destroy(*rb);
    g.run_for(0.5);
    EXPECT_NEAR(g.obj("item").position().y, y, 0.2f);
    EXPECT_EQ(g.obj("item").get_component<Collider2D>()->attached_body(), nullptr);
    EXPECT_EQ(physics(g).body_count(), 0);
}

// Collider sizes follow the object's scale, changes included; a collider on a child taken
// from its body's object stands alone where it is.
TEST_F(Physics2DScene, CollidersFollowScaleAndParent) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "crate", "position": [0, 0.5, 0], "components": [
            { "class": "RigidBody2D" }, { "class": "BoxCollider2D" } ] },
        { "name": "cart", "position": [10, 5, 0], "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 } ],
          "children": [ { "name": "bumper", "position": [2, 0, 0], "components": [
            { "class": "CircleCollider2D", "radius": 0.5, "trigger": true } ] } ] } ] })");
    g.run_for(0.5);
    EXPECT_NEAR(g.obj("crate").position().y, 0.5f, 0.02f);
    g.obj("crate").set_local_scale({2, 2, 1});
    g.run_for(1.0);
    EXPECT_NEAR(g.obj("crate").position().y, 1.0f, 0.02f);

    SceneObject& bumper = g.obj("cart/bumper");
    auto* cart = g.obj("cart").get_component<RigidBody2D>();
    EXPECT_EQ(bumper.get_component<Collider2D>()->attached_body(), cart);
    bumper.set_parent(nullptr);
    cart->set_velocity({3, 0});
    g.run_for(0.5);
    EXPECT_EQ(bumper.get_component<Collider2D>()->attached_body(), nullptr);
    EXPECT_TRUE(cart->attached_colliders().empty());
    EXPECT_NEAR(bumper.position().x, 12, 1e-4f);
    EXPECT_GT(g.obj("cart").position().x, 11);
}

// A collider disabled in the scene file is out of the world until enabled; disabling it
// again tells the other side, not its own object.
TEST_F(Physics2DScene, ColliderEnabledFlag) {
    Game g;
    g.load(R"({ "objects": [
        { "name": "zone", "components": [
            { "class": "CircleCollider2D", "radius": 1, "trigger": true, "enabled": false },
            { "class": "contact_log_2d", "label": "zone" } ] },
        { "name": "ball", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0 },
            { "class": "CircleCollider2D", "radius": 0.2 },
            { "class": "contact_log_2d", "label": "ball" } ] } ] })");
    g.run_for(1.0);
    EXPECT_TRUE(log_of("zone").empty());
    auto* zone = g.obj("zone").get_component<Collider2D>();
    zone->set_enabled(true);
    g.step(3);
    EXPECT_EQ(log_of("zone"), (std::vector<std::string>{"enter:ball:Untagged"}));
    zone->set_enabled(false);
    g.step(3);
    EXPECT_EQ(log_of("zone").size(), 1u);
    EXPECT_EQ(log_of("ball"),
              (std::vector<std::string>{"enter:zone:Untagged", "exit:zone:Untagged"}));
}

// Scene values load, show in the dump as they are now, and bad values are refused naming
// the field.
TEST_F(Physics2DScene, SceneData) {
    Game g;
    g.load(R"({ "objects": [ { "name": "lift", "components": [
        { "class": "RigidBody2D", "body_type": "kinematic", "velocity": [2, 0],
          "centre_of_mass": [0.5, 0], "mass": 3, "freeze_rotation": true },
        { "class": "BoxCollider2D", "size": [2, 1], "offset": [0, 1] } ] } ] })");
    g.run_for(1.0);
    auto* rb = g.obj("lift").get_component<RigidBody2D>();
    EXPECT_EQ(rb->body_type(), BodyType2D::kinematic);
    EXPECT_NEAR(g.obj("lift").position().x, 2, 1e-3f);
    EXPECT_NEAR(g.obj("lift").position().y, 0, 1e-6f);
    EXPECT_NEAR(rb->center_of_mass().x, 0.5f, 1e-6f);

    rb->set_body_type(BodyType2D::dynamic);
    g.run_for(0.5);
    Json dump = g.rt.dump();
    const Json* fields = nullptr;
    for (auto& o : dump["objects"])
        if (o["name"] == "lift")
            for (auto& c : o["components"])
                if (c["class"] == "RigidBody2D") fields = &c["fields"];
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ((*fields)["body_type"], "dynamic");
    EXPECT_EQ((*fields)["centre_of_mass"], Json::array({0.5, 0.0}));
    EXPECT_LT((*fields)["velocity"][1].get<float>(), -3); // falling now

    struct Bad {
        const char* component;
        const char* field;
    };
    const Bad bad[] = {
        {R"({ "class": "RigidBody2D", "body_type": "floaty" })", "body_type"},
        {R"({ "class": "RigidBody2D", "body_type": 1 })", "body_type"},
        {R"({ "class": "RigidBody2D", "centre_of_mass": "middle" })", "centre_of_mass"},
        {R"({ "class": "RigidBody2D", "centre_of_mass": [1] })", "centre_of_mass"},
        {R"({ "class": "CircleCollider2D", "radius": "big" })", "radius"},
        {R"({ "class": "BoxCollider2D", "trigger": 1 })", "trigger"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.component);
        std::string err;
        EXPECT_FALSE(
            g.rt.load_scene_text("bad",
                                 std::string(R"({ "objects": [ { "name": "x", "components": [ )") +
                                     b.component + " ] } ] }",
                                 &err));
        EXPECT_NE(err.find(b.field), std::string::npos) << err;
    }
    EXPECT_EQ(physics(g).body_count(), 1);
}

// Shapes that Box2D cannot take (sizes that overflow its inertia, a small shape so far from
// its body that float rounding cancels its inertia) are clamped with one engine error each,
// and the world goes on stepping instead of aborting inside the library.
TEST_F(Physics2DScene, ShapesBox2DCannotTakeAreClampedWithOneError) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "wide", "position": [0, 3, 0],
          "components": [ { "class": "RigidBody2D" }, { "class": "BoxCollider2D" } ] },
        { "name": "far", "position": [5, 3, 0],
          "components": [ { "class": "RigidBody2D" },
                          { "class": "BoxCollider2D", "offset": [10000, 0] } ],
          "children": [ { "name": "speck", "position": [0, 20000, 0],
                          "components": [ { "class": "CircleCollider2D", "radius": 0.01 } ] } ] }
        ] })");
    g.step(3);
    EXPECT_EQ(
        g.log.count(LogLevel::error, "'far/speck', component 'CircleCollider2D', field 'radius'"),
        1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'far', component"), 0)
        << "a box of one unit 1e4 from its body is usable: only the library's own mass pass failed";

    auto* wide = g.obj("wide").get_component<BoxCollider2D>();
    wide->set_size({1, 1e30f});
    g.step(3);
    wide->set_size({1, std::nanf("")});
    g.step(30);
    EXPECT_EQ(g.log.count(LogLevel::error, "'wide', component 'BoxCollider2D', field 'size'"), 1)
        << "reported once, not on every step";
    EXPECT_TRUE(std::isfinite(g.obj("far").position().y));
}

TEST(Physics2DShapes, SafeShapeTable) {
    using physics2d::ShapeDef;
    using physics2d::ShapeKind;
    struct Case {
        const char* name;
        ShapeDef in;
        const char* field; // what unsafe_shape_field names, or null
        Vec2 size;         // the box size kept
    };
    const Case cases[] = {
        {"ordinary box", {.kind = ShapeKind::box, .size = {2, 3}}, nullptr, {2, 3}},
        {"thin box raised quietly", {.kind = ShapeKind::box, .size = {0, 1}}, nullptr, {2e-3f, 1}},
        {"negative sizes made positive",
         {.kind = ShapeKind::box, .size = {-2, 1}},
         nullptr,
         {2, 1}},
        {"huge box", {.kind = ShapeKind::box, .size = {1, 1e30f}}, "size", {1, 2e5f}},
        {"not a number", {.kind = ShapeKind::box, .size = {std::nanf(""), 1}}, "size", {2e-3f, 1}},
        {"far and small",
         {.kind = ShapeKind::box, .size = {1e-3f, 1e-3f}, .offset = {1e4f, 0}},
         "size",
         {0.2f, 0.2f}},
        {"offset beyond the limit",
         {.kind = ShapeKind::box, .offset = {1e7f, 0}},
         "offset",
         {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* f = physics2d::unsafe_shape_field(c.in);
        EXPECT_EQ(f ? std::string(f) : "", c.field ? std::string(c.field) : "");
        ShapeDef out = physics2d::safe_shape(c.in);
        EXPECT_NEAR(out.size.x, c.size.x, c.size.x * 1e-3f);
        EXPECT_NEAR(out.size.y, c.size.y, c.size.y * 1e-3f);
        EXPECT_LE(std::fabs(out.offset.x), physics2d::k_max_shape_extent);
    }
}

// The "physics" section's 2D layer pairs hold for the scene; each collider may take a layer of
// its own; a change at run time ends the pairs that no longer meet.
TEST_F(Physics2DScene, LayerMatrixFromSceneDataAndPerCollider) {
    Game g;
    g.load(std::string(R"({ "physics": { "ignore_layers_2d": [[0, 3]] }, "objects": [ )") +
           k_floor + R"(,
        { "name": "ghost", "layer": 3, "position": [-2, 1, 0],
          "components": [ { "class": "RigidBody2D" }, { "class": "BoxCollider2D" } ] },
        { "name": "own", "position": [0, 1, 0],
          "components": [ { "class": "RigidBody2D" }, { "class": "BoxCollider2D", "layer": 3 } ] },
        { "name": "solid", "layer": 4, "position": [2, 1, 0],
          "components": [ { "class": "RigidBody2D" }, { "class": "BoxCollider2D" },
                          { "class": "contact_log_2d", "label": "solid" } ] } ] })");
    EXPECT_FALSE(physics(g).layers_collide(3, 0));
    g.run_for(1.0);
    EXPECT_LT(g.obj("ghost").position().y, -1.0f);
    EXPECT_LT(g.obj("own").position().y, -1.0f);
    EXPECT_NEAR(g.obj("solid").position().y, 0.5f, 0.02f);
    EXPECT_EQ(count_of("solid:begin:floor:ground"), 1);

    physics(g).set_layers_collide(4, 0, false);
    g.run_for(0.5);
    EXPECT_EQ(count_of("solid:end:floor:ground"), 1);
    EXPECT_LT(g.obj("solid").position().y, -0.5f);
    physics(g).set_layers_collide(4, 40, false);
    EXPECT_EQ(g.log.count(LogLevel::error, "2D layers 4 and 40 refused"), 1);

    g.load(R"({ "objects": [] })", "next"); // a scene without the section: all meet again
    EXPECT_TRUE(physics(g).layers_collide(3, 0));
    EXPECT_TRUE(physics(g).layers_collide(4, 0));
}

// A 2D ragdoll dropped on the floor: hinges with limits at the shoulders keep the arms within
// their angles and pinned at the torso, the weld keeps the head where it was on the torso.
TEST_F(Physics2DScene, RagdollJointsHoldTheirLimitsAndPlaces) {
    Game g;
    g.load(std::string(R"({ "objects": [ )") + k_floor + R"(,
        { "name": "torso", "position": [0, 4, 0], "components": [
            { "class": "RigidBody2D" }, { "class": "BoxCollider2D", "size": [1, 2] } ] },
        { "name": "head", "position": [0, 5.5, 0], "components": [
            { "class": "RigidBody2D", "mass": 0.5 }, { "class": "CircleCollider2D" },
            { "class": "WeldJoint2D", "anchor": [0, -0.5],
              "connected_body": { "component": "RigidBody2D", "object": "torso" } } ] },
        { "name": "arm", "position": [1.5, 4.9, 0], "components": [
            { "class": "RigidBody2D", "mass": 0.3 }, { "class": "BoxCollider2D", "size": [2, 0.2] },
            { "class": "HingeJoint2D", "anchor": [-1, 0], "use_limits": true,
              "lower_angle": -30, "upper_angle": 30,
              "connected_body": { "component": "RigidBody2D", "object": "torso" } } ] },
        { "name": "free_arm", "position": [-1.5, 4.9, 0], "components": [
            { "class": "RigidBody2D", "mass": 0.3 }, { "class": "BoxCollider2D", "size": [2, 0.2] },
            { "class": "HingeJoint2D", "anchor": [1, 0],
              "connected_body": { "component": "RigidBody2D", "object": "torso" } } ] } ] })");
    auto* hinge = g.obj("arm").get_component<HingeJoint2D>();
    auto* free_hinge = g.obj("free_arm").get_component<HingeJoint2D>();
    float lowest = 0, free_highest = 0;
    for (int i = 0; i < 90; ++i) {
        g.step();
        lowest = std::min(lowest, hinge->joint_angle());
        free_highest = std::max(free_highest, free_hinge->joint_angle());
        // The arm stays pinned at the torso's shoulder.
        Vec3 shoulder = g.obj("torso").transform_point({0.5f, 0.9f, 0});
        Vec3 pin = g.obj("arm").transform_point({-1, 0, 0});
        ASSERT_LT(distance(shoulder, pin), 0.1f) << "frame " << i; // soft on landing
    }
    EXPECT_TRUE(hinge->linked());
    EXPECT_GT(lowest, -32.0f);      // the limit held (within the give of a landing)
    EXPECT_LT(lowest, -25.0f);      // and was reached: gravity swung the arm down
    EXPECT_GT(free_highest, 45.0f); // the other arm, on no limits, swings down much farther
    // The head sits on the torso as it was welded, though it all fell and landed.
    SceneObject& torso = g.obj("torso");
    Vec3 head_local = torso.inverse_transform_point(g.obj("head").position());
    EXPECT_NEAR(head_local.x, 0, 0.05f);
    EXPECT_NEAR(head_local.y, 1.5f, 0.05f);
    EXPECT_LT(torso.position().y, 2.0f);

    // The connected body gone: the joint goes slack, and nothing breaks.
    g.rt.destroy(torso);
    g.step(5);
    EXPECT_FALSE(hinge->linked());
    EXPECT_EQ(physics(g).world().joint_count(), 0);
    // Tied to the world instead: it holds where it is.
    hinge->connected_body = nullptr;
    g.step(2);
    ASSERT_TRUE(hinge->linked());
    Vec3 pin = g.obj("arm").transform_point({-1, 0, 0});
    g.step(30);
    EXPECT_LT(distance(pin, g.obj("arm").transform_point({-1, 0, 0})), 0.05f);
}
