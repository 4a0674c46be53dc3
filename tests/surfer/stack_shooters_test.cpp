// SPDX-License-Identifier: MIT
// The stack shooter variants: the "Jump" halt, the sliding enemies, the physics-step block,
// shrinking boxes lost on "stack_base", the shooter's fire held by the stack counter, bullets
// and points labels.
#include <gtest/gtest.h>

#include <cmath>

#include "games/surfer/stack_shooters.hpp"
#include "support/contact_helpers.hpp"

using namespace engine;
using game::ceiling_position;
using testing_support::count_named;
using testing_support::Game;
using testing_support::touching;

TEST(StackShooters, JumpHaltsTheCrossingBlockAndTheReleaseRestoresItsSpeed) {
    Game g;
    g.load(R"({"objects": [{"name": "block", "components": [
        {"class": "BoxCollider"}, {"class": "RigidBody", "use_gravity": false},
        {"class": "crossy_stack", "speed": 240, "x_speed": 60}]}]})");
    auto* s = g.obj("block").get_component<game::crossy_stack>();
    auto* rb = g.obj("block").get_component<RigidBody>();
    EXPECT_EQ(s->speed1, 240) << "copied at creation";
    g.step(2);
    // The velocity is speed × frame time: 240 / 60 = 4.
    EXPECT_NEAR(rb->velocity().z, 4, 1e-3f);
    g.rt.input().key_event(Key::space, true);
    g.step(3);
    EXPECT_EQ(s->speed, 0);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
    g.rt.input().key_event(Key::right, true);
    g.step(30);
    EXPECT_GT(rb->velocity().x, 0.5f) << "steering goes on while halted";
    g.rt.input().key_event(Key::space, false);
    g.step(1);
    EXPECT_EQ(s->speed, 240);

    // Past the line the release restores the speed for its frame only.
    g.obj("block").set_position({0, 0, 106});
    // At z = 106 the release and the line work against each other in one frame. The 0 read after
    // it shows that the line has the last word.
    g.rt.input().key_event(Key::space, true);
    g.step(1);
    g.rt.input().key_event(Key::space, false);
    g.step(1);
    EXPECT_EQ(s->speed, 0);
    // These are the same two static flags that the surfer's block raises past its line, so the
    // kicker and the camera can be told by either block.
    EXPECT_TRUE(game::ceiling_char::b && game::ceiling_camera::a);
}

TEST(StackShooters, EnemiesSlideBetweenTheLimitsBySine) {
    Game g;
    // The limits sit at y = 9 and z = 9, away from the enemy's 1 and 5, so a slide that also took
    // over their height or depth would fail the checks below.
    g.load(R"({"objects": [
        {"name": "l1", "position": [-2, 9, 9]}, {"name": "l2", "position": [2, 9, 9]},
        {"name": "enemy", "position": [0, 1, 5], "components": [
          {"class": "crossy_stack_enemy", "speed": 3, "lerp_pos1": {"object": "l1"},
           "lerp_pos2": {"object": "l2"}}]}]})");
    for (int i = 0; i < 4; ++i) {
        g.step(7);
        // The sine's range of -1 to 1 is mapped to 0 to 1 between the limits. The four samples go
        // from 3 × 7/60 = 0.35 rad (x about 0.69) to 1.4 rad (x about 1.97).
        float s = (std::sin(3 * float(g.rt.game_time())) + 1) / 2;
        Vec3 p = g.obj("enemy").position();
        EXPECT_NEAR(p.x, -2 + 4 * s, 1e-4f);
        EXPECT_EQ(p.y, 1);
        EXPECT_EQ(p.z, 5);
    }
}

