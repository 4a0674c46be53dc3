// SPDX-License-Identifier: MIT
// Chair: the bomb and the ragdolls it makes of every enemy, the one blue-ball knockout of the
// run, X and Q, the zoom that starts the hero, the boards, the hints and the thrown part.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "engine/physics2d/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "games/chair/chair.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The object at the path must carry a T: get_component returns null when it does not, and the
// result is dereferenced unchecked.
template <class T> T& comp(Game& g, const std::string& path) {
    return *g.obj(path).get_component<T>();
}
// Only the other object is filled in, which lets a test call a collision handler directly, with no
// physics step and no real contact.
Collision2D touching(SceneObject& other) {
    Collision2D c;
    c.object = &other;
    return c;
}
// Counts root objects by exact name and skips those already marked for destruction, so a copy
// moved under a parent would not be counted.
int count(Game& g, const std::string& name) {
    int n = 0;
    for (SceneObject* o : g.rt.roots()) n += o->name() == name && !o->destroying();
    return n;
}
// The class-wide flags as a fresh run of the program has them.
void fresh_run() {
    // These flags are static and outlive a Game, so a test that depends on them resets them before
    // it loads; otherwise its result would hang on which test ran before it.
    game::chair_enemy::c = game::chair_enemy::d = false;
    game::chair_char::b = false;
}
// The key is down for exactly one frame. The release is sent after the step, so no frame has run
// on it when this returns.
void tap(Game& g, Key k) {
    g.rt.input().key_event(k, true);
    g.step();
    g.rt.input().key_event(k, false);
}

// Two enemies, the bomb, a player and a blue ball.
const char* k_field = R"({"controllers": {"limb": {"parameters": {},
    "layers": [{"name": "Base Layer", "default": "Stand", "states": ["Stand"]}]}},
  "templates": {"boom": {"name": "boom"}, "boom_ex": {"name": "boom_ex"},
    "splash": {"name": "splash"},
    "ragdoll": {"name": "ragdoll", "components": [{"class": "AnimationController",
      "controller": "limb"}, {"class": "chair_enemy_ragdoll"}]}},
  "objects": [
    {"name": "player", "tag": "Player"}, {"name": "ball", "tag": "blue_balls"},
    {"name": "bomb", "position": [5, 0, 0], "components": [{"class": "chair_b",
      "boom": {"template": "boom"}, "boom_ex": {"template": "boom_ex"}}]},
    {"name": "e1", "position": [1, 0, 0], "components": [{"class": "chair_enemy",
      "splash": {"template": "splash"}, "enemy_ragdoll": {"template": "ragdoll"}}]},
    {"name": "e2", "position": [2, 0, 0], "components": [{"class": "chair_enemy",
      "splash": {"template": "splash"}, "enemy_ragdoll": {"template": "ragdoll"}}]}]})";

} // namespace

// The handler hides the bomb, makes both boom copies and raises chair_enemy::d within the call, so
// these are checked without a step. The ragdolls are looked for one frame later.
TEST(ChairBomb, PlayerSetsItOffAndEveryEnemyBecomesARagdollThatQMakesLimp) {
    fresh_run();
    Game g;
    g.load(k_field);
    auto& bomb = comp<game::chair_b>(g, "bomb");
    bomb.on_collision_begin_2d(touching(g.obj("ball")));
    EXPECT_TRUE(g.obj("bomb").active_self()) << "only the \"Player\" sets it off";
    bomb.on_collision_begin_2d(touching(g.obj("player")));
    EXPECT_FALSE(g.obj("bomb").active_self());
    EXPECT_TRUE(game::chair_enemy::d);
    ASSERT_NE(g.rt.find("boom"), nullptr);
    EXPECT_EQ(g.rt.find("boom")->position(), (Vec3{5, 0, 0}));
    EXPECT_NE(g.rt.find("boom_ex"), nullptr);

    g.step();
    EXPECT_EQ(count(g, "ragdoll"), 2) << "one for each enemy";
    EXPECT_EQ(g.rt.find("e1"), nullptr);
    EXPECT_EQ(g.rt.find("e2"), nullptr);
    // With the frame above, this passes the 0.5 s life of boom, while boom_ex has to outlast it.
    g.run_for(0.6);
    EXPECT_EQ(g.rt.find("boom"), nullptr) << "the boom copy goes after 0.5 s";
    EXPECT_NE(g.rt.find("boom_ex"), nullptr);

    // Q: every ragdoll's controller loses its asset and the body leaves its parent.
    SceneObject* rag = g.rt.find("ragdoll");
    // A new ragdoll is a root, so it is put under a holder first; otherwise the null parent after
    // Q would prove nothing.
    SceneObject& holder = *g.rt.create_object("holder");
    rag->set_parent(&holder);
    tap(g, Key::q);
    EXPECT_EQ(rag->parent(), nullptr);
    EXPECT_EQ(rag->get_component<AnimationController>()->controller, "");

    // A reload is a new round: the bomb's flag is back and the enemies stand.
    g.load(k_field);
    g.step();
    // The ragdolls belonged to the old scene and must not survive the load, nor may a leftover
    // flag turn the new enemies into ragdolls in this first frame.
    EXPECT_EQ(count(g, "ragdoll"), 0);
    EXPECT_NE(g.rt.find("e1"), nullptr);
    EXPECT_FALSE(game::chair_enemy::d);
}

