// SPDX-License-Identifier: MIT
// The football run to goal (footballer, ball, defender, neutrals, chasers, keeper, goal,
// camera) and the pieces around it (goal-side defenders, keeper, goal trigger, landing
// switches, the rival on the character motor).
#include <gtest/gtest.h>

#include <cmath>

#include "frame/ambient.hpp"
#include "games/football/football.hpp"
#include "games/football/football_pieces.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The fragment is a bare "controllers" member without outer braces, so each scene puts "{" before
// it and its objects after it. Attack, Cover and Death can be entered from any state and nothing
// leads back to Idle, so a later is_state check still sees the last trigger that fired. No
// transition reads "run"; the tests look at the parameter itself.
const std::string k_controller = R"("controllers": {"p": {"parameters": {"run": "bool",
    "attack_1": "trigger", "cover": "trigger", "death": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle", "Attack", "Cover", "Death"],
      "transitions": [{"from": "*", "to": "Attack", "when": ["attack_1"]},
                      {"from": "*", "to": "Cover", "when": ["cover"]},
                      {"from": "*", "to": "Death", "when": ["death"]}]}]}})";

// A collision from `other` with no contact points, for the moments that look only at tags.
Collision touch(SceneObject& other) {
    Collision c;
    c.object = &other;
    // Objects such as "rock" and the untyped "ball" have no collider in their scenes, so a handler
    // tested this way must get by with the object and its tag.
    c.collider = other.get_component<Collider>();
    return c;
}

// Counts exact name matches among the runtime's objects. A lookup with find() yields a single
// object, so it could not tell one spawned "pow" or "crack" from two.
int count_named(Game& g, const std::string& name) {
    int n = 0;
    for (auto* o : g.rt.all_objects()) n += o->name() == name;
    return n;
}

// These flags are static members shared by every instance, so they outlive a Game and pass from
// one test to the next. The footballer test, for one, ends with foot_soccer::yo set, which is the
// very flag that makes the ball reset itself. Call this before loading a scene that uses these
// classes. goal::b is not included, because its test checks that creation clears it.
void reset_flags() {
    game::foot_footballer::yoyo = game::foot_footballer::aaaa = false;
    game::foot_soccer::yo = game::foot_soccer::aaaa = game::foot_soccer::bbbb = false;
    game::foot_cam::b = game::foot_goalchie::b = false;
}

} // namespace

// Runs the approach twice in the same Game to show that the slowdown happens once per round and
// not once per process. The scene has no camera, so the last part sets the arrival flag by hand.
TEST(Football, FootballerRunsThenSlowsTheGameOnceAtTheGoal) {
    reset_flags();
    // Gravity is off because there is no floor, which leaves the runner's own speed as the only
    // motion. The goal is just a position at z = 5, so the trigger point lies at z = 2.
    const std::string scene = "{" + k_controller + R"(, "objects": [
        {"name": "goal", "position": [0, 0, 5]},
        {"name": "runner", "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "AnimationController", "controller": "p"},
            {"class": "foot_footballer", "speed": 3, "goal": {"object": "goal"}}]}]})";
    Game g;
    g.load(scene);
    auto* f = g.obj("runner").get_component<game::foot_footballer>();
    auto* anim = g.obj("runner").get_component<AnimationController>();
    // A frame lasts 1/60 s, so 30 frames at speed 3 cover 1.5 units. That is still 3.5 from the
    // goal, and the game must run at normal speed.
    g.step(30);
    EXPECT_NEAR(g.obj("runner").position().z, 1.5f, 1e-3f);
    EXPECT_TRUE(anim->get_bool("run"));
    EXPECT_EQ(g.rt.time_scale(), 1);
    // Reaching z = 2 takes 40 frames in all. These 18 bring the total to 48, enough to pass the
    // threshold.
    g.run_for(0.3);
    EXPECT_EQ(f->speed, 0) << "within 3 units of the goal";
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.2f);
    EXPECT_TRUE(anim->is_state("Attack"));
    EXPECT_TRUE(game::foot_soccer::yo);
    auto* rb = g.obj("runner").get_component<RigidBody>();
    EXPECT_TRUE(rb->freeze_position_x && rb->freeze_rotation_y) << "frozen on every axis";

    // A reload is a new round: the runner starts at time scale 1 and slows the game again at
    // the goal.
    g.load(scene);
    // The first round left the time scale at 0.2 and the static flags set. Reloading into the same
    // Game would carry both over if nothing put them back.
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_FALSE(game::foot_footballer::aaaa);
    // The runner needs about 0.67 s to come within 3 units again, so 1.5 s leaves a wide margin.
    g.run_for(1.5);
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.2f);
    EXPECT_TRUE(g.obj("runner").get_component<AnimationController>()->is_state("Attack"));
    EXPECT_EQ(g.obj("runner").get_component<game::foot_footballer>()->speed, 0);

    // Once the camera has arrived, the footballer faces -z in every frame and takes "cover".
    game::foot_footballer::yoyo = true;
    // The yaw is moved off to 30 degrees first, so that reading 180 after a single frame proves
    // the turn is made by that frame.
    g.obj("runner").set_euler_angles({0, 30, 0});
    g.step(1);
    EXPECT_NEAR(g.obj("runner").euler_angles().y, 180, 1e-3f);
    EXPECT_TRUE(g.obj("runner").get_component<AnimationController>()->is_state("Cover"));
}

