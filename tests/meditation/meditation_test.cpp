// SPDX-License-Identifier: MIT
// Meditation walk: the figure walks to its waypoint only while something holds the screen or
// "Jump", the three trigger tags, and the enemies' frame-scaled slide turned back by walls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics3d/physics3d.hpp"
#include "games/meditation/meditation.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The walker at the origin (height 0.5) with seven waypoints ten apart along z, then x.
const char* k_walk = R"({"templates": {"splash": {"name": "splash"}}, "objects": [
    {"name": "panel", "active": false},
    {"name": "w0", "position": [0, 3, 10]}, {"name": "w1", "position": [10, 0, 10]},
    {"name": "w2", "position": [0, 0, 20]}, {"name": "w3", "position": [0, 0, 30]},
    {"name": "w4", "position": [0, 0, 40]}, {"name": "w5", "position": [0, 0, 50]},
    {"name": "w6", "position": [-5, 0, 50]},
    {"name": "tag", "components": [{"class": "SphereCollider", "trigger": true}]},
    {"name": "walker", "position": [0, 0.5, 0], "components": [
      {"class": "meditation_player", "move": 6, "final": {"object": "panel"},
       "splash": {"template": "splash"},
       "p": [{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, {"object": "w3"},
             {"object": "w4"}, {"object": "w5"}, {"object": "w6"}]}]}]})";

// Looks the component up on every call, so nothing is held across a scene load, which replaces the
// walker. Call it only while the k_walk scene is loaded.
game::meditation_player& walker(Game& g) {
    return *g.obj("walker").get_component<game::meditation_player>();
}
// Reads the field by name through the engine's class information and converts it from the dumped
// value, so renaming "x" would break this at run time and not when compiling.
int aimed(Game& g) {
    auto& w = walker(g);
    return w.class_info()->find_field("x")->dump(w).get<int>();
}
// The walker enters a trigger tagged `tag`.
void enter(Game& g, const char* tag) {
    // The tag has to be set before the call, because the handler chooses its action by it. The
    // handler is called directly since the walker has no collider that could overlap the sphere.
    g.obj("tag").set_tag(tag);
    walker(g).on_trigger_enter(*g.obj("tag").get_component<Collider>());
}

} // namespace

TEST(MeditationWalk, WalksTowardsTheWaypointOnlyWhileHeldKeepingItsHeight) {
    struct Hold {
        const char* name;
        std::function<void(Input&, bool)> set;
    };
    const Hold holds[] = {
        {"mouse", [](Input& in, bool on) { in.pointer_button(0, on); }},
        {"touch",
         [](Input& in, bool on) {
             in.touch_event(3, on ? TouchPhase::began : TouchPhase::ended, {100, 100});
         }},
        {"Jump", [](Input& in, bool on) { in.set_virtual_button("Jump", on); }},
        {"Space", [](Input& in, bool on) { in.key_event(Key::space, on); }},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        // A new game for each way of holding keeps the last one's input state and walker position
        // out of the next case.
        Game g;
        g.load(k_walk);
        g.step(10);
        EXPECT_EQ(g.obj("walker").position(), (Vec3{0, 0.5f, 0})) << "rests until held";
        h.set(g.rt.input(), true);
        // Three seconds at 6 units a second allow 18 units, yet the waypoint is only 10 away, so
        // overshooting would show. The waypoint is at y 3, so a walker that took over its height
        // would show too.
        g.step(30, 0.1f);
        EXPECT_EQ(g.obj("walker").position(), (Vec3{0, 0.5f, 10}))
            << "6 units a second for 3 s, stopping on the waypoint at its own height";
        h.set(g.rt.input(), false);
        g.step(10, 0.1f);
        EXPECT_EQ(g.obj("walker").position(), (Vec3{0, 0.5f, 10}));
    }
}

