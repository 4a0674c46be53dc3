// SPDX-License-Identifier: MIT
// Tennis: the return pattern and its fire shot, the bot's tracking, swings and knock-out, the
// walls' redirects by who touched the ball last, the cracks, the aim points and the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "games/tennis/tennis.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;
using testing_support::touching;

namespace {

// The numbers expected in the tests come from this court: player at z -20, bot at z 20, the ball
// between them without gravity, so it moves only when something sets its velocity. A changed
// position, force or speed here has to be followed there. The text must end in the two characters
// that close the object list and the document, because the umpire fixture cuts exactly those off
// to append more objects.
const std::string k_scene = R"({"controllers": {"p": {"parameters": {"run": "bool",
    "attack_1": "trigger", "attack2": "trigger", "idlez": "trigger", "death": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle",
      "states": ["Idle", "Forehand", "Smash", "Death"],
      "transitions": [{"from": "*", "to": "Death", "when": ["death"]},
                      {"from": "Idle", "to": "Forehand", "when": ["attack_1"]},
                      {"from": "Idle", "to": "Smash", "when": ["attack2"]}]}]}},
  "templates": {"hit": {"name": "hit"}, "crack": {"name": "crack",
                 "components": [{"class": "tennis_crack"}]}},
  "objects": [
    {"name": "ball", "tag": "ball", "position": [0, 1, 0], "components": [
        {"class": "SphereCollider", "radius": 0.1},
        {"class": "RigidBody", "use_gravity": false},
        {"class": "tennis_ball", "crack": {"template": "crack"}}]},
    {"name": "long", "position": [3, 0, 4]},
    {"name": "short", "position": [-3, 0, 4]},
    {"name": "bot_aim", "position": [0, 0, -20]},
    {"name": "fire", "active": false},
    {"name": "exp", "active": false},
    {"name": "trail"},
    {"name": "splash", "active": false},
    {"name": "final", "active": false},
    {"name": "player", "tag": "Player", "position": [0, 0, -20], "components": [
        {"class": "BoxCollider", "trigger": true},
        {"class": "AnimationController", "controller": "p"},
        {"class": "tennis_player", "speed": 1.5, "ball": {"object": "ball"},
         "aimtarget": {"object": "long"}, "a2": {"object": "short"}, "force": 5,
         "up_force": 2, "qq": {"template": "hit"}, "fire": {"object": "fire"}}]},
    {"name": "bot", "tag": "bot", "position": [0, 0, 20], "components": [
        {"class": "BoxCollider", "trigger": true},
        {"class": "AnimationController", "controller": "p"},
        {"class": "tennis_bot", "speed": 2, "ball": {"object": "ball"},
         "aimtarget": {"object": "bot_aim"}, "force": 4, "up_force": 1,
         "qq": {"template": "hit"}, "splash": {"object": "splash"}, "final": {"object": "final"},
         "fire_trail": {"object": "trail"}, "exp": {"object": "exp"}}]},
    {"name": "left", "tag": "left_wall", "position": [-3, 0, 0], "components": [
        {"class": "BoxCollider", "trigger": true},
        {"class": "tennis_left_wall", "aimtarget": {"object": "player"}, "force": 6,
         "up_force": 1}]},
    {"name": "right", "tag": "right_wall", "position": [3, 0, 0], "components": [
        {"class": "BoxCollider", "trigger": true},
        {"class": "tennis_right_wall", "aimtarget": {"object": "bot"}, "force": 6,
         "up_force": 1}]},
    {"name": "cam", "position": [0, 5, -30], "components": [
        {"class": "tennis_cam", "cam_point": {"object": "long"},
         "cam_point2": {"object": "bot"}, "move": 2, "RotationSpeed": 3}]},
    {"name": "aim_a", "position": [1, 2, 0], "components": [
        {"class": "tennis_right_target", "player": {"object": "player"}}]},
    {"name": "aim_b", "position": [1, 2, 0], "components": [
        {"class": "tennis_bot_right_target", "player": {"object": "player"}}]}]})";