// Covers the two one-time actions of the ball: the kick, started by the key, and the reset,
// started by the static yo flag. Each is provoked a second time to show that it does not repeat.
TEST(Football, BallIsKickedOnceByTheAKeyAndResetOnceAtTheGoal) {
    reset_flags();
    const std::string scene = R"({"objects": [{"name": "ball", "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false},
        {"class": "foot_soccer", "force": 2}]}]})";
    Game g;
    g.load(scene);
    auto* rb = g.obj("ball").get_component<RigidBody>();
    // There is no footballer here to slow the game, so the slow motion is set by hand. The kick
    // then derives its fixed step from it: 0.02 x 0.2 = 0.004.
    g.rt.set_time_scale(0.2f);
    g.rt.input().key_event(Key::a, true);
    g.step(1);
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f) << "0.02 s x the time scale";
    // The velocity is read after some physics steps have run. With a force of 2 the result is 2 x
    // (-0.2, 0.8, 1) = (-0.4, 1.6, 2), and it stays there because gravity is off.
    g.run_for(0.2);
    EXPECT_NEAR(rb->velocity().x, -0.4f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.6f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
    // Releasing the key for a frame makes the next event a new press. Without it, an unchanged
    // velocity could simply mean that the key was still held.
    g.rt.input().key_event(Key::a, false);
    g.step(1);
    g.rt.input().key_event(Key::a, true);
    g.run_for(0.2);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f) << "kicked once for the whole run";

    // Stands in for the footballer stopping at the goal, which sets this flag in the full scene.
    // It stays true from here on, so only the ball's own record, bbbb, can keep the reset from
    // running again.
    game::foot_soccer::yo = true;
    g.step(1);
    EXPECT_TRUE(game::foot_soccer::bbbb);
    // The ball must be left non-kinematic, otherwise the velocity given to it below would have no
    // effect.
    EXPECT_FALSE(rb->kinematic);
    g.run_for(0.1);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f) << "the reset stopped it";
    // A fresh velocity is the probe: a second reset during the next 0.1 s would bring it back to
    // 0.
    rb->set_velocity({0, 0, 1});
    g.run_for(0.1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f) << "only once";
}