namespace {

// Builds the whole scene for each test that declares one. The new counter object sets the static
// stack count back to zero, so the shooter starts with an empty stack. "on" lies 0.5 above
// "board", which lets a test tell which of the two a box is stacked on.
struct Wall : Game {
    Wall() {
        load(R"({"templates": {
              "points": {"name": "points", "components": [
                {"class": "TextLabel", "text": "+10"}, {"class": "wall_shoot_points"}]},
              "bullet": {"name": "bullet", "components": [
                {"class": "stack_shooter_bulletzz", "speed": 10,
                 "points": {"template": "points"}}]}},
            "objects": [
              {"name": "counter", "components": [{"class": "ceiling_position"}]},
              {"name": "base", "position": [0, 0, 10], "components": [
                {"class": "BoxCollider"}, {"class": "RigidBody", "use_gravity": false},
                {"class": "wall_shoot_main", "speed": 100, "x_speed": 50}],
               "children": [{"name": "board", "tag": "Player"}, {"name": "rider"},
                            {"name": "on", "position": [0, 0.5, 0]}]},
              {"name": "box1", "position": [3, 0, 20], "components": [
                {"class": "RigidBody", "use_gravity": false},
                {"class": "wall_shoot_collects", "top_char": {"object": "base/rider"},
                 "boxx": {"object": "base/on"}}]},
              {"name": "box2", "position": [3, 0, 24], "components": [
                {"class": "RigidBody", "use_gravity": false},
                {"class": "wall_shoot_collects", "top_char": {"object": "base/rider"},
                 "boxx": {"object": "base/on"}}]},
              {"name": "gun", "position": [0, 2, 0], "components": [
                {"class": "stack_shooter_bullets", "bullets_prefab": {"template": "bullet"}}]},
              {"name": "hurdle", "tag": "stack_base"},
              {"name": "pillar", "tag": "obstacle", "position": [1, 2, 8]}]})");
        b1 = &obj("box1");
        b2 = &obj("box2");
        box1 = b1->get_component<game::wall_shoot_collects>();
        box2 = b2->get_component<game::wall_shoot_collects>();
    }
    // Kept as pointers because stacking moves the boxes below "base", where a look-up by their old
    // path fails. A pointer is of no use once its box has been removed.
    SceneObject *b1, *b2;
    game::wall_shoot_collects *box1, *box2;
};

} // namespace

TEST(StackShooters, TheWallBlockMovesInThePhysicsStepOnly) {
    Wall g;
    auto* rb = g.obj("base").get_component<RigidBody>();
    // Half a fixed step of 0.02 s: the first frame must leave the block at rest, and the second
    // completes the step and gives 100 × 0.02 = 2.
    g.step(1, 0.01f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f) << "no physics step in a 0.01 s frame";
    g.step(1, 0.01f);
    EXPECT_NEAR(rb->velocity().z, 100 * 0.02f, 1e-3f) << "speed × the fixed step";
}

TEST(StackShooters, BoxesShrinkStackOnTheReferenceAndAreLostOnceOnStackBase) {
    Wall g;
    // Contacts are handed over by direct call, so no collider is needed. The repeat on box1 must
    // change nothing: counted again, it would put box2 a level too high.
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    g.box1->on_collision_begin(touching(g.obj("base/board")));
    g.box2->on_collision_begin(touching(g.obj("base/board")));
    EXPECT_EQ(ceiling_position::aaaa, 2);
    EXPECT_EQ(g.b1->parent(), &g.obj("base"));
    // A box goes 0.35 × the new count above boxx: 0.85 for the first, 1.2 for the second. The
    // rider ends 0.2 above the top box, at 1.4.
    EXPECT_EQ(g.b1->position(), (Vec3{0, 0.5f + 0.35f, 10})) << "on boxx, not on the board";
    EXPECT_NEAR(g.b2->position().y, 0.5f + 0.7f, 1e-5f);
    EXPECT_NEAR(g.obj("base/rider").position().y, 0.5f + 0.7f + 0.2f, 1e-5f);
    EXPECT_NEAR(g.b1->local_scale().y, 1 / 1.2f, 1e-6f) << "shrunk once";
    EXPECT_NEAR(g.b2->local_scale().y, 1 / 1.2f, 1e-6f);

    // Two contacts with the hurdle take one from the count, so 2 becomes 1 and not 0.
    g.box1->on_collision_begin(touching(g.obj("hurdle")));
    g.box1->on_collision_begin(touching(g.obj("hurdle")));
    EXPECT_EQ(ceiling_position::aaaa, 1);
    EXPECT_EQ(g.b1->parent(), &g.obj("base")) << "stays on the stack until it goes";
    // Brackets the removal delay: the box is still there at 0.9 s and gone by 1.1 s. It is looked
    // up by name, since b1 may not be used after the removal.
    g.run_for(0.9);
    EXPECT_EQ(count_named(g, "box1"), 1);
    g.run_for(0.2);
    EXPECT_EQ(count_named(g, "box1"), 0) << "gone after 1 s";
    EXPECT_EQ(ceiling_position::aaaa, 1);

    g.rt.input().key_event(Key::z, true);
    g.step();
    EXPECT_TRUE(g.box2->d);
    EXPECT_EQ(g.b2->parent(), nullptr) << "the Z kick, as the surfer's boxes";
}