struct Tennis : ::testing::Test {
    Game g;
    void SetUp() override {
        // These flags are static and belong to no single component, so they are cleared before the
        // load. The umpire's table test calls SetUp once per case and depends on this too.
        game::tennis_player::bbbb = false;
        game::tennis_bot::yoyo = game::tennis_bot::aaaa = false;
        game::tennis_ball::b = false;
        game::tennis_cam::b = false;
        g.load(k_scene);
    }
    // The accessors look the component up at each call, so they stay right after a fixture loads a
    // second scene. They dereference without a check: the object must carry the component.
    game::tennis_player& player() { return *g.obj("player").get_component<game::tennis_player>(); }
    game::tennis_bot& bot() { return *g.obj("bot").get_component<game::tennis_bot>(); }
    Collider& ball_collider() { return *g.obj("ball").get_component<Collider>(); }
    Vec3 ball_velocity() { return g.obj("ball").get_component<RigidBody>()->velocity(); }
    int count(const std::string& name) { return testing_support::count_named(g, name); }
    void press(Key k) { g.press(k); }
};

// The velocity a hit should give: the unit direction to the aim times `force`, with the lift added
// afterwards so that it does not alter the speed along the aim. From (0, 0, -20) to (3, 0, 4) the
// offset is (3, 0, 24), 24.19 long; force 5 and lift 2 give about (0.62, 2, 4.96).
Vec3 shot(Vec3 from, Vec3 aim, float force, float up) {
    return (aim - from).normalized() * force + Vec3{0, up, 0};
}

// Compares each axis with a fixed tolerance. The checks are non-fatal, so one failure still
// reports the other axes.
void expect_near(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

} // namespace

TEST_F(Tennis, ReturnsFollowThePatternAndTheSeventhIsTheFireShot) {
    const Vec3 from{0, 0, -20};
    // The two kinds differ in lift as well as in aim: the long shot uses the scene's `up_force` of
    // 2, the short one is expected with 1.
    const Vec3 long_shot = shot(from, {3, 0, 4}, 5, 2), short_shot = shot(from, {-3, 0, 4}, 5, 1);
    // Long, long, long, short, long, short, short, long; the ninth, past the eight entries,
    // keeps the last one (2), so it is short as the eighth's value asked, and so is a tenth.
    const bool shorts[] = {false, false, false, true, false, true, true, false, true, true};
    // The handler is called directly and no frame is stepped inside the loop, so the player stays
    // at `from` and the velocity read back is the one the handler has just set.
    for (int i = 0; i < 10; ++i) {
        player().on_trigger_enter(ball_collider());
        expect_near(ball_velocity(), shorts[i] ? short_shot : long_shot,
                    "return " + std::to_string(i + 1));
        EXPECT_EQ(player().xx, i + 1);
        EXPECT_EQ(count("hit"), i + 1) << "a hit effect at every return";
        if (i + 1 < 7) {
            EXPECT_FALSE(game::tennis_bot::yoyo) << "return " << i + 1;
            EXPECT_EQ(g.rt.time_scale(), 1);
        }
        if (i + 1 == 7) {
            EXPECT_TRUE(game::tennis_bot::yoyo);
            EXPECT_TRUE(g.obj("fire").active_self());
            EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.2f);
            EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f);
            g.rt.set_time_scale(1); // no later return slows the game again
        }
    }
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_EQ(player().cccc, 2);
    EXPECT_TRUE(game::tennis_player::bbbb);
}

TEST_F(Tennis, ShotKindKeysAndOtherTagsLeaveThePatternAlone) {
    // The flag starts false from SetUp, so S has to come first for both keys to show a change.
    press(Key::s);
    EXPECT_TRUE(game::tennis_player::bbbb);
    press(Key::a);
    EXPECT_FALSE(game::tennis_player::bbbb);
    // The wall's collider carries another tag than the ball's; the handler must neither count a
    // return nor leave a hit effect.
    player().on_trigger_enter(*g.obj("left").get_component<Collider>());
    EXPECT_EQ(player().xx, 0);
    EXPECT_EQ(count("hit"), 0);
}