// The footballer stands still here, so the forward position can be checked separately from the
// steering.
TEST(Football, DefenderSteersSidewaysAheadOfTheFootballer) {
    Game g;
    g.load("{" + k_controller + R"(, "objects": [{"name": "f", "position": [0, 0, 4]},
        {"name": "d", "components": [{"class": "AnimationController", "controller": "p"},
            {"class": "foot_defender", "footballer": {"object": "f"}, "speed": 1.5,
             "rot_speed": 40}]}]})");
    g.rt.input().key_event(Key::right, true);
    g.run_for(0.5); // the axis reaches 1 after 1/3 s
    // The start values are taken after the axis has reached 1, so the next quarter second turns at
    // a constant rate: 40 x 1 x 0.25 = 10 degrees.
    float x0 = g.obj("d").position().x;
    float y0 = g.obj("d").euler_angles().y;
    g.run_for(0.25);
    auto* d = g.obj("d").get_component<game::foot_defender>();
    EXPECT_EQ(d->h, 1);
    EXPECT_NEAR(g.obj("d").euler_angles().y - y0, 10, 0.1f) << "rot_speed x h";
    // The full path is 2 x 1.5 x 0.25 = 0.75, but it follows the defender's own x axis, which has
    // turned by roughly 13 to 23 degrees. The share along world x is about 0.71, hence the limit
    // of 0.7.
    EXPECT_GT(g.obj("d").position().x - x0, 0.7f) << "2 x speed x h along its own x";
    // Moving along a turned x axis would also shift z. It still reads 4 + 1 because z is taken
    // from the footballer and not accumulated.
    EXPECT_NEAR(g.obj("d").position().z, 5, 1e-4f) << "one unit ahead of the footballer";
}