// chair_enemy::c is class-wide, so the ball that knocks out e1 also uses up the knockout for e2,
// although e2 itself was not touched before.
TEST(ChairEnemy, OnlyTheFirstBlueBallOfTheRunKnocksOutAndXKnocksOutEveryEnemy) {
    fresh_run();
    Game g;
    g.load(k_field);
    comp<game::chair_enemy>(g, "e1").on_collision_begin_2d(touching(g.obj("player")));
    g.step();
    EXPECT_NE(g.rt.find("e1"), nullptr) << "not a blue ball";
    comp<game::chair_enemy>(g, "e1").on_collision_begin_2d(touching(g.obj("ball")));
    g.step();
    EXPECT_EQ(g.rt.find("e1"), nullptr);
    EXPECT_EQ(count(g, "splash"), 1);
    EXPECT_TRUE(game::chair_enemy::c);
    comp<game::chair_enemy>(g, "e2").on_collision_begin_2d(touching(g.obj("ball")));
    g.step();
    EXPECT_NE(g.rt.find("e2"), nullptr) << "c is never cleared";

    // The load brings e1 back but leaves c set, so this also shows that X works after the one ball
    // knockout has been spent.
    g.load(k_field);
    tap(g, Key::x);
    g.step();
    EXPECT_EQ(g.rt.find("e1"), nullptr);
    EXPECT_EQ(g.rt.find("e2"), nullptr);
    // The total is 2 and not 3 because the splash from the ball went away with the previous scene.
    EXPECT_EQ(count(g, "splash"), 2) << "each with its own splash";
}

// The camera sits at x = 0 and the point at x = 4, with y and z set far apart on purpose: only x
// may follow the point, while y stays 1 and z stays -10.
TEST(ChairCam, ZZoomsInTowardsThePointAndTheHeroRunsOnlyBelowThreePointFive) {
    struct Case {
        float size;
        bool runs;
    };
    // 3.71 steps down past 3.5; a zoom standing at exactly 3.5 never starts the hero.
    for (Case c : {Case{3.71f, true}, Case{3.5f, false}}) {
        SCOPED_TRACE(c.size);
        // The first case ends with chair_char::b true, and that static outlives its Game, so it is
        // put back before the second case expects false.
        fresh_run();
        Game g;
        // std::to_string writes six decimals, so 3.5 goes into the scene as 3.500000 and is read
        // back exactly. The boundary case depends on that.
        g.load(R"({"controllers": {"hero": {"parameters": {"run": "bool"},
            "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
          "objects": [{"name": "point", "position": [4, 9, 9]},
            {"name": "hero", "components": [{"class": "AnimationController", "controller": "hero"},
                                            {"class": "chair_char"}]},
            {"name": "cam", "position": [0, 1, -10], "components": [
              {"class": "Camera", "orthographic": true, "orthographic_size": )" +
               std::to_string(c.size) + R"(},
              {"class": "chair_cam", "cam_point": {"object": "point"}, "move": 6}]}]})");
        auto& cam = comp<Camera>(g, "cam");
        g.step(5);
        EXPECT_EQ(g.obj("cam").position(), (Vec3{0, 1, -10})) << "waits for Z";
        tap(g, Key::z);
        // The tap already ran one frame, so this makes ten: 10 / 60 s at 6 units a second is 1
        // unit.
        g.step(9);
        EXPECT_NEAR(g.obj("cam").position().x, 1, 1e-3f) << "6 units a second for 10 frames";
        EXPECT_EQ(g.obj("cam").position().y, 1);
        EXPECT_EQ(g.obj("cam").position().z, -10);
        EXPECT_LE(cam.orthographic_size, 3.5f + 1e-5f);
        // Seventy frames would cover 7 units at that speed, so ending at exactly 4 shows that the
        // move stops on the point.
        g.step(60);
        EXPECT_EQ(g.obj("cam").position().x, 4);
        EXPECT_EQ(game::chair_char::b, c.runs);
        EXPECT_EQ(comp<AnimationController>(g, "hero").get_bool("run"), c.runs);
    }
}