TEST(StackShooters, TheShooterFiresFromTwoBoxesUntilTheStackIsEmpty) {
    Wall g;
    auto bullets = [&] { return count_named(g, "bullet"); };
    g.run_for(1);
    EXPECT_EQ(bullets(), 0) << "holding fire with an empty stack";
    // Written directly in place of stacking boxes; the counter component turns the number into the
    // shooter's hold flag.
    ceiling_position::aaaa = 1;
    g.run_for(0.5);
    EXPECT_EQ(bullets(), 0) << "one box is not enough";
    ceiling_position::aaaa = 2;
    // Bullets last 1.5 s, so after 1 s of fire none has gone yet and the count equals the shots
    // fired, give or take the frames at either end.
    g.run_for(1);
    EXPECT_NEAR(bullets(), 20, 2) << "20 shots a second";
    for (auto* o : g.rt.all_objects())
        if (o->name() == "bullet") {
            EXPECT_NEAR(o->position().x, 0, 1e-5f);
            EXPECT_EQ(o->rotation(), Quat::identity());
        }
    ceiling_position::aaaa = 1;
    g.run_for(0.5);
    // Another half second adds about 10 to the 20 already flying. The bound of 25 leaves room for
    // the oldest ones reaching the end of their time.
    int firing = bullets();
    EXPECT_GT(firing, 25) << "back to one box: still firing";
    ceiling_position::aaaa = 0;
    // Longer than a bullet's 1.5 s, so even one fired just before the count fell to zero is gone.
    // A bullet left over would mean that fire went on.
    g.run_for(1.6);
    EXPECT_EQ(bullets(), 0) << "stopped at zero, and every bullet gone after 1.5 s";
}

TEST(StackShooters, BulletsRemoveObstaclesAndLeaveOneLabelEach) {
    Wall g;
    // Made directly from the template. The gun holds fire on the empty stack, so the bullets
    // counted below are the ones this test makes.
    SceneObject* b = g.rt.instantiate(*g.rt.find_template("bullet"), {0, 2, 0}, Quat::identity());
    auto* bullet = b->get_component<game::stack_shooter_bulletzz>();
    g.step(1, 0.02f);
    EXPECT_NEAR(b->position().z, 0.2f, 1e-4f) << "speed × step along its own z";
    bullet->on_collision_begin(touching(g.obj("box2")));
    g.step();
    EXPECT_EQ(count_named(g, "bullet"), 1) << "only obstacles stop it";

    SceneObject* other =
        g.rt.instantiate(*g.rt.find_template("bullet"), {0, 2, 0}, Quat::identity());
    // Both hits come before the next frame. The pillar is still there for the second one, so each
    // bullet leaves its own label.
    bullet->on_collision_begin(touching(g.obj("pillar")));
    other->get_component<game::stack_shooter_bulletzz>()->on_collision_begin(
        touching(g.obj("pillar")));
    EXPECT_EQ(count_named(g, "points"), 2) << "two hits in one step, two labels";
    for (auto* o : g.rt.all_objects())
        if (o->name() == "points") {
            // The label appears 1 nearer along z than the pillar at (1, 2, 8), tipped 20 degrees
            // about x.
            EXPECT_EQ(o->position(), (Vec3{1, 2, 7}));
            EXPECT_NEAR(o->euler_angles().x, 20, 1e-3f);
        }
    g.step();
    EXPECT_EQ(g.rt.find("pillar"), nullptr);
    EXPECT_EQ(count_named(g, "bullet"), 0);

    // The labels rise and drift away, and go after their time.
    SceneObject* label = nullptr;
    for (auto* o : g.rt.all_objects())
        if (o->name() == "points") label = o;
    ASSERT_NE(label, nullptr);
    // Copied while the label lives; the label pointer is not used again after the final run, by
    // whose end the object is gone.
    Vec3 at = label->position();
    g.step(6);
    EXPECT_GT(label->position().y, at.y + 0.4f);
    EXPECT_GT(label->position().z, at.z);
    g.run_for(0.5);
    EXPECT_EQ(count_named(g, "points"), 0);
}