TEST_F(Tennis, PlayerWalksAndSwingsByTheNextShotsKind) {
    auto* anim = g.obj("player").get_component<AnimationController>();
    g.rt.input().key_event(Key::right, true);
    // A full second lets the smoothed axis `h` reach 1 before the speed is measured.
    g.run_for(1);
    EXPECT_TRUE(anim->get_bool("run"));
    EXPECT_NEAR(player().h, 1, 1e-5f);
    float x = g.obj("player").position().x;
    g.step(1);
    // At `h` = 1 a frame covers twice the `speed` field: 2 * 1.5 / 60 = 0.05 units.
    EXPECT_NEAR(g.obj("player").position().x - x, 2 * 1.5f / 60, 1e-4f);
    g.rt.input().key_event(Key::right, false);
    g.step(1);
    EXPECT_FALSE(anim->get_bool("run")) << "released this frame";

    // A short shot next: the ball coming within 4 units brings the "attack2" swing, once.
    game::tennis_player::bbbb = true;
    // The ball is now 3.5 units ahead of the player along z, from -20 to -16.5.
    g.obj("ball").set_position({0, 1, -16.5f});
    g.step(1);
    EXPECT_TRUE(player().aaaa);
    EXPECT_TRUE(anim->is_state("Smash"));
    g.obj("ball").set_position({0, 1, 0});
    g.step(1);
    EXPECT_FALSE(player().aaaa) << "cleared once the ball is away";
}

TEST_F(Tennis, BotTracksTheBallSidewaysAndReturnsIt) {
    g.obj("ball").set_position({5, 1, 0});
    // Half a second at 2 units per second moves the bot 1 unit. The ball at x 5 is still out of
    // reach, so the bot cannot have stopped early, and its y and z must not follow the ball's.
    g.step(30);
    Vec3 p = g.obj("bot").position();
    EXPECT_NEAR(p.x, 1, 1e-3f) << "2 units per second";
    EXPECT_NEAR(p.z, 20, 1e-5f);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    EXPECT_FALSE(game::tennis_bot::aaaa);

    // Within 3 units (signed: a ball behind the bot counts) the bot swings once.
    g.obj("ball").set_position({p.x, 1, 25});
    g.step(1);
    EXPECT_TRUE(game::tennis_bot::aaaa);
    EXPECT_TRUE(g.obj("bot").get_component<AnimationController>()->is_state("Forehand"));

    // Read right before the hit, since tracking may have moved the bot and the expected shot
    // starts from where it stands.
    Vec3 me = g.obj("bot").position();
    bot().on_trigger_enter(ball_collider());
    expect_near(ball_velocity(), shot(me, {0, 0, -20}, 4, 1), "the bot's return");
    EXPECT_EQ(count("hit"), 1);
}

TEST_F(Tennis, FinalModeKnocksTheBotOutWithTheNextBall) {
    press(Key::z);
    EXPECT_TRUE(game::tennis_bot::yoyo) << "Z starts final mode at once";
    // The player's trigger ignores final mode: the ball still goes out.
    player().on_trigger_enter(ball_collider());
    EXPECT_GT(ball_velocity().z, 0);
    // The fire shot's slow motion, then the knock-out.
    g.rt.set_time_scale(0.2f);
    // One return does not slow the game, so the test sets by hand the time scale and fixed step
    // that the seventh return would have set.
    g.rt.set_fixed_step(0.004f);
    // One unit in front of the bot, well within its swing range of 3, so a missing swing can only
    // come from final mode.
    g.obj("ball").set_position({0, 1, 19});
    g.step(1);
    EXPECT_FALSE(game::tennis_bot::aaaa) << "no swing in final mode";
    bot().on_trigger_enter(ball_collider());
    expect_near(ball_velocity(), {}, "the ball stops");
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f) << "the knock-out leaves the fixed step";
    EXPECT_TRUE(g.obj("exp").active_self());
    EXPECT_FALSE(g.obj("trail").active_self());
    EXPECT_EQ(bot().speed, 0);
    // The controller acts on the death trigger when a frame runs, so the state is read after one
    // more step.
    g.step(1);
    EXPECT_TRUE(g.obj("bot").get_component<AnimationController>()->is_state("Death"));
}