// Follows one neutral from recruitment to removal by calling the collision handler directly, so no
// physics contact is needed. The second neutral then meets the same chaser.
TEST(Football, NeutralsJoinThePlayerAndFallToOneChaser) {
    Game g;
    g.load("{" + k_controller + R"(, "objects": [
        {"name": "defender", "tag": "Player", "rotation": [0, 40, 0], "components": [{"class": "BoxCollider"}]},
        {"name": "n", "position": [2, 0, 0], "components": [{"class": "AnimationController", "controller": "p"},
            {"class": "foot_neutrals", "m": [0, 0, 1, 1], "defender": {"object": "defender"}}],
         "children": [{"name": "look", "components": [{"class": "MeshRenderer", "enabled": false}]}]},
        {"name": "n2", "position": [4, 0, 0], "components": [{"class": "AnimationController", "controller": "p"},
            {"class": "foot_neutrals", "defender": {"object": "defender"}}],
         "children": [{"name": "look", "components": [{"class": "MeshRenderer"}]}]},
        {"name": "enemy", "tag": "enemy", "components": [{"class": "BoxCollider"}]}]})");
    auto* look = g.obj("n/look").get_component<MeshRenderer>();
    EXPECT_TRUE(look->enabled()) << "its renderer is switched on at creation";
    auto* n = g.obj("n").get_component<game::foot_neutrals>();
    // The touched object's "Player" tag is what recruits the neutral. It takes the colour in m,
    // the tag, the defender's heading and the running state, and becomes the defender's child,
    // which is why its path changes to "defender/n".
    n->on_collision_begin(touch(g.obj("defender")));
    EXPECT_EQ(look->material(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(g.obj("defender/n").tag(), "Player");
    // The defender is turned by 40 degrees, so keeping the local position instead would have put
    // the neutral at x = 2 x cos 40, about 1.53.
    EXPECT_NEAR(g.obj("defender/n").position().x, 2, 1e-4f) << "keeps its world place";
    EXPECT_NEAR(g.obj("defender/n").euler_angles().y, 40, 1e-3f);
    EXPECT_TRUE(g.obj("defender/n").get_component<AnimationController>()->get_bool("run"));

    // The chaser loses its tag in the same call, which limits it to one victim.
    n->on_collision_begin(touch(g.obj("enemy")));
    EXPECT_EQ(g.obj("enemy").tag(), "Untagged");
    // The removal is checked after a frame has run. The pointer n belongs to the destroyed object
    // and must not be used from here on.
    g.step(1);
    EXPECT_EQ(g.rt.find("defender/n"), nullptr) << "destroyed by the chaser";
    g.obj("n2").get_component<game::foot_neutrals>()->on_collision_begin(touch(g.obj("enemy")));
    g.step(1);
    EXPECT_NE(g.rt.find("n2"), nullptr) << "an untagged chaser leaves the others alone";
}

// Takes the chaser through its ranges in order: inside the outer square, at the inner one,
// outside, and then after being hit. Each part builds on the position the previous one left.
TEST(Football, ChaserRunsAtTheBallInsideItsSquareAndIsKnockedAway) {
    Game g;
    g.load("{" + k_controller + R"(, "templates": {"pow": {"name": "pow"}}, "objects": [
        {"name": "ball", "position": [1, 0, 1]},
        {"name": "e", "tag": "enemy", "components": [{"class": "BoxCollider"},
            {"class": "RigidBody", "use_gravity": false},
            {"class": "AnimationController", "controller": "p"},
            {"class": "foot_enemy", "player_ball": {"object": "ball"}, "p_text": {"template": "pow"},
             "move": 1, "dist_ball": 2, "d2": 0.5, "RotationSpeed": 100, "force": 1, "x_force": 2}]},
        {"name": "player", "tag": "Player"}]})");
    auto* anim = g.obj("e").get_component<AnimationController>();
    // The ball lies diagonally at (1, 1), so the unit direction has sqrt(0.5) on each axis, and
    // one frame at move 1 gives about 0.0118 per axis. A RotationSpeed of 100 is high enough to
    // finish the turn to 45 degrees in that frame.
    g.step(1);
    EXPECT_NEAR(g.obj("e").position().x, std::sqrt(0.5f) / 60, 1e-4f) << "move x frame time";
    EXPECT_TRUE(anim->get_bool("run"));
    EXPECT_NEAR(g.obj("e").euler_angles().y, 45, 0.5f) << "turned to face the ball";
    // The way to the inner square is about 0.71 units at speed 1, so 1.5 s is ample. The chaser
    // stops at 0.5 because the ball at 1 is then d2 = 0.5 away on each axis.
    g.run_for(1.5);
    Vec3 p = g.obj("e").position();
    EXPECT_NEAR(p.x, 0.5f, 0.02f) << "stops at the inner square";
    EXPECT_FALSE(anim->get_bool("run"));

    // Outside the square it neither moves nor changes "run", but keeps turning.
    anim->set_bool("run", true);
    // The offset on x becomes 4.5, beyond dist_ball = 2.
    g.obj("ball").set_position({5, 0, 0});
    g.run_for(0.5);
    EXPECT_NEAR(distance(g.obj("e").position(), p), 0, 1e-4f);
    EXPECT_TRUE(anim->get_bool("run"));
    // The chaser stands near (0.5, 0.5), so the ball is at offset (4.5, -0.5). That gives a yaw of
    // about 96 degrees; 57.29578 converts radians to degrees.
    EXPECT_NEAR(g.obj("e").euler_angles().y, std::atan2(4.5f, -0.5f) * 57.29578f, 0.5f);

    auto* e = g.obj("e").get_component<game::foot_enemy>();
    auto* rb = g.obj("e").get_component<RigidBody>();
    // Two hits by the player show which effects repeat. Each adds (2, 1, 2) to the velocity, (4,
    // 2, 4) in total, while the text is spawned only once.
    e->on_collision_begin(touch(g.obj("player")));
    e->on_collision_begin(touch(g.obj("player")));
    e->on_collision_begin(touch(g.obj("ball"))); // not a player
    g.run_for(0.05);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-3f) << "the impulse on every player hit";
    EXPECT_NEAR(rb->velocity().y, 2, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 4, 1e-3f);
    EXPECT_EQ(count_named(g, "pow"), 1) << "the text only on the first";
    EXPECT_NEAR(g.rt.find("pow")->position().y, p.y + 1, 1e-4f);
    EXPECT_TRUE(anim->is_state("Death"));

    // Knocked away, it still runs at the ball whenever the ball is inside its square.
    rb->set_velocity({});
    rb->use_gravity = false;
    Vec3 at = g.obj("e").position();
    // One unit away on x lies between the inner 0.5 and the outer 2. One frame at move 1 covers
    // about 0.0167, above the 0.01 asked for.
    g.obj("ball").set_position(at + Vec3{1, 0, 0});
    g.step(1);
    EXPECT_GT(g.obj("e").position().x, at.x + 0.01f);
    EXPECT_TRUE(anim->get_bool("run"));
}

