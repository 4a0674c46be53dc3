// SPDX-License-Identifier: MIT
// The 3D physics components in running scenes: contacts and triggers reaching components,
// bodies added at run time, transforms moving bodies, ray casts, joints, the mover, bad input.
#include "engine/physics3d/physics3d.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace engine;
using testing_support::Game;

namespace {

// Counts what the physics sends to its object.
class contact_probe : public Component {
public:
    int begins = 0, stays = 0, ends = 0, enters = 0, exits = 0;
    std::vector<Vec3> begin_normals;
    std::string last_other;
    bool other_had_body = false;

    void on_collision_begin(const Collision& c) override {
        ++begins;
        last_other = c.object->name();
        other_had_body = c.body != nullptr;
        for (const Contact& p : c.contacts) begin_normals.push_back(p.normal);
    }
    void on_collision_continue(const Collision& c) override {
        ++stays;
        EXPECT_FALSE(c.contacts.empty());
    }
    void on_collision_end(const Collision& c) override {
        ++ends;
        last_other = c.object->name();
    }
    void on_trigger_enter(Collider& other) override {
        ++enters;
        last_other = other.object().name();
    }
    void on_trigger_exit(Collider& other) override {
        ++exits;
        last_other = other.object().name();
    }
};
ONESCREEN_COMPONENT(contact_probe);

const char* k_ground = R"({"name": "ground", "position": [0, -0.5, 0],
    "components": [{"class": "BoxCollider", "size": [40, 1, 40]}, {"class": "contact_probe"}]})";

std::string scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + k_ground + (objects.empty() ? "" : ",") + objects +
           "]}";
}

template <class T> T& comp(SceneObject& o) {
    T* t = o.get_component<T>();
    if (!t) throw std::runtime_error("missing component");
    return *t;
}

// Physics steps in `frames` frames of 1/60 s with the default 0.02 s step.
int steps_in(Game& g, int frames) {
    int before = int(std::floor(g.rt.game_time() / 0.02 + 1e-6));
    g.step(frames);
    return int(std::floor(g.rt.game_time() / 0.02 + 1e-6)) - before;
}

TEST(Physics3D, RestingBoxGetsOneBeginAContinueEachStepAndOneEnd) {
    Game g;
    g.load(scene(R"({"name": "box", "position": [0, 0.55, 0], "components": [
        {"class": "BoxCollider"}, {"class": "RigidBody"}, {"class": "contact_probe"}]})"));
    g.step(30);
    SceneObject& box = g.obj("box");
    auto& p = comp<contact_probe>(box);
    auto& ground = comp<contact_probe>(g.obj("ground"));
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    ASSERT_EQ(p.begins, 1);
    EXPECT_EQ(p.last_other, "ground");
    EXPECT_FALSE(p.other_had_body);
    for (Vec3 n : p.begin_normals) EXPECT_GT(n.y, 0.99f);
    EXPECT_EQ(ground.begins, 1);
    for (Vec3 n : ground.begin_normals) EXPECT_LT(n.y, -0.99f); // from the box into the ground
    EXPECT_TRUE(ground.other_had_body);

    int stays = p.stays;
    int steps = steps_in(g, 30);
    EXPECT_EQ(p.stays - stays, steps);
    EXPECT_EQ(p.ends, 0);

    box.set_position({0, 5, 0}); // moving the object moves the body
    g.step(2);
    EXPECT_EQ(p.ends, 1);
    EXPECT_EQ(ground.ends, 1);
    EXPECT_LT(box.position().y, 5.0f);
    EXPECT_GT(box.position().y, 4.8f);
}

// Nothing takes continue moments, so the world stops reporting stays; a component that does,
// added to the collider's object or to its body's, gets them from the next step.
TEST(Physics3D, ContinuesStopWhenNoComponentTakesThemAndResumeForANewOne) {
    Game g;
    g.load(R"({"objects": [
        {"name": "ground", "position": [0, -0.5, 0], "components": [
            {"class": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "box", "position": [0, 0.55, 0], "components": [{"class": "RigidBody"}],
         "children": [{"name": "shell", "components": [{"class": "BoxCollider"}]}]}]})");
    g.step(20);
    Physics3D& p = Physics3D::of(g.rt);
    SceneObject& box = g.obj("box");
    SceneObject& shell = g.obj("box/shell");
    physics3d::ColliderId shell_col = comp<Collider>(shell).id();
    physics3d::ColliderId ground_col = comp<Collider>(g.obj("ground")).id();
    EXPECT_FALSE(p.world().stay_reports(shell_col));
    EXPECT_FALSE(p.world().stay_reports(ground_col));

    auto* on_body = static_cast<contact_probe*>(box.add_component("contact_probe"));
    int steps = steps_in(g, 10);
    EXPECT_EQ(on_body->stays, steps);
    EXPECT_TRUE(p.world().stay_reports(shell_col));
    EXPECT_FALSE(p.world().stay_reports(ground_col));
    auto* on_ground = static_cast<contact_probe*>(g.obj("ground").add_component("contact_probe"));
    steps = steps_in(g, 10);
    EXPECT_EQ(on_ground->stays, steps);
    EXPECT_EQ(on_ground->begins, 0);

    // The body's probe switched off: the ground's still gets them, the body's none.
    on_body->set_enabled(false);
    int body_before = on_body->stays, ground_before = on_ground->stays;
    steps = steps_in(g, 10);
    EXPECT_EQ(on_body->stays, body_before);
    EXPECT_EQ(on_ground->stays - ground_before, steps);
}

