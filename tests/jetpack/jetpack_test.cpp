// SPDX-License-Identifier: MIT
// The jetpack ball race: the player's ball climbing and sinking on "Jump", its boost cycle,
// the crash on obstacles (at boost speed too), the computer balls' cruise and bob, and the
// track pieces with the tags they answer to.
#include <gtest/gtest.h>

#include "engine/physics3d/physics3d.hpp"
#include "games/jetpack/jetpack.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Reads a field by name through the class info, so that tests can check state for which the class
// offers no accessor. An object without a component of that class gives a null value; the name
// itself has to be a field of the class.
Json field(Game& g, const std::string& path, const char* cls, const char* name) {
    for (const auto& c : g.obj(path).components())
        if (c->class_info()->name == cls) return c->class_info()->find_field(name)->dump(*c);
    return nullptr;
}

// The player's ball "b" (kinematic until the first press) and whatever `objects` adds.
std::string ball_scene(const std::string& fields, const std::string& objects = "",
                       const std::string& mass = "0.1") {
    // `fields` is pasted after the last field of ball_jetpack and `objects` after the ball, so
    // each has to begin with a comma unless it is empty. The flare starts inactive, which lets a
    // test see the boost switch it on.
    return R"({"templates": {"smash": {"name": "smash"}, "spark": {"name": "spark"}},
      "objects": [
        {"name": "b", "tag": "Player", "position": [0, 5, 0], "components": [
          {"class": "SphereCollider", "radius": 0.5},
          {"class": "RigidBody", "mass": )" +
           mass + R"(, "kinematic": true, "continuous": true,
           "freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true},
          {"class": "ball_jetpack", "flare": {"object": "b/flare"}, "smash": {"template": "smash"},
           "c": {"template": "spark"})" +
           fields + R"(}],
         "children": [{"name": "flare", "active": false}]})" +
           objects + "]}";
}

RigidBody& body(Game& g, const std::string& path = "b") {
    return *g.obj(path).get_component<RigidBody>();
}
int boost(Game& g) { return field(g, "b", "ball_jetpack", "z").get<int>(); }
// A virtual button stays as it was set, so one call covers all the frames until the next one.
void hold(Game& g, bool on) { g.rt.input().set_virtual_button("Jump", on); }

// A synthetic collision with `other`, whose object carries the tag looked at.
Collision touching(SceneObject& other) {
    // The contacts are left empty, so this suits handlers that go by the tag and not those that
    // look at normals.
    Collision c;
    c.object = &other;
    c.collider = other.get_component<Collider>();
    return c;
}

} // namespace

TEST(JetpackBall, WaitsKinematicThenClimbsAndSinksByFixedFoursUntilItCruises) {
    Game g;
    // Heavy: the push of 100 takes half a second to pass hor_speed.
    g.load(ball_scene(R"(, "up_speed": 7, "down_speed": 9, "turn_up_down": 30)", "", "5"));
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -29.8f, 0}));
    // Twenty frames under gravity would show a fall if the body were not kinematic.
    g.step(20);
    EXPECT_TRUE(body(g).kinematic);
    EXPECT_EQ(g.obj("b").position(), (Vec3{0, 5, 0})) << "waiting where it was placed";

    hold(g, true);
    g.step();
    EXPECT_FALSE(body(g).kinematic) << "the first press starts the race";
    g.step(4);
    // One frame of gravity is 29.8 / 60, about 0.5, which is why the vertical speeds here are
    // given a tolerance of 0.6.
    EXPECT_NEAR(body(g).velocity().y, 4, 0.6f) << "a fixed climb of 4, not up_speed";
    EXPECT_EQ(body(g).velocity().x, 0);
    const Vec3 nose = g.obj("b").forward();
    EXPECT_GT(nose.y, 0) << "pitched nose up";
    hold(g, false);
    // Four frames are enough to lower the nose from where it was, though not necessarily below the
    // horizon, so the check compares with the saved direction.
    g.step(4);
    EXPECT_NEAR(body(g).velocity().y, -4, 0.6f) << "a fixed sink of 4, not down_speed";
    EXPECT_LT(g.obj("b").forward().y, nose.y) << "pitching nose down";

    // Forward: pushed by 100 until past hor_speed, then held at it with the set speeds.
    EXPECT_EQ(field(g, "b", "ball_jetpack", "y"), 0);
    EXPECT_GT(body(g).velocity().z, 0.5f);
    // One second is well over the 0.5 s the push needs, so the ball is cruising afterwards and
    // sinks by 9, then climbs by 7, in place of the fixed 4.
    g.run_for(1.0);
    EXPECT_EQ(field(g, "b", "ball_jetpack", "y"), 1);
    EXPECT_NEAR(body(g).velocity().z, 10, 1e-3f);
    EXPECT_NEAR(body(g).velocity().y, -9, 0.6f);
    hold(g, true);
    g.step(3);
    EXPECT_NEAR(body(g).velocity().y, 7, 0.6f);
}