TEST(Football, KeepersTurnEveryFrameBeyondTheRightEdgeButOnceBeyondTheLeft) {
    struct Case {
        const char* name;
        float x, speed;
        int turns; ///< in 5 frames
    };
    // The frames are long enough to cross back over the edge only with the larger speed.
    constexpr Case cases[] = {{"right edge, outside", 0.6f, 0.1f, 5},
                              {"left edge, outside", -0.6f, -0.1f, 1},
                              {"inside", 0.0f, 0.1f, 0}};
    // Calls the shared slide function directly with its state in local variables. Beyond the right
    // edge the speed flips on every call, while beyond the left edge the turned flag lets it flip
    // only once until the keeper is back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float speed = c.speed, last = c.speed;
        bool turned = false;
        int turns = 0;
        Game g;
        SceneObject* k = g.rt.create_object("keeper");
        k->set_position({c.x, 0, 0});
        for (int i = 0; i < 5; ++i) {
            // speed and turned are passed in and updated by the call, so they must persist across
            // the five frames. At 0.1 units/s and 0.1 s per frame the keeper moves only 0.01 per
            // call, too little to get back inside.
            game::keeper_slide(*k, speed, turned, 0.1f);
            // A turn is counted whenever the speed differs from the previous frame's value.
            turns += speed != last;
            last = speed;
        }
        EXPECT_EQ(turns, c.turns);
    }
}

TEST(Football, KeeperStopsAndRunsOnTheKick_GoalEndsTheSlowMotion) {
    reset_flags();
    Game g;
    g.load("{" + k_controller + R"(, "objects": [
        {"name": "keeper", "components": [{"class": "AnimationController", "controller": "p"},
            {"class": "foot_goalchie", "speed": 0.3}]},
        {"name": "net", "components": [{"class": "BoxCollider"},
            {"class": "foot_goal", "finished_panel": {"object": "won"}, "splash": {"object": "splash"}}]},
        {"name": "won", "active": false}, {"name": "splash", "active": false},
        {"name": "ball", "tag": "ball"}, {"name": "rock"}]})");
    // 10 frames x 0.3 / 60 = 0.05 units.
    g.step(10);
    EXPECT_NEAR(g.obj("keeper").position().x, 0.05f, 1e-4f) << "slides at its speed";
    g.rt.input().key_event(Key::a, true);
    // The frame that sees the key must already stop the keeper, since the position checked after
    // it is still exactly the one reached before.
    g.step(1);
    g.step(10);
    EXPECT_NEAR(g.obj("keeper").position().x, 0.05f, 1e-4f);
    EXPECT_TRUE(g.obj("keeper").get_component<AnimationController>()->get_bool("run"));

    // Starts from the slow motion the footballer would have set, so the return to 1 can be
    // attributed to the goal.
    g.rt.set_time_scale(0.2f);
    auto* goal = g.obj("net").get_component<game::foot_goal>();
    // An object without the "ball" tag must not count as a goal.
    goal->on_collision_begin(touch(g.obj("rock")));
    EXPECT_FALSE(g.obj("won").active_self());
    goal->on_collision_begin(touch(g.obj("ball")));
    EXPECT_TRUE(g.obj("won").active_self());
    EXPECT_TRUE(g.obj("splash").active_self());
    EXPECT_EQ(g.rt.time_scale(), 1);
}

