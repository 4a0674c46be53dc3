// SPDX-License-Identifier: MIT
// The planet defender's playing field: planet looks, enemy streams, the ring under the
// pointer, defender and shield hits, and game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics2d/physics_2d.hpp"
#include "engine/render/renderers.hpp"
#include "games/planet/planet_score.hpp"
#include "games/planet/planet_world.hpp"
#include "planet_fixture.hpp"

using namespace engine;
using planet_test::PlanetGame;

namespace {

using Planet = PlanetGame;

// Each sprite name ends in the number of its look, so a test can build the expected name from the
// number alone: look 3 must show "p3".
std::string planet_scene() {
    return R"({ "objects": [ { "name": "planet", "components": [
        { "class": "SpriteRenderer" },
        { "class": "planet_main", "planet1": "p1", "planet2": "p2", "planet3": "p3",
          "planet4": "p4" } ] } ] })";
}

} // namespace

TEST_F(Planet, ConsecutiveLoadsNeverShowTheSameLook) {
    EXPECT_EQ(game::planet_main::w, 0) << "no look before the first load";
    // Zero lies outside the valid range of 1 to 4, so the first load passes the "not the same as
    // before" check whatever it draws.
    int previous = 0;
    std::map<int, int> seen;
    // The loop needs many loads for the last check, that all four looks come up. If each load drew
    // evenly among the other three looks, a given look would be missed with a chance of about
    // (2/3)^59, far below one in a billion.
    for (int load = 0; load < 60; ++load) {
        g.load(planet_scene());
        g.step(1);
        int look = game::planet_main::ssss;
        // The range is asserted rather than expected, so a bad number ends the test here instead
        // of leading to a sprite name that does not exist and a stray entry in the map.
        ASSERT_GE(look, 1);
        ASSERT_LE(look, 4);
        EXPECT_NE(look, previous) << "load " << load;
        EXPECT_EQ(game::planet_main::w, look);
        EXPECT_EQ(g.obj("planet").get_component<SpriteRenderer>()->sprite,
                  "p" + std::to_string(look));
        ++seen[look];
        previous = look;
    }
    EXPECT_EQ(seen.size(), 4u) << "every look comes up";
}

// The start (3, 4) is 5 units from the origin in the plane, which gives round numbers. The depth
// of 2 must not count in the distance: with it the line would be about 5.39 long and the checks on
// x and y would miss.
TEST_F(Planet, EnemiesFlyStraightToTheOriginAndFlattenTheirDepth) {
    g.load(R"({ "objects": [ { "name": "e", "position": [3, 4, 2], "components": [
        { "class": "planet_enemy", "move": 1.5 } ] } ] })");
    g.step(60); // one second: 1.5 units of the 5 along the line
    Vec3 p = g.obj("e").position();
    // After 1.5 of 5 units, 3.5 are left, so both coordinates shrink to 3.5 / 5 = 0.7 of their
    // start: x is 2.1 and y is 2.8.
    EXPECT_NEAR(p.x, 3 * 3.5f / 5, 1e-3f);
    EXPECT_NEAR(p.y, 4 * 3.5f / 5, 1e-3f);
    // The depth is compared exactly. It has to be set to 0, not scaled down with x and y, which
    // would leave 1.4.
    EXPECT_EQ(p.z, 0.0f);
    // Four more seconds at 1.5 a second would cover 6 units with only 3.5 left, so an enemy that
    // did not stop would be well past the origin by now.
    g.run_for(4);
    EXPECT_EQ(g.obj("e").position(), Vec3{}) << "it stops at the origin, not past it";
}