// Three resting boxes side by side, "a", "b" and "c", followed by more objects.
std::string three_boxes(const std::string& more) {
    return scene(R"(
        {"name": "a", "position": [-3, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "b", "position": [0, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "c", "position": [3, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]},
        )" + more);
}

// Each kind of change to a sleeping body must get through to the world.
TEST(Physics3D, SleepingBodiesStillTakeChangesOfFieldsPosesAndLayers) {
    Game g;
    g.load(three_boxes(R"(
        {"name": "shelf", "position": [0, 3, 8], "components": [
            {"class": "BoxCollider", "size": [2, 0.2, 2]}]})"));
    for (int i = 0; i < 400 && !comp<RigidBody>(g.obj("c")).sleeping(); ++i) g.step(1);
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(comp<RigidBody>(g.obj(name)).sleeping());

    comp<BoxCollider>(g.obj("a")).size = {1, 2, 1}; // rebuilt: pushed up out of the ground
    g.obj("b").set_position({0, 4, 0});             // teleported: falls back
    Physics3D& p = Physics3D::of(g.rt);
    p.set_layers_collide(0, 6, false);
    g.obj("c").set_layer(6); // no longer meets the ground: falls through
    g.obj("shelf").set_position({0, 5, 8});
    g.step(3);
    EXPECT_GT(g.obj("b").position().y, 3.5f);
    g.step(60);
    EXPECT_NEAR(g.obj("a").position().y, 1.0f, 0.05f);
    EXPECT_NEAR(g.obj("b").position().y, 0.5f, 0.05f);
    EXPECT_LT(g.obj("c").position().y, -1.0f);
    EXPECT_FALSE(p.layers_collide(6, 0));
    auto hit = p.ray_cast({0, 10, 8}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &g.obj("shelf"));
    EXPECT_NEAR(hit->point.y, 5.1f, 1e-3f);

    // What they rest on is rebuilt (its friction changed): they wake, and the contacts go on.
    auto& ground = comp<contact_probe>(g.obj("ground"));
    auto asleep = [&] {
        return comp<RigidBody>(g.obj("a")).sleeping() && comp<RigidBody>(g.obj("b")).sleeping();
    };
    for (int i = 0; i < 400 && !asleep(); ++i) g.step(1);
    ASSERT_TRUE(asleep());
    int ends = ground.ends, begins = ground.begins;
    comp<BoxCollider>(g.obj("ground")).friction = 0.3f;
    g.step(10);
    EXPECT_EQ(ground.ends, ends);
    EXPECT_EQ(ground.begins, begins);
    EXPECT_NEAR(g.obj("b").position().y, 0.5f, 0.02f);

    p.set_layers_collide(3, 32, false);
    EXPECT_EQ(g.log.count(LogLevel::error, "layers 3 and 32 refused"), 1);
}

// Steps frames until one of them held a physics step.
void step_physics(Game& g) {
    for (int i = 0; i < 3 && steps_in(g, 1) == 0; ++i) {
    }
}

TEST(Physics3D, WhileNoFieldIsWrittenOnlyWhatMovedIsLookedAt) {
    Game g;
    g.load(three_boxes(R"(
        {"name": "holder", "position": [10, 0, 0], "children": [
            {"name": "post", "position": [0, 1, 0], "components": [{"class": "BoxCollider"}]}]},
        {"name": "rack"},
        {"name": "shelf", "position": [0, 1, -10], "components": [{"class": "BoxCollider"}]})"));
    Physics3D& p = Physics3D::of(g.rt);
    auto top_at = [&](float x, float z) {
        auto hit = p.ray_cast({x, 10, z}, {0, -1, 0});
        char y[16];
        std::snprintf(y, sizeof y, " %.2f", hit ? hit->point.y : 0.0f);
        return hit ? hit->object->name() + y : std::string();
    };
    for (int i = 0; i < 400 && !comp<RigidBody>(g.obj("c")).sleeping(); ++i) g.step(1);
    ASSERT_TRUE(comp<RigidBody>(g.obj("a")).sleeping());
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 0u) << "all asleep, nothing moved";

    // A teleported body is looked at once; falling, its own write-backs need no look.
    g.obj("b").set_position({0, 4, 0});
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 2u) << "b's body and collider";
    for (int i = 0; i < 10; ++i) {
        step_physics(g);
        EXPECT_EQ(p.looked_at(), 0u) << "falling, step " << i;
    }
    EXPECT_LT(g.obj("b").position().y, 3.9f);

    // A static collider follows a moved ancestor; once re-parented, it follows the new one.
    g.obj("holder").set_position({12, 0, 0});
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 1u);
    EXPECT_EQ(top_at(12, 0), "post 1.50");
    g.obj("holder/post").set_parent(&g.obj("rack"));
    g.obj("holder").set_position({20, 0, 0}); // nothing watched below it now
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 1u) << "the re-parented post";
    g.obj("rack").set_position({0, 0, -4});
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 1u) << "the post under the rack";
    EXPECT_EQ(top_at(12, -4), "post 1.50");
    EXPECT_EQ(top_at(12, 0), "ground 0.00");

    // A layer that no longer meets the ground lets a sleeping body fall through.
    p.set_layers_collide(0, 6, false);
    g.obj("a").set_layer(6);
    g.step(60);
    EXPECT_LT(g.obj("a").position().y, -1.0f);

    // An object moved and destroyed in the same frame leaves no stale entry behind.
    g.obj("c").set_position({3, 2, 0});
    g.rt.destroy(g.obj("c"));
    g.step(3);
    EXPECT_EQ(g.rt.find("c"), nullptr);

    // A written field has every body and collider compared once, then only what moves again.
    for (int i = 0; i < 400 && !comp<RigidBody>(g.obj("b")).sleeping(); ++i) g.step(1);
    comp<BoxCollider>(g.obj("ground")).friction = 0.3f;
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 7u)
        << "a's and b's bodies; their, the ground's, post's and shelf's colliders";
    step_physics(g);
    EXPECT_EQ(p.looked_at(), 0u);
}