// The camera goes through three phases: following, flying, and resting at its point. The keypress
// only arms the flight, and the arrival sets the flag that the footballer reacts to.
TEST(Football, CameraFollowsThenFliesToItsPointAndTurnsTheFootballer) {
    reset_flags();
    Game g;
    g.load(R"({"objects": [{"name": "f", "position": [0, 0, 3]},
        {"name": "point", "position": [2, 1, 3]}, {"name": "look", "position": [0, 0, 10]},
        {"name": "cam", "position": [0, 2, 0], "components": [{"class": "foot_cam",
            "footballer": {"object": "f"}, "cam_point": {"object": "point"},
            "cam_point2": {"object": "look"}, "z_offset": -2, "move": 4, "RotationSpeed": 3}]}]})");
    // Only z follows the footballer: 3 + (-2) = 1, while x and y keep their scene values.
    g.step(1);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{0, 2, 1}));
    g.rt.input().key_event(Key::z, true);
    g.step(1);
    EXPECT_TRUE(game::foot_cam::b);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{0, 2, 1})) << "the shot starts on the next frame";
    g.rt.input().key_event(Key::z, false);
    g.step(1);
    EXPECT_NEAR(distance(g.obj("cam").position(), {0, 2, 1}), 4.0f / 60, 1e-4f);
    EXPECT_FALSE(game::foot_footballer::yoyo);
    // From (0, 2, 1) to (2, 1, 3) is 3 units, which takes 0.75 s at move 4. The exact comparison
    // below holds because the camera ends precisely on the point and does not overshoot.
    g.run_for(1.5);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{2, 1, 3}));
    EXPECT_TRUE(game::foot_footballer::yoyo) << "arrived";
    g.rt.input().key_event(Key::z, true);
    g.step(2);
    EXPECT_EQ(g.obj("cam").position(), (Vec3{2, 1, 3})) << "Z again changes nothing";
    Vec3 fwd = g.obj("cam").forward();
    // From (2, 1, 3) to the look point (0, 0, 10) the offset is (-2, -1, 7). A dot product above
    // 0.99 allows an error of about 8 degrees.
    EXPECT_GT(dot(fwd, (Vec3{-2, -1, 7}).normalized()), 0.99f) << "looking at its second point";
}

TEST(Football, GoalSideDefenderStandsBetweenChasingAndWalkingBack) {
    // With the defaults: chases inside 0.5, walks back beyond 1 (go_back), stands between.
    const std::string scene = R"({"objects": [
        {"name": "post", "position": [0, 0, -2]},
        {"name": "ball", "position": [0.7, 0, 0.2]},
        {"name": "d", "components": [{"class": "BoxCollider"},
            {"class": "f_enemy_follow", "player_ball": {"object": "ball"}, "RotationSpeed": 0.1,
             "r": {"object": "alert"}, "e": {"object": "calm"}},
            {"class": "go_back", "player_ball": {"object": "ball"}, "defender_pos": {"object": "post"}}]},
        {"name": "alert", "active": false}, {"name": "calm"}, {"name": "player", "tag": "Player"}]})";
    Game g;
    g.load(scene);
    // The ball is about 0.73 away, between the two ranges, so neither of the two components may
    // move the defender.
    g.step(5);
    EXPECT_EQ(g.obj("d").position(), (Vec3{0, 0, 0})) << "stands";
    EXPECT_GT(g.obj("d").euler_angles().y, 5) << "and turns to face the ball";
    g.obj("ball").set_position({0.3f, 0, 0.4f});
    g.step(1);
    EXPECT_NEAR(g.obj("d").position().length(), 0.01f, 1e-5f) << "0.01 per frame at time scale 1";
    // Both the step and the turn have to scale with time. A fixed amount per frame that ignored
    // the scale would show up in the exact comparisons below.
    g.rt.set_time_scale(0);
    Quat q = g.obj("d").rotation();
    Vec3 at = g.obj("d").position();
    g.step(5);
    EXPECT_EQ(g.obj("d").position(), at) << "time scale 0 stops the chase";
    EXPECT_EQ(g.obj("d").rotation(), q) << "and the turning";
    // Normal time must be restored, or the walk back would stand still as well.
    g.rt.set_time_scale(1);
    g.obj("ball").set_position({3, 0, 0});
    g.step(10);
    // The post is at z = -2, almost straight behind, so 10 frames of 0.01 take nearly the full 0.1
    // off z.
    EXPECT_NEAR(g.obj("d").position().z, at.z - 0.1f, 2e-3f) << "walks back to its post";

    auto* d = g.obj("d").get_component<game::f_enemy_follow>();
    // The ball carries no "Player" tag, so the two markers must stay as they were.
    d->on_collision_begin(touch(g.obj("ball")));
    EXPECT_FALSE(g.obj("alert").active_self());
    d->on_collision_begin(touch(g.obj("player")));
    EXPECT_TRUE(g.obj("alert").active_self());
    EXPECT_FALSE(g.obj("calm").active_self());
}