// Stream 1 every 4 s and stream 2 every 7 s, both first 2 s after the generator starts,
// each from one of its first four points and never the same point twice in a row.
TEST_F(Planet, TwoStreamsOnTheirOwnClocks) {
    // Which points are drawn depends on the random sequence, so the timing and the no-repeat rule
    // are checked for several sequences. Seeding before the load keeps each one repeatable, and
    // the trace names the seed that failed.
    for (std::uint64_t seed : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        g.rt.random().seed(seed);
        // The x of a point tells both its stream and its index: 12 is stream 1, index 2, and 21 is
        // stream 2, index 1. Stream 1 has a fifth point, a4, only to show that it is never drawn.
        g.load(std::string(R"({ "templates": { "enemy": { "name": "enemy", "tag": "enemy" } },
          "objects": [
            { "name": "points", "children": [
              { "name": "a0", "position": [10, 0, 0] }, { "name": "a1", "position": [11, 0, 0] },
              { "name": "a2", "position": [12, 0, 0] }, { "name": "a3", "position": [13, 0, 0] },
              { "name": "a4", "position": [14, 0, 0] },
              { "name": "b0", "position": [20, 0, 0] }, { "name": "b1", "position": [21, 0, 0] },
              { "name": "b2", "position": [22, 0, 0] }, { "name": "b3", "position": [23, 0, 0] } ] },
            { "name": "generator", "active": false, "components": [
              { "class": "planet_enemy_generate", "enemy_planet": { "template": "enemy" },
                "enemy_gen_points1": [ { "object": "points/a0" }, { "object": "points/a1" },
                  { "object": "points/a2" }, { "object": "points/a3" }, { "object": "points/a4" } ],
                "enemy_gen_points2": [ { "object": "points/b0" }, { "object": "points/b1" },
                  { "object": "points/b2" }, { "object": "points/b3" } ] } ] } ] })"));
        // Half a second passes while the generator is inactive, so the game clock and the
        // generator's own start differ. Streams timed from the scene load would come 0.5 s early
        // and fail the checks below.
        g.step(30);
        g.obj("generator").set_active(true);
        g.step(1); // the generator starts in this frame, after its time advanced
        const double start = g.rt.game_time();

        // One observed enemy: the game time since the generator started, and the index of the
        // point it came from.
        struct Spawn {
            double t;
            int index;
        };
        std::vector<Spawn> stream1, stream2;
        // The tag search returns the enemies still alive in each frame, old ones included.
        // Remembering their ids makes each enemy count once, in the frame where it first appears.
        std::vector<std::uint64_t> known;
        // Thirty-one seconds take in the enemies due at 30 s in both streams and stop before the
        // next ones, due at 34 s and 37 s. That margin keeps the exact counts below from depending
        // on frame rounding.
        while (g.rt.game_time() < start + 31) {
            g.step(1);
            for (SceneObject* e : g.rt.find_all_with_tag("enemy")) {
                if (std::find(known.begin(), known.end(), e->id()) != known.end()) continue;
                known.push_back(e->id());
                EXPECT_EQ(e->rotation(), Quat::identity());
                // The enemy template has no components that could move it, so its position is
                // still that of its point. Rounding before the conversion keeps a value such as
                // 11.9999 from becoming 11.
                int x = static_cast<int>(std::lround(e->position().x));
                Spawn s{g.rt.game_time() - start, x % 10};
                (x < 20 ? stream1 : stream2).push_back(s);
            }
        }
        // An enemy can only appear on a frame boundary, so it may be seen up to one frame away
        // from its due time. The extra 1e-6 absorbs rounding in the clock.
        const float frame = 1.0f / 60;
        // The sizes are asserted because the code below reads front() and walks the lists by
        // index, which needs them filled.
        ASSERT_EQ(stream1.size(), 8u); // 2, 6, ..., 30
        ASSERT_EQ(stream2.size(), 5u); // 2, 9, 16, 23, 30
        for (size_t i = 0; i < stream1.size(); ++i) {
            EXPECT_NEAR(stream1[i].t, 2.0 + 4.0 * double(i), frame + 1e-6) << i;
            EXPECT_LE(stream1[i].index, 3) << "only the first four points";
        }
        for (size_t i = 0; i < stream2.size(); ++i)
            EXPECT_NEAR(stream2[i].t, 2.0 + 7.0 * double(i), frame + 1e-6) << i;
        for (auto* s : {&stream1, &stream2}) {
            // Neighbours alone are compared: 1, 2, 1 is a valid run, 1, 1 is not. The first enemy
            // has no neighbour before it and gets its own check.
            EXPECT_NE(s->front().index, 0) << "the first enemy never comes from point 0";
            for (size_t i = 1; i < s->size(); ++i)
                EXPECT_NE((*s)[i].index, (*s)[i - 1].index) << "same point twice, enemy " << i;
        }

        // A frozen clock holds both streams; removing the generator ends them.
        size_t before = known.size();
        g.rt.set_time_scale(0);
        // Ten seconds are longer than both periods, 4 s and 7 s, so each stream would have added
        // at least one enemy if the frozen clock did not hold it.
        g.run_for(10);
        EXPECT_EQ(g.rt.find_all_with_tag("enemy").size(), before);
        // The clock must run again before the generator is removed. Otherwise the unchanged count
        // at the end would prove only that time stood still.
        g.rt.set_time_scale(1);
        // Only the component is destroyed and its object stays in the scene, so the streams have
        // to end with the component itself.
        g.rt.destroy(*g.obj("generator").get_component<game::planet_enemy_generate>());
        g.run_for(10);
        EXPECT_EQ(g.rt.find_all_with_tag("enemy").size(), before);
    }
}