TEST(ChairScene, HintsGoOnePerClickCShowsTheFinishAndTheClockIsHeld) {
    Game g;
    g.load(R"({"objects": [{"name": "finish", "active": false}, {"name": "aa"}, {"name": "bb"},
        {"name": "cc"}, {"name": "scene", "components": [{"class": "chair_overall",
          "level_finish_panel": {"object": "finish"}, "aa": {"object": "aa"},
          "bb": {"object": "bb"}, "cc": {"object": "cc"}}]}]})");
    // Both values are deliberately wrong before the first frame, so finding 1 and 0.02 afterwards
    // shows that the scene put them back.
    g.rt.set_time_scale(0.3f);
    g.rt.set_fixed_step(0.1f);
    g.step();
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.02f);
    // One frame with the button down and one with it up, so that the next call counts as a new
    // press.
    auto click = [&] {
        g.rt.input().pointer_button(0, true);
        g.step();
        g.rt.input().pointer_button(0, false);
        g.step();
    };
    const char* order[] = {"aa", "bb", "cc"};
    for (int i = 0; i < 3; ++i) {
        click();
        // After click i the hints up to i are hidden and the later ones still show. With i = 0, aa
        // is off while bb and cc are on.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(g.obj(order[j]).active_self(), j > i) << i << j;
    }
    // cc is switched on by hand so that a further click has something to hide. aa staying off
    // shows that the order does not start over.
    g.obj("cc").set_active(true);
    click();
    EXPECT_FALSE(g.obj("cc").active_self()) << "a fourth click hides cc again";
    EXPECT_FALSE(g.obj("aa").active_self());
    EXPECT_FALSE(g.obj("finish").active_self());
    tap(g, Key::c);
    EXPECT_TRUE(g.obj("finish").active_self());
}

// The collision handlers are called by hand, while the falling and the throw run through real
// steps.
TEST(ChairPieces, BoardFallsUntilThePlayerAndTheThrownPartGoesAfterSixTenths) {
    Game g;
    g.load(R"({"objects": [{"name": "player", "tag": "Player"}, {"name": "wall"},
        {"name": "board", "components": [{"class": "chair_domino_1", "b": true}]},
        {"name": "spine", "components": [{"class": "RigidBody2D", "gravity_scale": 0},
                                          {"class": "BoxCollider2D"}, {"class": "chair_spine"}]}]})");
    g.step(6, 0.1f);
    // Six steps of 0.1 s bring the board to -60 degrees about z, an average of 100 degrees a
    // second.
    EXPECT_LT(angle_between(g.obj("board").up(), Quat::euler(0, 0, -60) * Vec3::up()), 0.05f);
    auto& board = comp<game::chair_domino_1>(g, "board");
    board.on_collision_begin_2d(touching(g.obj("wall")));
    EXPECT_TRUE(board.b);
    board.on_collision_begin_2d(touching(g.obj("player")));
    EXPECT_FALSE(board.b);
    // The rotation is compared exactly, since a board that has stopped must not creep at all.
    const Quat stopped = g.obj("board").rotation();
    g.step(5);
    EXPECT_EQ(g.obj("board").rotation(), stopped);

    // A second Game starts the spine's time at zero; in the first one more than 0.6 s has already
    // passed.
    Game h;
    h.load(R"({"objects": [{"name": "spine", "components": [
        {"class": "RigidBody2D", "gravity_scale": 0}, {"class": "BoxCollider2D"},
        {"class": "chair_spine"}]}]})");
    auto& body = comp<RigidBody2D>(h, "spine");
    h.step(2);
    const Vec2 v = body.velocity();
    EXPECT_LT(v.x, 0);
    // x is negative and y is its opposite, so the throw goes up at 45 degrees.
    EXPECT_NEAR(v.x, -v.y, 1e-3f) << "thrown up and back";
    h.step(5);
    // Gravity is off for this body, so an exactly equal velocity means no second push was added.
    EXPECT_EQ(body.velocity(), v) << "once";
    // Seven frames of 1/60 s and 0.4 s make about 0.52 s, short of the 0.6 s limit; the next 0.3 s
    // brings it to about 0.82 s.
    h.run_for(0.4);
    EXPECT_NE(h.obj("spine").get_component<game::chair_spine>(), nullptr);
    h.run_for(0.3);
    EXPECT_EQ(h.obj("spine").get_component<game::chair_spine>(), nullptr);
    EXPECT_NE(h.obj("spine").get_component<RigidBody2D>(), nullptr) << "the object stays";
}