TEST(Football, GoalTriggerCelebratesEveryEntryAndSwitchesWorkOnLandings) {
    Game g;
    // Every switched object starts in the state opposite to the one expected, so each check needs
    // a real change. The dropped ball has a solid sphere and a larger trigger sphere, and it falls
    // onto a pitch whose top is at y = 0.
    g.load(R"({"templates": {"crack": {"name": "crack"}}, "objects": [
        {"name": "gate", "components": [{"class": "BoxCollider", "size": [4, 1, 1], "trigger": true},
            {"class": "goal", "s": {"object": "s"}, "f1": {"object": "f1"}, "f2": {"object": "f2"},
             "g": {"object": "g"}, "color_sp": {"object": "c"}, "path": {"object": "path"}}]},
        {"name": "s", "active": false}, {"name": "f1", "active": false}, {"name": "f2", "active": false},
        {"name": "g", "active": false}, {"name": "c", "active": false}, {"name": "path"},
        {"name": "pitch", "tag": "ground", "position": [5, -0.5, 0], "components": [{"class": "BoxCollider", "size": [4, 1, 4]}]},
        {"name": "drop", "position": [5, 1, 0], "components": [{"class": "SphereCollider", "radius": 0.2},
            {"class": "SphereCollider", "radius": 0.3, "trigger": true},
            {"class": "RigidBody"},
            {"class": "detect_football_ground", "n": {"object": "ring"}, "b": {"object": "arrow"}},
            {"class": "obs_foot", "crackz": {"template": "crack"}},
            {"class": "f_d", "n": {"object": "bump"}}]},
        {"name": "ring", "active": false}, {"name": "arrow"}, {"name": "bump", "active": false}]})");
    EXPECT_FALSE(game::goal::b) << "cleared at creation";
    SceneObject* p = g.rt.create_object("runner");
    p->set_tag("Player");
    p->set_position({0, 0, -2});
    p->add_component<SphereCollider>()->radius = 0.2f;
    p->add_component<RigidBody>()->use_gravity = false;
    // The gate's near face is at z = -0.5 and the runner's radius is 0.2, so it enters after 1.3
    // units, about 0.33 s of game time. A trigger does not block it, so it leaves on the far side.
    p->get_component<RigidBody>()->set_velocity({0, 0, 4});
    g.rt.set_time_scale(0.5f);
    g.run_for(1.5);
    for (const char* n : {"s", "f1", "f2", "g", "c"}) EXPECT_TRUE(g.obj(n).active_self()) << n;
    EXPECT_FALSE(g.obj("path").active_self());
    EXPECT_TRUE(game::goal::b);
    EXPECT_EQ(g.rt.time_scale(), 1);
    // A second entry repeats it.
    g.obj("s").set_active(false);
    g.rt.set_time_scale(0.5f);
    // By now the runner has left the gate, and moving it back with its velocity intact produces a
    // genuine second entry.
    p->set_position({0, 0, -2});
    g.run_for(1.0);
    EXPECT_TRUE(g.obj("s").active_self());
    EXPECT_EQ(g.rt.time_scale(), 1);

    // The dropped ball landed on the pitch: marked, arrow hidden, one crack, bump shown.
    EXPECT_TRUE(g.obj("ring").active_self());
    EXPECT_FALSE(g.obj("arrow").active_self());
    EXPECT_TRUE(g.obj("bump").active_self());
    // The ball has been lying on the pitch for a long time by now, so a crack made on every frame
    // of contact would give a far higher count.
    EXPECT_EQ(count_named(g, "crack"), 1);
}