TEST_F(Planet, AStreamWithTooFewPointsIsReportedNotRead) {
    g.load(R"({ "templates": { "enemy": { "name": "enemy", "tag": "enemy" } }, "objects": [
        { "name": "p", "position": [5, 0, 0] },
        { "name": "generator", "components": [ { "class": "planet_enemy_generate",
            "enemy_planet": { "template": "enemy" }, "enemy_gen_points1": [ { "object": "p" } ],
            "enemy_gen_points2": [] } ] } ] })");
    // Both streams make their first draw 2 s after the start, so 3 s reach it. The lists hold one
    // point and none, and each must be reported under its own field name without an enemy being
    // made.
    g.run_for(3);
    // Stream 1 never draws index 0 first, so its one point is never enough either.
    EXPECT_TRUE(g.log.contains("enemy_gen_points1"));
    EXPECT_TRUE(g.log.contains("enemy_gen_points2"));
    EXPECT_EQ(count_tag("enemy"), 0);
}

// The ring: a tap reverses it, a hold spins it up to the torque cut-off with one whoosh per
// hold, and on release it falls back to its base speed in the next physics step.
TEST_F(Planet, RingAnswersTapsAndHolds) {
    // Two equal arms on opposite sides balance the ring about its own position, so torque turns it
    // in place. The mass and the arms' shape set the inertia that the hold below uses.
    g.load(std::string(R"({ "objects": [
        { "name": "ring", "components": [
            { "class": "RigidBody2D", "gravity_scale": 0, "mass": 0.1 },
            { "class": "planet_rotator", "speed": 30 } ],
          "children": [
            { "name": "arm", "position": [2.45, 0, 0], "components": [
              { "class": "BoxCollider2D", "size": [0.96, 0.36], "trigger": true } ] },
            { "name": "other_arm", "position": [-2.45, 0, 0], "components": [
              { "class": "BoxCollider2D", "size": [0.96, 0.36], "trigger": true } ] } ] },
        )") +
           planet_test::k_sound_manager + "] }");
    auto* rot = g.obj("ring").get_component<game::planet_rotator>();
    auto* rb = g.obj("ring").get_component<RigidBody2D>();
    auto& input = g.rt.input();

    g.run_for(1);
    EXPECT_EQ(rb->angular_velocity(), 0.0f) << "the ring waits for the play button";
    // A full press and release before play must leave no trace: the direction stays 1, so the
    // first counted tap further down turns it to -1.
    input.pointer_button(0, true);
    g.step(1);
    input.pointer_button(0, false);
    g.step(1);
    EXPECT_EQ(rot->rotate_direction, 1) << "no press counts before play";

    game::planet_rotator::a = true;
    g.run_for(0.5);
    // With a speed of 30 the base spin comes to 60. The sign of the measured spin follows
    // rotate_direction.
    const float base = 0.02f * 30 * 100;
    EXPECT_NEAR(rot->ang_vel, base, 1e-3f);

    // Tap: the direction flips at the press; while the finger is down the base speed is not
    // imposed; after the release it is, the other way round.
    input.pointer_button(0, true);
    g.step(1);
    EXPECT_EQ(rot->rotate_direction, -1);
    EXPECT_TRUE(rot->b);
    EXPECT_EQ(rot->torque_speed, 3.0f);
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s. Torque acts only
    // in those steps, so a check after a single frame could come before the first one.
    g.step(3);
    EXPECT_LT(rot->ang_vel, base - 1) << "torque turns it against its old spin";
    input.pointer_button(0, false);
    g.step(1);
    EXPECT_FALSE(rot->b);
    EXPECT_EQ(rot->torque_speed, 0.0f);
    // Again three frames, so that a physics step has surely run after the release and put the spin
    // at -60.
    g.step(3);
    EXPECT_NEAR(rot->ang_vel, -base, 1e-3f);
    // The tap never came near 250, so it has to be silent. This also gives the hold below a count
    // that starts from zero.
    EXPECT_EQ(sounds_playing(), 0);

    // Hold: spins up past 250 (one whoosh) and stops gaining at 350.
    const float step_gain = 3.0f / rb->inertia() * k_rad2deg * 0.02f;
    input.pointer_button(0, true);
    float top = 0;
    // Minus one means that 250 has not been passed yet. The count is taken once, in the first
    // frame above it, so a whoosh that came late would show up as 0.
    int whooshes_at_250 = -1;
    for (int i = 0; i < 300; ++i) {
        g.step(1);
        // The absolute value is used because the hold may run in either direction and starts from
        // a spin of -60, the opposite sign of where it is going.
        top = std::max(top, std::fabs(rot->ang_vel));
        if (whooshes_at_250 < 0 && std::fabs(rot->ang_vel) > 250)
            whooshes_at_250 = sounds_playing();
    }
    EXPECT_EQ(rot->rotate_direction, 1);
    EXPECT_EQ(whooshes_at_250, 1) << "the whoosh plays in the step that passes 250";
    EXPECT_EQ(sounds_playing(), 1) << "one whoosh per hold";
    EXPECT_TRUE(rot->c);
    EXPECT_GE(top, 350.0f);
    // A step that begins just under 350 still gets its torque, so the top may exceed the cut-off
    // by one step's gain but no more.
    EXPECT_LT(top, 350.0f + step_gain + 1e-3f) << "no torque from 350 on";
    float held = rot->ang_vel;
    // With the finger still down for half a second, the spin must keep its exact value. This shows
    // that neither the base speed nor any damping touches it while held.
    g.step(30);
    EXPECT_FLOAT_EQ(rot->ang_vel, held) << "above the cut-off it neither gains nor loses";

    input.pointer_button(0, false);
    g.step(1);
    EXPECT_FALSE(rot->c);
    g.step(2);
    EXPECT_NEAR(rot->ang_vel, base, 1e-3f);

    // A hold that stays below 250 is silent; the next long one whooshes again.
    input.pointer_button(0, true);
    // Twenty frames are a third of a second, too short to reach 250. The press still reverses the
    // ring, so the spin first has to lose its old 60 before it builds up the other way.
    g.step(20);
    input.pointer_button(0, false);
    g.step(2);
    EXPECT_EQ(sounds_playing(), 1);
    // The long hold after the silent one shows that the whoosh is armed again for a new hold: the
    // count goes from 1 to 2.
    input.pointer_button(0, true);
    g.run_for(3);
    EXPECT_EQ(sounds_playing(), 2);
}