TEST(JetpackBall, BoostClimbsPast400ThenSlowsBackToCruisingAndAPickupRestartsIt) {
    Game g;
    g.load(ball_scene("", R"(, {"name": "pad", "tag": "pickup_speedz"},
                               {"name": "coin", "tag": "coinzzzz"})"));
    // The first press has to come before the boost: until then the body is kinematic and forces do
    // not move it.
    hold(g, true);
    g.step();
    hold(g, false);
    auto* ball = g.obj("b").get_component<game::ball_jetpack>();
    SceneObject& pad = g.obj("pad");
    // Calling the handler directly starts the boost at a known moment, without steering the ball
    // into the pad.
    ball->on_trigger_enter(*pad.add_component<BoxCollider>());
    EXPECT_EQ(boost(g), 1);
    float top = 0;
    int frames = 0;
    // The limit of 300 frames makes a boost that does not end fail at the check below instead of
    // hanging the test.
    while (boost(g) == 1 && frames++ < 300) {
        g.step();
        EXPECT_TRUE(g.obj("b/flare").active_self());
        // The peak is kept because the speed falls again once the boost is over.
        top = std::max(top, body(g).velocity().z);
    }
    EXPECT_EQ(boost(g), 2);
    EXPECT_GT(top, 400) << "nothing clamps it while boosting";

    g.step(10);
    EXPECT_EQ(boost(g), 2) << "still slowing down";
    ball->on_trigger_enter(*pad.get_component<Collider>());
    EXPECT_EQ(boost(g), 1) << "a pad taken while slowing restarts the boost";
    for (frames = 0; boost(g) != 0 && frames < 1200; ++frames) g.step();
    EXPECT_EQ(boost(g), 0);
    EXPECT_FALSE(g.obj("b/flare").active_self());
    // The extra frames give the cruising clamp time to act after the boost has ended.
    g.step(2);
    EXPECT_NEAR(body(g).velocity().z, 10, 1e-3f) << "clamped to hor_speed again";

    // Coins leave an effect at the ball; the ball does not take them.
    ball->on_trigger_enter(*g.obj("coin").add_component<SphereCollider>());
    // The effect is a copy of the "spark" template and is found under the template's name.
    ASSERT_NE(g.rt.find("spark"), nullptr);
    EXPECT_EQ(g.rt.find("spark")->position(), g.obj("b").position());
    // Taking the coin away is left to the coin's own component, which JetpackTrack tests below.
    EXPECT_TRUE(g.obj("coin").active_self());
}

TEST(JetpackBall, AtBoostSpeedAThinObstacleStopsItDeadAndAPressStartsItAgain) {
    Game g;
    // The pad spans z 0 to 1, so the ball starts touching it and the physics fires the trigger by
    // itself. At 300 units a second the ball covers 5 units a step, 25 times the thickness of the
    // wall, so it relies on the body's "continuous" setting to be stopped.
    g.load(ball_scene("", R"(,
        {"name": "pad", "tag": "pickup_speedz", "position": [0, 5, 0.5],
         "components": [{"class": "BoxCollider", "size": [3, 3, 1], "trigger": true}]},
        {"name": "wall", "tag": "obstaclez", "position": [0, 5, 60],
         "components": [{"class": "BoxCollider", "size": [6, 10, 0.2]}]})"));
    hold(g, true);
    g.step(2);
    hold(g, false);
    float top = 0;
    // The crash makes the body kinematic again, which ends the loop; 120 frames is the limit if it
    // does not happen.
    for (int f = 0; f < 120 && !body(g).kinematic; ++f) {
        g.step();
        top = std::max(top, body(g).velocity().z);
    }
    EXPECT_GT(top, 300) << "boosted: several units a step";
    ASSERT_TRUE(body(g).kinematic) << "crashed";
    const float z = g.obj("b").position().z;
    EXPECT_LT(z, 60) << "not passed through the wall";
    // The near face of the wall is at 59.9 and the ball's radius is 0.5, so it touches with its
    // centre near 59.4; the bounds leave some room around that.
    EXPECT_GT(z, 58);
    ASSERT_NE(g.rt.find("smash"), nullptr);
    g.step(30);
    // Exact equality is right here, since a kinematic body is not moved by forces or gravity.
    EXPECT_EQ(g.obj("b").position().z, z) << "stopped dead";

    const Quat before = g.obj("b").rotation();
    hold(g, true);
    g.step();
    EXPECT_FALSE(body(g).kinematic);
    EXPECT_NE(g.obj("b").rotation(), before) << "pitches while held";

    // Other tags do not crash it.
    body(g).set_kinematic(false);
    // The wall keeps its collider and changes only its tag, so the tag alone decides about the
    // crash.
    g.obj("wall").set_tag("Untagged");
    g.obj("b").get_component<game::ball_jetpack>()->on_collision_begin(touching(g.obj("wall")));
    EXPECT_FALSE(body(g).kinematic);
}

TEST(JetpackAi, CruisesClimbsToThirtyThenBobsAboveTwoPointFour) {
    Game g;
    // There is no player's ball in this scene, so the computer ball has to pick up the start from
    // the input itself.
    g.load(R"({"objects": [{"name": "a", "position": [0, 3, 0], "components": [
        {"class": "SphereCollider", "radius": 0.5},
        {"class": "RigidBody", "kinematic": true, "use_gravity": false, "mass": 0.1},
        {"class": "ai_players", "ai_hor_speed": 6, "ai_up_down_speed": 20}]}]})");
    g.step(10);
    EXPECT_TRUE(body(g, "a").kinematic) << "waits for the player's first press";
    hold(g, true);
    g.step();
    // Letting go at once shows that it needs the press just to start and then drives on alone.
    hold(g, false);
    EXPECT_FALSE(body(g, "a").kinematic);
    g.run_for(0.5);
    EXPECT_NEAR(body(g, "a").velocity().z, 6, 1e-3f);
    // After half a second at 20 a second it is near height 13, still well short of the turn at 30.
    EXPECT_NEAR(body(g, "a").velocity().y, 20, 1e-3f) << "climbing";
    float top = 0, bottom = 100;
    // Climbing from 2.4 to 30 takes about 1.4 s at 20 a second, so 600 frames, or 10 s, leave
    // plenty of room for going up and coming down.
    for (int f = 0; f < 600; ++f) {
        g.step();
        float h = g.obj("a").position().y;
        top = std::max(top, h);
        if (field(g, "a", "ai_players", "v") == 1) bottom = std::min(bottom, h);
    }
    EXPECT_GT(top, 30);
    // One step covers 20 / 60, about 0.33, so the ball passes each limit by a little before it
    // turns; the bounds allow for a few steps of that.
    EXPECT_LT(top, 31.5f);
    EXPECT_LT(bottom, 2.4f) << "came down once it had been above 30";
    EXPECT_GT(bottom, 1.5f);
    EXPECT_EQ(g.obj("a").position().x, 0);
}