// The rival shares the character motor, but here its own v and h fields take the place of the
// movement axes. The test moves on from standing to running, slowing and jumping.
TEST(Football, RivalOnTheMotorSteersByItsFieldsAndJumpsOnTheKeyboardOnly) {
    const std::string scene = R"({"controllers": {"m": {"parameters": {"MoveSpeed": "float",
        "Grounded": "bool", "Jump": "trigger", "Land": "trigger"},
        "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
      "objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5], "components": [{"class": "Camera"}]},
        {"name": "floor", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "jump", "components": [{"class": "VirtualButton", "button": "Jump",
            "screen_position": [100, 100], "size": [100, 100]}]},
        {"name": "r", "position": [0, 0.5, 0], "components": [{"class": "BoxCollider", "size": [0.5, 1, 0.5]},
            {"class": "RigidBody", "freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true},
            {"class": "AnimationController", "controller": "m"},
            {"class": "football_enemy", "m_animator": {"component": "AnimationController", "object": "r"},
             "m_rigidBody": {"component": "RigidBody", "object": "r"}}]}]})";
    Game g;
    g.load(scene);
    auto* anim = g.obj("r").get_component<AnimationController>();
    // An arbitrary value is written first, so finding it unchanged shows that a standing rival
    // does not update the parameter.
    anim->set_float("MoveSpeed", 0.4f);
    g.rt.input().key_event(Key::up, true); // the axes do not steer it in Direct mode
    g.run_for(1.0);
    EXPECT_NEAR(g.obj("r").position().z, 0, 1e-3f) << "v and h are 0: it stands";
    EXPECT_FLOAT_EQ(anim->get_float("MoveSpeed"), 0.4f);
    EXPECT_NEAR(g.obj("r").euler_angles().y, 0, 1e-3f);
    g.rt.input().key_event(Key::up, false);

    auto* m = g.obj("r").get_component<game::football_enemy>();
    m->v = 1;
    g.run_for(1.0);
    EXPECT_GT(g.obj("r").position().z, 1.2f) << "runs by its v, forward for the camera";
    g.rt.input().key_event(Key::left_shift, true);
    // Shift multiplies the v field itself by 0.33 in each of the two frames: 1 x 0.33 x 0.33 =
    // 0.1089. The extra frame after the release shows that the value is not restored.
    g.step(2);
    g.rt.input().key_event(Key::left_shift, false);
    g.step(1);
    EXPECT_NEAR(m->v, 0.33f * 0.33f, 1e-4f) << "shrunk in each frame Shift was held, for good";

    // The on-screen "Jump" does not make it jump; the Space key does, straight up.
    auto* rb = g.obj("r").get_component<RigidBody>();
    g.rt.input().touch_event(1, TouchPhase::began, {100, 100});
    g.run_for(0.3);
    // Confirms that the touch really pressed the button, so the missing jump cannot be blamed on a
    // touch that was not registered.
    EXPECT_TRUE(g.rt.input().button("Jump"));
    EXPECT_LT(rb->velocity().y, 0.5f);
    g.rt.input().touch_event(1, TouchPhase::ended, {100, 100});
    g.rt.input().key_event(Key::space, true);
    g.step(3);
    EXPECT_GT(rb->velocity().y, 3) << "the upward impulse";
    EXPECT_GT(rb->velocity().z, -0.05f) << "no push back";
}