// One enemy into each kind of guard: defenders score with a pop-up on the enemy's side of
// the planet (none level with it); shields give way without scoring.
TEST_F(Planet, DefenderHitsScoreShieldHitsDoNot) {
    // One row of the table: where the enemy appears, the points it must bring, how many pop-ups of
    // each kind must exist afterwards, whether the shield survives and whether the score shakes.
    struct Case {
        const char* name;
        Vec3 at;
        int points, above, below;
        bool shield_stays, score_shake;
    };
    // The defender stands at x = 3 and the shield at x = -3, each with a 2 by 2 box, so a y of 0.4
    // or -0.4 lies well inside and decides only which pop-up appears.
    const Case cases[] = {
        {"defender, above", {3, 0.4f, 0}, 1, 1, 0, true, true},
        {"defender, below", {3, -0.4f, 0}, 1, 0, 1, true, true},
        {"defender, level", {3, 0, 0}, 1, 0, 0, true, true},
        {"shield", {-3, 0.4f, 0}, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a game of its own, since the effects are counted and the shield may be
        // gone afterwards. It runs on the shipped scenes so that the sound lookup at the end finds
        // the shipped files.
        testing_support::Game game{planet_test::shipped_scenes()};
        game.load(std::string(R"({ "templates": { )") + planet_test::k_enemy_template + R"(,
            "fx": { "name": "fx", "tag": "fx" }, "up": { "name": "up", "tag": "above" },
            "down": { "name": "down", "tag": "below" } },
          "objects": [
            { "name": "defender", "position": [3, 0, 0], "components": [
              { "class": "BoxCollider2D", "size": [2, 2], "trigger": true },
              { "class": "planet_defender", "hit_effect": { "template": "fx" },
                "point_1": { "template": "up" }, "point_2": { "template": "down" } } ] },
            { "name": "shield", "position": [-3, 0, 0], "components": [
              { "class": "BoxCollider2D", "size": [2, 2], "trigger": true },
              { "class": "planet_shield", "hit_effect": { "template": "fx" } } ] },
            )" + planet_test::k_sound_manager +
                  "] }");
        game.step(2);
        // These values are static and would carry over from the case before, so each case sets
        // them, after the scene has started. Where a hit must change a value, the preset differs
        // from the expected result and cannot pass by itself.
        game::planet_score::scorevalue = 10;
        game::planet_background_shake::x = 3;
        game::planet_background_shake::b = false;
        game::planet_score_shake::x = 1;
        game::planet_score_shake::b = false;
        // The reference turns false once the object is destroyed, so it can still be tested after
        // the enemy is gone. A plain pointer could not.
        Ref<SceneObject> enemy(game.rt.instantiate(*game.rt.find_template("enemy"), c.at, {}));
        game.step(3);

        EXPECT_FALSE(enemy) << "the enemy is destroyed";
        EXPECT_EQ(game::planet_score::scorevalue, 10 + c.points);
        auto fx = game.rt.find_all_with_tag("fx");
        ASSERT_EQ(fx.size(), 1u);
        // The effect must stand at the enemy's position, not at the centre of the guard: for the
        // first case that is (3, 0.4), while the defender is at (3, 0).
        EXPECT_EQ(fx[0]->position(), c.at);
        EXPECT_EQ(game.rt.find_all_with_tag("above").size(), size_t(c.above));
        EXPECT_EQ(game.rt.find_all_with_tag("below").size(), size_t(c.below));
        EXPECT_NE(game.rt.find("defender"), nullptr) << "defenders stay";
        EXPECT_EQ(game.rt.find("shield") != nullptr, c.shield_stays);
        EXPECT_TRUE(game::planet_background_shake::b);
        EXPECT_EQ(game::planet_background_shake::x, 0);
        EXPECT_EQ(game::planet_score_shake::b, c.score_shake);
        // After a shield hit the preset 1 must still be there, which shows that the score shake
        // was left alone and not merely switched off again.
        EXPECT_EQ(game::planet_score_shake::x, c.score_shake ? 0 : 1);
        EXPECT_EQ(game.rt.module<AudioModule>()->clip("enemy_hit")->sample_rate, 44100)
            << "the shipped enemy_hit.wav, not the built-in";
    }
}