TEST(JetpackTrack, PiecesAnswerOnlyToTheirTags) {
    Game g;
    g.load(R"({"templates": {"fx": {"name": "fx"}}, "objects": [
        {"name": "panel", "active": false},
        {"name": "player", "tag": "Player", "position": [1, 2, 3],
         "components": [{"class": "SphereCollider"}]},
        {"name": "stone", "tag": "road", "components": [{"class": "SphereCollider"}]},
        {"name": "line", "tag": "finish_line", "components": [{"class": "SphereCollider"}]},
        {"name": "disc", "tag": "disc", "components": [{"class": "SphereCollider"}]},
        {"name": "pickup", "components": [{"class": "pickup", "a": {"template": "fx"},
                                           "p": {"object": "player"}}]},
        {"name": "coin", "components": [{"class": "coinz_collectz"}]},
        {"name": "finish", "components": [{"class": "finish_line", "f": {"object": "panel"}}]},
        {"name": "fallzz", "components": [{"class": "fallzz", "p": {"object": "panel"}}]},
        {"name": "fall_cube", "components": [{"class": "fall_cube", "r": {"object": "panel"}}]},
        {"name": "bar", "components": [{"class": "hit_bar_player", "r": {"object": "panel"}}]},
        {"name": "barrier", "components": [{"class": "front_barrier_script"}]},
        {"name": "snake", "components": [{"class": "ball_snake"}]}]})");
    Collider& player = *g.obj("player").get_component<Collider>();
    Collider& stone = *g.obj("stone").get_component<Collider>();

    struct Trigger {
        const char* piece;
        bool panel; ///< shows the panel besides deactivating itself
    };
    for (Trigger t : {Trigger{"pickup", false}, {"coin", false}, {"finish", true}}) {
        SCOPED_TRACE(t.piece);
        // The piece's script is the last component listed on its object, so back() finds it
        // without naming the class.
        Component& c = *g.obj(t.piece).components().back();
        c.on_trigger_enter(stone);
        EXPECT_TRUE(g.obj(t.piece).active_self()) << "not the player";
        c.on_trigger_enter(player);
        EXPECT_FALSE(g.obj(t.piece).active_self());
        EXPECT_EQ(g.obj("panel").active_self(), t.panel);
        // The panel is shared by the pieces, so it is hidden again before the next one is checked.
        g.obj("panel").set_active(false);
    }
    ASSERT_NE(g.rt.find("fx"), nullptr);
    // The player stands at (1, 2, 3), and 3 + 10 gives the 13.
    EXPECT_EQ(g.rt.find("fx")->position(), (Vec3{1, 2, 13})) << "10 ahead of p";

    struct Hit {
        const char* piece;
        // This is an object's name, not its tag: "line" carries the tag "finish_line" and "stone"
        // the tag "road".
        const char* tag_path;
        // True when the hit removes the piece; false when the piece stays and shows the panel
        // instead.
        bool destroys;
    };
    constexpr Hit hits[] = {{"fallzz", "line", false},
                            {"fall_cube", "stone", false},
                            {"bar", "player", false},
                            {"barrier", "player", true},
                            {"snake", "disc", true}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.piece);
        Component& c = *g.obj(h.piece).components().back();
        for (const char* other : {"player", "stone", "line", "disc"})
            if (std::string(other) != h.tag_path) c.on_collision_begin(touching(g.obj(other)));
        // A destroy that is put off to the end of the frame would show only after a step, so one
        // is run before looking for the piece.
        g.step();
        ASSERT_NE(g.rt.find(h.piece), nullptr) << "other tags do nothing";
        EXPECT_FALSE(g.obj("panel").active_self());
        c.on_collision_begin(touching(g.obj(h.tag_path)));
        // After this step the barrier and the snake are gone together with their components, so
        // `c` must not be used again.
        g.step();
        EXPECT_EQ(g.rt.find(h.piece) == nullptr, h.destroys);
        EXPECT_EQ(g.obj("panel").active_self(), !h.destroys);
        g.obj("panel").set_active(false);
    }
}

TEST(JetpackTrack, RedBallBouncesUpWithTheSameImpulseWhateverHitIt) {
    Game g;
    // The floor's top is at y 0 and the ball's lowest point at 1.5, so it arrives with some
    // downward speed. The bounce still gives 20 / 2 = 10 upwards, so that speed must not be
    // subtracted from it.
    g.load(R"({"objects": [
        {"name": "floor", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider",
                                                                 "size": [10, 1, 10]}]},
        {"name": "red", "position": [0, 2, 0], "components": [{"class": "SphereCollider",
          "radius": 0.5}, {"class": "RigidBody", "mass": 2},
          {"class": "red_ball_bounce", "force": 20}]}]})");
    auto& rb = body(g, "red");
    float up = 0;
    for (int f = 0; f < 60; ++f) {
        g.step();
        // Gravity slows the ball straight after the bounce, so the peak is what shows the impulse.
        up = std::max(up, rb.velocity().y);
    }
    EXPECT_NEAR(up, 10, 0.7f) << "impulse 20 on mass 2 from a standstill";
}