TEST_F(Tennis, SplashAndFinalKeysAndTheCameraShot) {
    Vec3 cam = g.obj("cam").position();
    g.step(10);
    expect_near(g.obj("cam").position(), cam, "still until the fly-to shot");
    press(Key::x);
    EXPECT_TRUE(g.obj("splash").active_self());
    EXPECT_FALSE(g.obj("final").active_self());
    press(Key::c);
    EXPECT_TRUE(g.obj("final").active_self());
    EXPECT_TRUE(game::tennis_cam::b);
    cam = g.obj("cam").position();
    g.step(1);
    // `move` is a speed in units per second: 2 / 60 for one frame.
    EXPECT_NEAR(distance(g.obj("cam").position(), cam), 2.0f / 60, 1e-4f);
    // The way from (0, 5, -30) to (3, 0, 4) is about 34.5 units, some 17 s at speed 2; the rest of
    // the 40 s leaves time for the turn to settle.
    g.run_for(40);
    expect_near(g.obj("cam").position(), g.obj("long").position(), "arrived");
    Vec3 fwd = g.obj("cam").rotation() * Vec3{0, 0, 1};
    Vec3 to_bot = (g.obj("bot").position() - g.obj("cam").position()).normalized();
    // A dot product above 0.999 means the camera points within about 2.6 degrees of the bot.
    EXPECT_GT(dot(fwd, to_bot), 0.999f) << "facing the look-at point";
}

TEST_F(Tennis, WallsRedirectOnlyBallsLastTouchedByTheirSide) {
    auto* left = g.obj("left").get_component<game::tennis_left_wall>();
    auto* right = g.obj("right").get_component<game::tennis_right_wall>();
    struct Case {
        bool player_last;
        bool left_redirects, right_redirects;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        // Set by hand in place of a real touch: true stands for the player, false for the bot.
        game::tennis_ball::b = c.player_last;
        const Vec3 ball = g.obj("ball").position();
        const Vec3 before{0, 0, 7};
        // A known velocity is restored before each wall, so that an ignored ball reads back
        // unchanged and the left wall's redirect cannot pass for the right wall's.
        g.obj("ball").get_component<RigidBody>()->set_velocity(before);
        left->on_trigger_enter(ball_collider());
        // The wall shoots from the ball's position, not its own: the left one towards the player,
        // the right one towards the bot.
        expect_near(ball_velocity(), c.left_redirects ? shot(ball, {0, 0, -20}, 6, 1) : before,
                    c.player_last ? "left, player last" : "left, bot last");
        g.obj("ball").get_component<RigidBody>()->set_velocity(before);
        right->on_trigger_enter(ball_collider());
        expect_near(ball_velocity(), c.right_redirects ? shot(ball, {0, 0, 20}, 6, 1) : before,
                    c.player_last ? "right, player last" : "right, bot last");
    }
}

TEST_F(Tennis, BallRemembersWhoTouchedItAndCracksTheWalls) {
    auto* ball = g.obj("ball").get_component<game::tennis_ball>();
    ball->on_trigger_enter(*g.obj("player").get_component<Collider>());
    EXPECT_TRUE(game::tennis_ball::b);
    ball->on_trigger_enter(*g.obj("bot").get_component<Collider>());
    EXPECT_FALSE(game::tennis_ball::b);
    // Off the crack's expected x on purpose: the cracks belong at x 2.21 and -2.21 whatever the
    // ball's x, while y and z are taken from the ball.
    g.obj("ball").set_position({2.9f, 1.5f, 4});
    // Right before left: the checks below take the first crack listed as the right wall's.
    ball->on_trigger_enter(*g.obj("right").get_component<Collider>());
    ball->on_trigger_enter(*g.obj("left").get_component<Collider>());
    std::vector<SceneObject*> cracks;
    for (auto* o : g.rt.all_objects())
        if (o->name() == "crack") cracks.push_back(o);
    ASSERT_EQ(cracks.size(), 2u);
    expect_near(cracks[0]->position(), {2.21f, 1.5f, 4}, "right crack");
    expect_near(cracks[1]->position(), {-2.21f, 1.5f, 4}, "left crack");
    Vec3 e = cracks[0]->euler_angles();
    EXPECT_NEAR(e.y, 90, 1e-3f);
    EXPECT_NEAR(e.z, 40.52f, 1e-3f);
}