// The rock lands in the middle of the shield with a body and a trigger of its own, so the contact
// is real. Nothing marks it as an enemy, neither its name nor a tag, and both objects must
// survive.
TEST_F(Planet, GuardsIgnoreWhatIsNotAnEnemy) {
    g.load(R"({ "templates": { "rock": { "name": "rock", "components": [
          { "class": "RigidBody2D", "gravity_scale": 0 },
          { "class": "CircleCollider2D", "radius": 0.2, "trigger": true } ] } },
      "objects": [
        { "name": "shield", "components": [
          { "class": "BoxCollider2D", "size": [2, 2], "trigger": true },
          { "class": "planet_shield", "hit_effect": { "template": "rock" } } ] } ] })");
    Ref<SceneObject> rock(spawn("rock", {0, 0, 0}));
    g.step(3);
    EXPECT_TRUE(rock);
    EXPECT_NE(g.rt.find("shield"), nullptr);
}

// The first enemy to reach the planet ends the game; later ones pass unnoticed.
TEST_F(Planet, GameOver) {
    // The panels start inactive and the pause button active, so each expected change can be seen.
    // Both streams list the same distant point four times, because they draw from their first four
    // entries and their enemies must stay clear of the planet.
    g.load(std::string(R"({ "templates": { )") + planet_test::k_enemy_template + R"(,
        "fx": { "name": "fx", "tag": "fx" }, "crater": { "name": "crater", "tag": "crater" } },
      "objects": [
        { "name": "planet", "rotation": [0, 0, 30], "components": [
          { "class": "SpriteRenderer" },
          { "class": "CircleCollider2D", "radius": 1, "trigger": true },
          { "class": "planet_main", "speed": 10,
            "planet_light": { "object": "light" }, "continue_panel": { "object": "cont" },
            "bottom_panel": { "object": "bottom" }, "game_over_panel": { "object": "over" },
            "best_score_panel": { "object": "best" }, "pause_button": { "object": "pause" },
            "enemy_generator": { "object": "gen" }, "hit_effect": { "template": "fx" },
            "hole": { "template": "crater" } } ] },
        { "name": "light", "active": false }, { "name": "cont", "active": false },
        { "name": "bottom", "active": false }, { "name": "over", "active": false },
        { "name": "best", "active": false }, { "name": "pause" },
        { "name": "far", "position": [0, 40, 0] },
        { "name": "gen", "components": [ { "class": "planet_enemy_generate",
            "enemy_planet": { "template": "enemy" },
            "enemy_gen_points1": [ { "object": "far" }, { "object": "far" },
                                   { "object": "far" }, { "object": "far" } ],
            "enemy_gen_points2": [ { "object": "far" }, { "object": "far" },
                                   { "object": "far" }, { "object": "far" } ] } ] },
        )" +
           planet_test::k_sound_manager + "] }");
    g.step(2);
    // The point is about 0.71 from the centre, inside the planet's radius of 1, so the two overlap
    // at once. The streams make no enemy before 2 s, so this is the only one that can cause the
    // hit.
    Ref<SceneObject> enemy(spawn("enemy", {0.5f, 0.5f, 0}));
    g.step(3);

    EXPECT_FALSE(enemy);
    for (const char* shown : {"light", "cont", "bottom", "over", "best"})
        EXPECT_TRUE(g.obj(shown).active_self()) << shown;
    EXPECT_FALSE(g.obj("pause").active_self());
    // The object can still be looked up, only its generator component is gone. That is what ends
    // the streams.
    EXPECT_EQ(g.obj("gen").get_component<game::planet_enemy_generate>(), nullptr);
    EXPECT_FALSE(g.obj("planet").get_component<CircleCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(g.rt.time_scale(), 0.2f);
    // The physics step shrinks with the time scale, 0.02 * 0.2 = 0.004, so slow motion keeps as
    // many physics steps per real second as before and stays smooth.
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f);
    EXPECT_EQ(sounds_playing(), 1) << "main_planet_hit";
    ASSERT_EQ(count_tag("fx"), 1);
    EXPECT_EQ(g.rt.find_all_with_tag("fx")[0]->position(), (Vec3{0.5f, 0.5f, 0}));
    auto craters = g.rt.find_all_with_tag("crater");
    ASSERT_EQ(craters.size(), 1u);
    EXPECT_EQ(craters[0]->parent(), &g.obj("planet"));
    // Placed where the enemy hit; the planet has turned a little since.
    EXPECT_NEAR(distance(craters[0]->position(), {0.5f, 0.5f, 0}), 0, 0.01f);

    // The crater turns with the planet; a second enemy passes the disabled trigger, and the
    // generator's streams have ended.
    Vec3 before = craters[0]->position();
    // This enemy starts inside the planet's radius as well, so only the disabled collider can keep
    // it from being hit.
    Ref<SceneObject> second(spawn("enemy", {-0.5f, 0, 0}));
    g.run_for(10);
    EXPECT_TRUE(second);
    EXPECT_NE(craters[0]->position(), before);
    // The position has changed but its distance from the origin, where the planet stands, has not.
    // The crater therefore circles the centre as a child should and does not drift.
    EXPECT_NEAR(craters[0]->position().length(), before.length(), 1e-4f);
    EXPECT_EQ(count_tag("crater"), 1);
    EXPECT_EQ(count_tag("fx"), 1);
    // The one enemy left is the second one spawned above.
    EXPECT_EQ(count_tag("enemy"), 1) << "no enemies come from the streams any more";
    EXPECT_EQ(sounds_playing(), 1);
}