TEST(Physics3D, TriggersReachTheColliderAndTheBodyObjects) {
    Game g;
    // The falling collider sits on a child of the body's object: both hear the trigger.
    g.load(scene(R"(
        {"name": "gate", "position": [0, 4, 0], "components": [
            {"class": "BoxCollider", "trigger": true, "size": [3, 1, 3]}, {"class": "contact_probe"}]},
        {"name": "faller", "position": [0, 8, 0], "components": [
            {"class": "RigidBody"}, {"class": "contact_probe"}],
         "children": [{"name": "shell", "components": [
            {"class": "SphereCollider"}, {"class": "contact_probe"}]}]})"));
    g.step(150);
    auto& gate = comp<contact_probe>(g.obj("gate"));
    auto& body = comp<contact_probe>(g.obj("faller"));
    auto& shell = comp<contact_probe>(g.obj("faller/shell"));
    EXPECT_EQ(gate.enters, 1);
    EXPECT_EQ(gate.exits, 1);
    EXPECT_EQ(gate.last_other, "shell");
    for (contact_probe* p : {&body, &shell}) {
        EXPECT_EQ(p->enters, 1);
        EXPECT_EQ(p->exits, 1);
        EXPECT_EQ(p->begins, 1); // landed on the ground
    }
    EXPECT_NEAR(g.obj("faller").position().y, 0.5f, 0.05f);
    EXPECT_EQ(comp<Collider>(g.obj("faller/shell")).attached_body(),
              g.obj("faller").get_component<RigidBody>());
}

TEST(Physics3D, DisabledOrDestroyedCollidersEndTheirContactsCleanly) {
    Game g;
    g.load(scene(R"(
        {"name": "a", "position": [-3, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}, {"class": "contact_probe"}]},
        {"name": "b", "position": [3, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}, {"class": "contact_probe"}]})"));
    g.step(10);
    auto& ground = comp<contact_probe>(g.obj("ground"));
    ASSERT_EQ(ground.begins, 2);

    // Disabled: both sides hear the end at the next step; the body then falls.
    SceneObject& a = g.obj("a");
    comp<BoxCollider>(a).set_enabled(false);
    auto& pa = comp<contact_probe>(a);
    g.step(2);
    EXPECT_EQ(ground.ends, 1);
    EXPECT_EQ(pa.ends, 1);
    g.step(20);
    EXPECT_LT(a.position().y, 0.0f);
    EXPECT_EQ(ground.ends, 1);

    // Destroyed: the ground hears it, nothing reaches the destroyed object.
    g.rt.destroy(g.obj("b"));
    g.step(1);
    EXPECT_EQ(ground.ends, 2);
    EXPECT_EQ(ground.last_other, "b");
    EXPECT_EQ(g.rt.find("b"), nullptr);
    g.step(5);
    EXPECT_EQ(ground.ends, 2);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST(Physics3D, BodyAddedAtRunTimeTakesAnImpulseAtOnce) {
    Game g;
    g.load(scene(R"({"name": "item", "position": [0, 10, 0], "components": [
        {"class": "BoxCollider"}]})"));
    g.rt.set_gravity({0, 0, 0});
    g.step(1);
    SceneObject& item = g.obj("item");
    auto* rb = static_cast<RigidBody*>(item.add_component("RigidBody"));
    ASSERT_NE(rb, nullptr);
    rb->mass = 2;
    rb->add_force({6, 0, 0}, ForceMode::impulse); // m·v = 2·3
    g.step(3);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
    EXPECT_GT(item.position().x, 0.05f);
    // Removing the body leaves a static collider where the item is.
    g.rt.destroy(*rb);
    g.step(1);
    float x = item.position().x;
    g.step(3);
    EXPECT_NEAR(item.position().x, x, 1e-6f);
    auto hit = Physics3D::of(g.rt).ray_cast({x, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &item);
    EXPECT_EQ(hit->body, nullptr);
}

TEST(Physics3D, GravitySlowMotionKinematicAndFreezes) {
    Game g;
    g.load(scene(R"(
        {"name": "stack1", "position": [0, 0.5, 0], "components": [{"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "stack2", "position": [0, 1.5, 0], "components": [{"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "floater", "position": [5, 5, 0], "components": [
            {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false}]},
        {"name": "pusher", "position": [-8, 0.5, 5], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "pushed", "position": [-5, 0.5, 5], "components": [{"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "frozen", "position": [8, 3, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "freeze_position_y": true}]})"));
    g.rt.set_time_scale(0.2f);
    g.rt.set_fixed_step(0.004f);
    SceneObject& pusher = g.obj("pusher");
    for (int i = 0; i < 600; ++i) {
        pusher.set_position(pusher.position() + Vec3{0.01f, 0, 0});
        g.step(1);
    }
    EXPECT_NEAR(g.obj("stack2").position().y, 1.5f, 0.03f);
    EXPECT_NEAR(g.obj("stack2").position().x, 0, 0.03f);
    EXPECT_NEAR(g.obj("floater").position().y, 5, 1e-4f);
    EXPECT_NEAR(g.obj("frozen").position().y, 3, 1e-4f);
    EXPECT_NEAR(pusher.position().x, -2, 1e-3f);
    EXPECT_NEAR(pusher.position().y, 0.5f, 1e-4f);
    EXPECT_GT(g.obj("pushed").position().x, -1.5f);

    // Gravity read from the runtime at the next step; the floater's own switch turned on.
    g.rt.set_time_scale(1);
    g.rt.set_fixed_step(0.02f);
    g.rt.set_gravity({0, 9.81f, 0});
    comp<RigidBody>(g.obj("floater")).use_gravity = true;
    g.step(30);
    EXPECT_GT(g.obj("floater").position().y, 6);
    EXPECT_GT(g.obj("stack2").position().y, 2);
}

TEST(Physics3D, ABodyStoppedEveryFrameInMidAirKeepsSinking) {
    Game g;
    g.load(scene(R"({"name": "held", "position": [0, 5, 0], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody"}]})"));
    auto& rb = comp<RigidBody>(g.obj("held"));
    // Each step adds 0.196 m/s of fall, below the sleep threshold, and each frame takes it away.
    for (int i = 0; i < 600; ++i) {
        rb.set_velocity({});
        g.step(1);
    }
    EXPECT_FALSE(rb.sleeping());
    EXPECT_LT(g.obj("held").position().y, 5 - 1.5f) << "about 0.2 m a second for 10 s";
}

TEST(Physics3D, RayCastsFindTheNearestAndHonourTheDefaultMask) {
    Game g;
    g.load(scene(R"(
        {"name": "hidden", "layer": 2, "position": [0, 1, 2], "components": [{"class": "BoxCollider"}]},
        {"name": "wall", "position": [0, 1, 6], "components": [
            {"class": "BoxCollider", "size": [4, 4, 1]}, {"class": "RigidBody", "kinematic": true}]})"));
    g.step(1);
    Physics3D& p = Physics3D::of(g.rt);
    auto hit = p.ray_cast(Ray{{0, 1, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &g.obj("wall"));
    EXPECT_EQ(hit->body, g.obj("wall").get_component<RigidBody>());
    EXPECT_NEAR(hit->distance, 10.5f, 1e-3f);
    auto all = p.ray_cast({0, 1, -5}, {0, 0, 1}, k_infinity, ~0u);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->object, &g.obj("hidden"));
    EXPECT_FALSE(p.ray_cast({0, 1, -5}, {0, 0, 1}, 10));
    EXPECT_FALSE(p.ray_cast(Ray{{0, 1, -5}, {0, 0, 0}})); // a ray never set
    auto down = p.ray_cast({10, 5, 10}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object, &g.obj("ground"));
    EXPECT_NEAR(down->normal.y, 1, 1e-4f);
}

TEST(Physics3D, BallJointReconnectsWhenItsFieldChanges) {
    Game g;
    g.load(scene(R"(
        {"name": "hook1", "position": [0, 10, 0], "components": [
            {"class": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "hook2", "position": [4, 10, 0], "components": [
            {"class": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "bob", "position": [0, 8, 0], "components": [
            {"class": "SphereCollider", "radius": 0.3}, {"class": "RigidBody"},
            {"class": "BallJoint", "anchor": [0, 2, 0], "axis": [0, 1, 0], "swing_limit": 30,
             "connected_body": {"component": "RigidBody", "object": "hook1"}}]})"));
    g.step(60);
    SceneObject& bob = g.obj("bob");
    EXPECT_NEAR(distance(bob.position(), {0, 10, 0}), 2, 0.02f);
    // Moving the hook carries the bob along.
    g.obj("hook1").set_position({1, 10, 0});
    g.step(60);
    EXPECT_NEAR(distance(bob.position(), {1, 10, 0}), 2, 0.02f);
    EXPECT_LT(angle_between(bob.position() - Vec3{1, 10, 0}, Vec3::down()), 32.0f);
    // Re-connected to the second hook: the bob now hangs from it.
    bob.set_position({4, 8, 0});
    bob.set_rotation(Quat::identity());
    comp<BallJoint>(bob).connected_body = g.obj("hook2").get_component<RigidBody>();
    g.step(60);
    EXPECT_NEAR(distance(bob.position(), {4, 10, 0}), 2, 0.02f);
    // Cleared: it holds to the world where it is.
    comp<BallJoint>(bob).connected_body = nullptr;
    g.obj("hook2").set_position({20, 10, 0});
    g.step(60);
    EXPECT_NEAR(distance(bob.position(), {4, 10, 0}), 2, 0.05f);
}

// A joint's solver passes decide how tightly it holds under load: a heavy weight on a light
// link stretches a joint given one pass, and the same joint given forty, set in play, pulls it
// back together.
TEST(Physics3D, JointSolverIterationsHoldALoadedChain) {
    Game g;
    g.load(scene(R"(
        {"name": "hook", "position": [0, 10, 0], "components": [
            {"class": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "link", "position": [0, 9, 0], "components": [
            {"class": "SphereCollider", "radius": 0.1}, {"class": "RigidBody", "mass": 1},
            {"class": "BallJoint", "anchor": [0, 1, 0], "swing_limit": 180, "twist_limit": 180,
             "solver_iterations": 1,
             "connected_body": {"component": "RigidBody", "object": "hook"}}]},
        {"name": "weight", "position": [0, 8, 0], "components": [
            {"class": "SphereCollider", "radius": 0.1}, {"class": "RigidBody", "mass": 100},
            {"class": "BallJoint", "anchor": [0, 1, 0], "swing_limit": 180, "twist_limit": 180,
             "solver_iterations": 1,
             "connected_body": {"component": "RigidBody", "object": "link"}}]})"));
    auto stretch = [&] {
        return distance(g.obj("weight").position(), g.obj("hook").position()) - 2;
    };
    g.step(60);
    const float loose = stretch();
    for (const char* name : {"link", "weight"}) comp<BallJoint>(g.obj(name)).solver_iterations = 40;
    g.step(60);
    const float tight = stretch();
    EXPECT_GT(loose, 0.05f);
    EXPECT_LT(tight, loose / 5);
}

TEST(Physics3D, MoverStandsSlidesAndEntersTriggers) {
    Game g;
    g.load(scene(R"(
        {"name": "wall", "position": [0, 1, 3], "components": [{"class": "BoxCollider", "size": [20, 4, 1]}]},
        {"name": "pad", "position": [4, 1, 0], "components": [
            {"class": "BoxCollider", "trigger": true, "size": [1, 2, 6]}, {"class": "contact_probe"}]},
        {"name": "hero", "position": [0, 1.05, 0], "components": [{"class": "CharacterMover"}]})"));
    g.step(1);
    SceneObject& hero = g.obj("hero");
    auto& mover = comp<CharacterMover>(hero);
    for (int i = 0; i < 10; ++i) mover.move({0, -0.1f, 0});
    EXPECT_TRUE(mover.grounded());
    EXPECT_NEAR(hero.position().y, 1.0f, 0.05f);
    for (int i = 0; i < 40; ++i) {
        mover.move({0.1f, -0.05f, 0.1f});
        g.step(1);
    }
    EXPECT_NEAR(hero.position().x, 4.0f, 0.05f);
    EXPECT_NEAR(hero.position().z, 2.0f, 0.05f); // against the wall
    auto& pad = comp<contact_probe>(g.obj("pad"));
    EXPECT_EQ(pad.enters, 1);
    EXPECT_EQ(pad.last_other, "hero");
    // A teleport of the object moves the capsule too.
    hero.set_position({-5, 5, 0});
    mover.move({0, -10, 0});
    EXPECT_NEAR(hero.position().y, 1.0f, 0.05f);
    EXPECT_NEAR(hero.position().x, -5.0f, 1e-4f);
}

// The scene file's "physics" section sets which layers meet, for that scene only; a bad one is
// refused before anything is made.
TEST(Physics3D, SceneDataSetsTheLayerMatrixForItsScene) {
    Game g;
    const std::string boxes = R"(
        {"name": "ghost", "layer": 5, "position": [-2, 1, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "solid", "layer": 3, "position": [2, 1, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]})";
    std::string with = scene(boxes);
    with.insert(1, R"("physics": {"ignore_layers": [[0, 5], [7, 7]]},)");
    g.load(with);
    Physics3D& p = Physics3D::of(g.rt);
    EXPECT_FALSE(p.layers_collide(5, 0));
    EXPECT_FALSE(p.layers_collide(7, 7));
    EXPECT_TRUE(p.layers_collide(3, 0));
    g.step(60);
    EXPECT_LT(g.obj("ghost").position().y, -1.0f);
    EXPECT_NEAR(g.obj("solid").position().y, 0.5f, 0.02f);

    g.load(scene(boxes), "again"); // no section: every layer meets again
    EXPECT_TRUE(p.layers_collide(5, 0));
    g.step(60);
    EXPECT_NEAR(g.obj("ghost").position().y, 0.5f, 0.02f);

    struct Case {
        const char* section;
        const char* error;
    };
    const Case bad[] = {{R"({"ignore_layers": [[0, 32]]})", "0..31"},
                        {R"({"ignore_layers": [0, 1]})", "pair of layers"},
                        {R"({"gravity": [0, 1]})", "[x, y, z]"},
                        {R"({"gravity_2d": [0, "1"]})", "[x, y]"},
                        {R"({"fixed_step": 0})", "0.001 to 0.1"},
                        {R"({"gravity_3d": [0, 1, 0]})", "unknown key 'gravity_3d'"},
                        {R"([1])", "expected an object"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.section);
        std::string error;
        std::string text = std::string(R"({"physics": )") + c.section + R"(, "objects": []})";
        EXPECT_FALSE(g.rt.load_scene_text("bad", text, &error));
        EXPECT_NE(error.find("physics"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(g.rt.active_scene_name(), "again");
}

// A body's colliders on different layers each meet the others by their own layer: the keel
// on a layer the ground ignores passes into it, the hull rests on it.
TEST(Physics3D, EachColliderOfABodyHasItsOwnLayer) {
    Game g;
    std::string text = scene(R"(
        {"name": "boat", "position": [0, 3, 0], "components": [{"class": "RigidBody"}],
         "children": [
            {"name": "hull", "components": [{"class": "BoxCollider", "size": [2, 1, 2]}]},
            {"name": "keel", "position": [0, -1, 0], "components": [
                {"class": "BoxCollider", "size": [0.5, 1, 0.5], "layer": 4}]}]},
        {"name": "probe", "position": [4, 3, 0], "components": [
            {"class": "SphereCollider", "layer": 4}, {"class": "RigidBody"}]})");
    text.insert(1, R"("physics": {"ignore_layers": [[0, 4]]},)");
    g.load(text);
    g.step(120);
    EXPECT_NEAR(g.obj("boat").position().y, 0.5f, 0.03f); // the hull's bottom on the ground
    EXPECT_LT(g.obj("probe").position().y, -1.0f);
    auto& keel = comp<BoxCollider>(g.obj("boat/keel"));
    EXPECT_EQ(keel.effective_layer(), 4);
    EXPECT_EQ(comp<BoxCollider>(g.obj("boat/hull")).effective_layer(), 0);
    // Ray casts go by each collider's own layer too.
    auto hit = Physics3D::of(g.rt).ray_cast({0, -0.8f, 5}, {0, 0, -1}, 10, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &keel);
}

// A resting contact whose manifold points drift just above the surface and back is one
// touch: it began once and goes on.
TEST(Physics3D, AFlickeringRestingContactBeginsOnce) {
    Game g;
    g.load(scene(R"({"name": "box", "position": [0, 0.499, 0], "components": [
        {"class": "BoxCollider"}, {"class": "RigidBody", "use_gravity": false},
        {"class": "contact_probe"}]})"));
    SceneObject& box = g.obj("box");
    auto& rb = comp<RigidBody>(box);
    auto& p = comp<contact_probe>(box);
    for (int i = 0; i < 60; ++i) {
        box.set_position({0, i % 2 ? 0.5035f : 0.499f, 0});
        box.set_rotation(Quat{});
        rb.set_velocity({});
        rb.set_angular_velocity({});
        g.step(1);
    }
    EXPECT_EQ(p.begins, 1);
    EXPECT_EQ(p.ends, 0);
    box.set_position({0, 2, 0}); // clear of the ground: the touch ends
    rb.set_velocity({});
    g.step(3);
    EXPECT_EQ(p.ends, 1);
}

// A continuous body at 400 units per second stops at a 0.2-unit wall and still enters and
// leaves a thin trigger it crosses between two steps; a discrete one goes through.
TEST(Physics3D, FastContinuousBodiesMeetThinWallsAndTriggers) {
    Game g;
    g.load(scene(R"(
        {"name": "wall", "position": [10, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.2, 4, 4]}]},
        {"name": "gate", "position": [5, 3, 0], "components": [
            {"class": "BoxCollider", "size": [0.2, 4, 4], "trigger": true},
            {"class": "contact_probe"}]},
        {"name": "shot", "position": [0, 3, 0], "components": [
            {"class": "SphereCollider", "radius": 0.2},
            {"class": "RigidBody", "use_gravity": false, "continuous": true},
            {"class": "contact_probe"}]},
        {"name": "plain", "position": [0, 3, 8], "components": [
            {"class": "SphereCollider", "radius": 0.2},
            {"class": "RigidBody", "use_gravity": false}]},
        {"name": "plain_wall", "position": [10, 3, 8], "components": [
            {"class": "BoxCollider", "size": [0.2, 4, 4]}]})"));
    comp<RigidBody>(g.obj("shot")).set_velocity({400, 0, 0});
    comp<RigidBody>(g.obj("plain")).set_velocity({400, 0, 0});
    g.step(12);
    EXPECT_LT(g.obj("shot").position().x, 10.0f);
    EXPECT_GT(g.obj("plain").position().x, 10.5f);
    auto& gate = comp<contact_probe>(g.obj("gate"));
    EXPECT_EQ(gate.enters, 1);
    EXPECT_EQ(gate.exits, 1);
    EXPECT_EQ(gate.last_other, "shot");
    auto& shot = comp<contact_probe>(g.obj("shot"));
    EXPECT_EQ(shot.enters, 1);
    EXPECT_GE(shot.begins, 1);
}

// A fast continuous body that ends a step inside a deep trigger enters it once: the crossing
// the sweep sees is the same entry the overlap reports on the next step.
TEST(Physics3D, FastContinuousBodyStoppingInsideATriggerEntersOnce) {
    Game g;
    g.load(scene(R"(
        {"name": "zone", "position": [13, 3, 0], "components": [
            {"class": "BoxCollider", "size": [20, 4, 4], "trigger": true},
            {"class": "contact_probe"}]},
        {"name": "shot", "position": [0, 3, 0], "components": [
            {"class": "SphereCollider", "radius": 0.2},
            {"class": "RigidBody", "use_gravity": false, "continuous": true},
            {"class": "contact_probe"}]})"));
    comp<RigidBody>(g.obj("shot")).set_velocity({400, 0, 0});
    for (int i = 0; i < 12; ++i) g.step(1);
    auto& zone = comp<contact_probe>(g.obj("zone"));
    EXPECT_EQ(zone.enters, 1);
    EXPECT_EQ(zone.exits, 1) << "and leaves once at the far side";
    EXPECT_GT(g.obj("shot").position().x, 24.0f);
}

// The mover climbs a step lower than its step height and stops at a higher one.
TEST(Physics3D, MoverClimbsStepsUpToItsStepHeight) {
    Game g;
    g.load(scene(R"(
        {"name": "low", "position": [2, 0.1, 0], "components": [
            {"class": "BoxCollider", "size": [2, 0.2, 2]}]},
        {"name": "high", "position": [2, 0.25, 6], "components": [
            {"class": "BoxCollider", "size": [2, 0.5, 2]}]},
        {"name": "a", "position": [0, 1.0, 0], "components": [
            {"class": "CharacterMover", "step_height": 0.3}]},
        {"name": "b", "position": [0, 1.0, 6], "components": [
            {"class": "CharacterMover", "step_height": 0.3}]})"));
    g.step(1);
    for (const char* name : {"a", "b"}) {
        auto& m = comp<CharacterMover>(g.obj(name));
        for (int i = 0; i < 30; ++i) {
            m.move({0.1f, -0.1f, 0});
            g.step(1);
        }
    }
    EXPECT_GT(g.obj("a").position().x, 2.9f); // over the step
    EXPECT_NEAR(g.obj("a").position().y, 1.2f, 0.03f);
    EXPECT_TRUE(comp<CharacterMover>(g.obj("a")).grounded());
    EXPECT_NEAR(g.obj("b").position().x, 0.5f, 0.05f); // against the 0.5 step
    EXPECT_NEAR(g.obj("b").position().y, 1.0f, 0.03f);
}

TEST(Physics3D, BadInputIsRefusedWithAnErrorNamingTheObject) {
    Game g;
    g.load(scene(R"(
        {"name": "heavy", "position": [0, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "mass": -2, "drag": -1}]},
        {"name": "flat", "position": [3, 0.5, 0], "scale": [1, 0, 1], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]},
        {"name": "neighbour", "position": [1.01, 0.5, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody"}]})"));
    g.step(5);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': mass"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': drag"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'flat': zero"), 1);
    auto& rb = comp<RigidBody>(g.obj("heavy"));
    EXPECT_EQ(rb.mass, 1.0f);

    float nan = std::nanf("");
    rb.add_force({nan, 0, 0});
    rb.set_velocity({0, std::numeric_limits<float>::infinity(), 0});
    rb.add_force({1e30f, 0, 0}, ForceMode::impulse);
    rb.mass = 0;
    g.obj("neighbour").set_position({nan, 0, 0});
    g.step(10);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': force"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': velocity"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': values too large"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'heavy': mass 0"), 1);
    EXPECT_EQ(g.log.count(LogLevel::error, "'neighbour': non-finite"), 1);
    for (const char* name : {"heavy", "flat", "neighbour"}) {
        SCOPED_TRACE(name);
        SceneObject& o = g.obj(name);
        EXPECT_TRUE(physics3d::finite(o.position()));
        EXPECT_TRUE(physics3d::finite(o.rotation()));
        EXPECT_GT(o.position().y, -0.01f);
        EXPECT_LT(o.position().y, 0.6f);
    }
    EXPECT_NEAR(g.obj("neighbour").position().x, 1.01f, 0.05f);
}

} // namespace

TEST(Physics3D, AFrozenBodyCarriedByAMovingParentFollowsItWhateverTheOrder) {
    // The child's body is rebuilt (its scale changes) after it is parented, which puts it after
    // the parent's body in the world: its unchanged pose must not hold it back.
    for (bool rebuilt : {false, true}) {
        Game g;
        g.load(R"({"objects": [
          {"name": "base", "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false}]},
          {"name": "crate", "position": [0, 0, 5], "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false, "freeze_position_x": true,
             "freeze_position_y": true, "freeze_position_z": true, "freeze_rotation_x": true,
             "freeze_rotation_y": true, "freeze_rotation_z": true}]}]})");
        g.step(2);
        SceneObject& crate = g.obj("crate");
        crate.set_parent(&g.obj("base"));
        if (rebuilt) crate.set_local_scale({1, 0.8f, 1});
        crate.set_position({0, 2, 0});
        g.step(1);
        g.obj("base").get_component<RigidBody>()->set_velocity({0, 0, 5});
        g.step(30);
        float z = g.obj("base").position().z;
        EXPECT_GT(z, 2) << rebuilt;
        EXPECT_NEAR(crate.position().z, z, 0.1f) << "carried along (rebuilt: " << rebuilt << ")";
        EXPECT_NEAR(crate.position().y, 2, 1e-4f);
    }
}