TEST(MeditationWalk, PointsAdvanceToTheSeventhWaypointOnlyAndTheOtherTagsAct) {
    Game g;
    g.load(k_walk);
    enter(g, "Untagged");
    EXPECT_EQ(aimed(g), 0);
    // Nine entries go three past the last step. The index stops at 6, the last of the seven
    // waypoints, so entries 7 to 9 must leave it unchanged.
    for (int i = 1; i <= 9; ++i) {
        enter(g, "point");
        EXPECT_EQ(aimed(g), std::min(i, 6));
    }
    g.rt.input().set_virtual_button("Jump", true);
    // Thirty seconds allow 180 units, far more than the roughly 50 to waypoint 6, so the walker
    // has time to arrive and must then stay.
    g.step(300, 0.1f);
    EXPECT_EQ(g.obj("walker").position(), (Vec3{-5, 0.5f, 50})) << "walking on to waypoint 6";

    EXPECT_FALSE(g.obj("panel").active_self());
    enter(g, "white_trig");
    // The frame is stepped before the lookups, so they hold even if the removal waits for the end
    // of the frame.
    g.step();
    EXPECT_EQ(g.rt.find("tag"), nullptr) << "the orb is gone";
    ASSERT_NE(g.rt.find("splash"), nullptr);
    // The walker is far from the orb, which still sits at the origin, so this position shows that
    // the splash appears at the walker.
    EXPECT_EQ(g.rt.find("splash")->position(), (Vec3{-5, 0.5f, 50}));
    EXPECT_FALSE(g.obj("panel").active_self());

    // A fresh load is needed because the object that enter() tags was removed by the orb step
    // above.
    g.load(k_walk);
    enter(g, "end_target");
    EXPECT_TRUE(g.obj("panel").active_self());
}

TEST(MeditationEnemies, SlideAlongTheirRightScaledByFrameTimeAndTurnAtWalls) {
    Game g;
    g.load(R"({"objects": [
        {"name": "wall", "tag": "wall", "position": [50, 0, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "hedge", "position": [60, 0, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "e", "rotation": [0, 90, 0], "components": [{"class": "SphereCollider"},
          {"class": "RigidBody", "use_gravity": false},
          {"class": "meditation_enemies", "speed": 120}]}]})");
    auto& body = *g.obj("e").get_component<RigidBody>();
    auto& enemy = *g.obj("e").get_component<game::meditation_enemies>();
    g.step(1, 1.0f / 60);
    // The enemy is turned 90 degrees about y, so its right is not the world's x axis and a slide
    // along a fixed world axis would fail.
    const Vec3 right = g.obj("e").right();
    EXPECT_LT(engine::distance(body.velocity(), right * 2.0f), 1e-3f) << "120 × 1/60 along right";
    g.step(1, 1.0f / 30);
    // The velocity itself is multiplied by the frame time, so it changes with the frame rate: 120
    // / 30 = 4, against 120 / 60 = 2 before.
    EXPECT_LT(engine::distance(body.velocity(), right * 4.0f), 1e-3f) << "twice at half the rate";

    // The collision is built by hand with only its object set, and the wall stands 50 units away,
    // so physics adds no contact of its own.
    Collision c;
    c.object = &g.obj("hedge");
    enemy.on_collision_begin(c);
    EXPECT_EQ(enemy.speed, 120) << "only walls turn it";
    c.object = &g.obj("wall");
    enemy.on_collision_begin(c);
    EXPECT_EQ(enemy.speed, -120);
    // A turn flips the sign of speed at once, but the body gets its new velocity only in the next
    // frame: -120 / 60 = -2.
    g.step(1, 1.0f / 60);
    EXPECT_LT(engine::distance(body.velocity(), right * -2.0f), 1e-3f);
    // Hitting the same wall again turns it back, so each contact flips the sign and no earlier
    // wall is remembered.
    enemy.on_collision_begin(c);
    EXPECT_EQ(enemy.speed, 120);
}