TEST_F(Tennis, AimPointsFollowThePlayersSidewaysPlace) {
    g.obj("player").set_position({2, 0, -20});
    g.step(1);
    // Only z changes, x and y keep their loaded values. With the player at x 2 the two aim points
    // come to z -2.2 and 2.8.
    expect_near(g.obj("aim_a").position(), {1, 2, 0.5f - 2.7f}, "player's aim point");
    expect_near(g.obj("aim_b").position(), {1, 2, 0.5f + 2.3f}, "bot's aim point");
}

// The umpire that ends the match without the C key ------------------------------------------

namespace {

struct Umpire : Tennis {
    void SetUp() override {
        // The base SetUp clears the statics and loads the plain court first; the next load uses
        // the same text without its closing brackets, which the appended part supplies again.
        Tennis::SetUp();
        // The same court with an umpire and a lost panel.
        g.load(k_scene.substr(0, k_scene.size() - 2) + R"(,
            {"name": "lost", "active": false},
            {"name": "umpire", "components": [{"class": "tennis_umpire",
                "bot": {"component": "tennis_bot", "object": "bot"},
                "lost_panel": {"object": "lost"}, "out_x": 4, "out_z": 12, "out_y": -1,
                "delay": 1, "rest_time": 2}]}]})");
    }
    bool shown(const char* path) { return g.obj(path).active_self(); }
};

} // namespace

TEST_F(Umpire, TheKnockOutEndsTheMatchAsCDoes) {
    g.step();
    // Switching on the bot's `exp` object stands in for the knock-out, with no ball or trigger
    // involved.
    g.obj("exp").set_active(true);
    // The umpire's `delay` is 1 s: 0.9 s is still too early, 1.1 s in all is past it.
    g.run_for(0.9);
    EXPECT_FALSE(shown("final"));
    g.run_for(0.2);
    EXPECT_TRUE(shown("final"));
    EXPECT_TRUE(game::tennis_cam::b) << "the camera's fly-to shot";
    // By now the ball has lain still for over 4 s, longer than `rest_time` plus `delay`, 3 s,
    // which would show the lost panel had the match not ended.
    g.run_for(3);
    EXPECT_FALSE(shown("lost")) << "a ball at rest after the knock-out is no miss";
}

// The limits themselves count as in: 4 is in and 4.01 is out, and likewise 12 along z and -1 in
// height. Both signs of x and z are tried, while height has a lower limit only.
TEST_F(Umpire, ABallOutOfTheCourtIsAMiss) {
    struct Case {
        Vec3 at;
        bool out;
    } cases[] = {{{4, 1, 0}, false},  {{4.01f, 1, 0}, true},   {{-4.01f, 1, 0}, true},
                 {{0, 1, 12}, false}, {{0, 1, -12.01f}, true}, {{0, 1, 12.01f}, true},
                 {{0, -1, 0}, false}, {{0, -1.01f, 0}, true}};
    for (const Case& c : cases) {
        // Each case needs a new court, as a lost panel shown by the previous one would stay on.
        // Pointers into the old scene must be fetched again, as `rb` is below.
        SetUp();
        g.step();
        auto* rb = g.obj("ball").get_component<RigidBody>();
        g.obj("ball").set_position(c.at);
        // Drifting slowly inwards, so it neither lies still nor crosses a line in a frame.
        rb->set_velocity(c.at.normalized() * -0.25f);
        // Long enough for the 1 s delay, too short for the 2 s rest rule. A ball placed 0.01
        // outside drifts back over the line within this time, so the expected panel also shows
        // that a miss, once seen, is not taken back.
        g.run_for(1.1);
        EXPECT_EQ(shown("lost"), c.out) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_FALSE(shown("final"));
    }
}

TEST_F(Umpire, ABallLyingStillIsAMiss) {
    // The ball has no gravity and no velocity, so it is at rest from the load. The runs add up to
    // 2.8 s, just short of 2 s of rest plus 1 s of delay, and then to 3.1 s, just past it.
    g.run_for(1.9);
    g.run_for(0.9);
    EXPECT_FALSE(shown("lost")) << "still for 2 s, then the delay";
    g.run_for(0.3);
    EXPECT_TRUE(shown("lost"));
}