TEST_F(Planet, SoundsByNameAndNothingForOtherNames) {
    // The call comes before any scene is loaded, so it meets no manager and has to return quietly.
    game::planet_sound_manager::playsound("enemy_hit");
    EXPECT_EQ(sounds_playing(), 0) << "no manager yet: nothing plays, nothing breaks";
    g.load(std::string(R"({ "objects": [ )") + planet_test::k_sound_manager + "] }");
    g.step(1);
    for (const char* name : {"enemy_hit", "hold_rotate", "main_planet_hit"}) {
        EXPECT_FALSE(g.rt.resource_path("sounds", name, {".wav"}).empty()) << name;
    }
    EXPECT_EQ(game::planet_sound_manager::hold_rotate_sound->name, "hold_rotate");
    game::planet_sound_manager::playsound("nope");
    // Names must match in case too: this differs from a known name only in its capital letter and
    // stays silent.
    game::planet_sound_manager::playsound("Enemy_hit");
    EXPECT_EQ(sounds_playing(), 0);
    game::planet_sound_manager::playsound("enemy_hit");
    // Playing the same sound again must add a voice and not restart the first, so two hits and one
    // planet hit count as 3.
    game::planet_sound_manager::playsound("enemy_hit");
    game::planet_sound_manager::playsound("main_planet_hit");
    EXPECT_EQ(sounds_playing(), 3) << "one-shots overlap";
}
