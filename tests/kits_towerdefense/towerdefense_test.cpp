// SPDX-License-Identifier: MIT
// Tower defence kit: wave timing, the walk along the path, trigger locking, homing bullets hitting
// or flying on to the last known place, castles falling, and the ray-cast bullet.
#include <gtest/gtest.h>

#include "kits/towerdefense/towerdefense.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Runs the tower defence components in small scenes written as inline JSON, advances simulated
// time by frames or seconds, then reads the components' fields, tags and animator flags. Every
// test builds its own game, so nothing carries over between them. Where a scene lacks the piece
// that would trigger an action, the test calls the method or sets the target itself. Timing checks
// leave a margin of a few frames around the expected moment. This controller fragment supplies the
// animator flags, and its single Idle state means that only the flags, not state changes, tell
// what a component asked for.
const char* k_controller = R"("controllers": {"td": {"parameters": {"RUN": "bool", "Attack": "bool",
    "Victory": "bool", "Death": "bool", "T_pose": "bool"},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}})";

// Builds the "bug" template, with the hit points and the enemyBug tag on the child "hp" rather
// than on the root. Copies carry the template's key as their name, which is how the tests find
// them. A speed of 0 gives bugs that stay where they were created.
std::string enemy_template(float speed) {
    return R"("bug": {"components": [{"class": "RigidBody", "kinematic": true},
        {"class": "AnimationController", "controller": "td"},
        {"class": "Enemy", "Speed": )" +
           std::to_string(speed) + R"(, "Enemybug": {"template": "bug/hp"}}],
        "children": [{"name": "hp", "tag": "enemyBug", "components": [
          {"class": "SphereCollider", "trigger": true, "radius": 0.3}, {"class": "EnemyHp"}]}]})";
}

// Objects already marked for destruction are left out, so a removal counts from the moment it is
// asked for, even if the object is still listed.
int count_named(Runtime& rt, const std::string& name) {
    int n = 0;
    for (auto* o : rt.all_objects())
        if (o->name() == name && !o->destroying()) ++n;
    return n;
}

// The component pointer is not checked, so the object must carry an AnimationController, and p
// should be one of the flags declared in k_controller.
bool anim_bool(SceneObject& o, const char* p) {
    return o.get_component<AnimationController>()->get_bool(p);
}

} // namespace

// With a start time of 1 s and an interval of 0.5 s, the three bugs are due at about 1, 1.5 and 2
// s. The checks sit on either side of those moments, and the one at 6 s would catch a fourth bug.
TEST(TowerDefenseWave, CreatesItsEnemiesOnScheduleAndNoMore) {
    Game g;
    g.load(std::string("{") + k_controller + R"(, "templates": {)" + enemy_template(0) + R"(},
        "objects": [{"name": "spawn", "position": [3, 0, 0]}, {"name": "wp1", "position": [9, 0, 0]},
          {"name": "spawner", "components": [{"class": "WaveSpawn", "WaveSize": 3,
            "EnemyPrefab": {"template": "bug"}, "startTime": 1, "EnemyInterval": 0.5,
            "spawnPoint": {"object": "spawn"}, "WayPoints": [{"object": "wp1"}]}]}]})");
    struct Case {
        double at;
        int enemies;
    };
    // The times must stay in ascending order: the loop below can only move the game forward, so an
    // earlier time would be checked against a later state.
    for (Case c :
         {Case{0.9, 0}, Case{1.1, 1}, Case{1.45, 1}, Case{1.6, 2}, Case{2.1, 3}, Case{6, 3}}) {
        while (g.rt.game_time() < c.at) g.step();
        EXPECT_EQ(count_named(g.rt, "bug"), c.enemies) << "at " << c.at << " s";
    }
    auto* spawner = g.obj("spawner").get_component<game::WaveSpawn>();
    EXPECT_EQ(spawner->enemyCount, 3);
    // The bugs have speed 0, so even after 6 s their position is still the one they were created
    // at. A waypoint list of size 1 shows that the spawner handed its own path to each bug.
    for (auto* o : g.rt.all_objects())
        if (o->name() == "bug") {
            EXPECT_NEAR(o->position().x, 3, 1e-4f) << "created at the spawn point";
            ASSERT_EQ(o->get_component<game::Enemy>()->waypoints.size(), 1u);
        }
}

// The path is 4 units along z, then 4 along x, so at speed 4 it takes about 2 s. The corner makes
// a wrong order visible, since heading for b first would change x at once.
TEST(TowerDefenseEnemy, WalksThePathInOrderAndCelebratesAtItsEnd) {
    Game g;
    g.load(std::string("{") + k_controller + R"(, "templates": {)" + enemy_template(4) + R"(},
        "objects": [{"name": "spawn"}, {"name": "a", "position": [0, 0, 4]},
          {"name": "b", "position": [4, 0, 4]},
          {"name": "spawner", "components": [{"class": "WaveSpawn", "WaveSize": 1,
            "EnemyPrefab": {"template": "bug"}, "startTime": 0, "EnemyInterval": 1,
            "spawnPoint": {"object": "spawn"}, "WayPoints": [{"object": "a"}, {"object": "b"}]}]}]})");
    // Half a second at speed 4 covers about 2 units, which leaves the bug still on the first leg,
    // short of a.
    g.run_for(0.5);
    SceneObject* bug = g.rt.find("bug");
    ASSERT_NE(bug, nullptr);
    EXPECT_NEAR(bug->position().x, 0, 1e-3f) << "first waypoint first";
    EXPECT_GT(bug->position().z, 1);
    EXPECT_FALSE(anim_bool(*bug, "Victory"));
    // This brings the total to 3 s, about a second more than the walk needs, so the bug has
    // stopped by the time it is checked.
    g.run_for(2.5);
    EXPECT_NEAR(bug->position().x, 4, 0.5f) << "within half a unit of the last";
    // The index ends one past the last of the two waypoints, so 2 means the path is finished and
    // is not a valid position in the list.
    EXPECT_EQ(bug->get_component<game::Enemy>()->curWaypointIndex, 2);
    EXPECT_TRUE(anim_bool(*bug, "Victory"));
}

// EnemyHp starts at 30 when the scene gives no value, so a blow of 30 leaves 0, which is below
// one. The hit points sit on the child, while the tag, the flag and the speed show that both
// objects react.
TEST(TowerDefenseEnemy, DiesAfterFiveSecondsCountedFromTheFirstFrameBelowOne) {
    Game g;
    g.load(std::string("{") + k_controller + R"(, "objects": [{"name": "bug",
        "components": [{"class": "AnimationController", "controller": "td"},
          {"class": "Enemy", "Speed": 3, "Enemybug": {"object": "bug/hp"}}],
        "children": [{"name": "hp", "components": [{"class": "EnemyHp"}]}]}]})");
    g.step();
    g.obj("bug/hp").get_component<game::EnemyHp>()->Dmg(30);
    // Read before the next frame runs, so the countdown may begin a frame later than this. The
    // margins of 0.1 s below, about six frames, absorb that.
    double died = g.rt.game_time();
    g.step(2);
    EXPECT_EQ(g.obj("bug/hp").tag(), "Dead");
    EXPECT_TRUE(anim_bool(g.obj("bug"), "Death"));
    EXPECT_EQ(g.obj("bug").get_component<game::Enemy>()->Speed, 0);
    while (g.rt.game_time() < died + 4.9) g.step();
    // If every frame's request restarted the five seconds, the bug would never be removed.
    EXPECT_NE(g.rt.find("bug"), nullptr) << "asked again every frame, the first request holds";
    while (g.rt.game_time() < died + 5.1) g.step();
    EXPECT_EQ(g.rt.find("bug"), nullptr);
}

namespace {

// A tower at the origin with a trigger of radius 3 around it; enemies are moved by hand.
struct Range : Game {
    // Both enemies start 10 units away, well outside the radius of 3, so nothing is locked until a
    // test moves one in. With 1000 hit points against 10 damage a shot, they outlive any test
    // here, and only a changed tag or a destroy call can end them.
    Range() {
        load(std::string("{") + k_controller + R"(,
          "templates": {"shot": {"components": [{"class": "RigidBody", "kinematic": true},
            {"class": "SphereCollider", "trigger": true, "radius": 0.1},
            {"class": "TowerBullet", "Speed": 20}]}},
          "objects": [
            {"name": "tower", "components": [{"class": "Tower", "shootDelay": 0.5, "dmg": 10,
               "LookAtObj": {"object": "tower/head"}, "shootElement": {"object": "tower/head"},
               "bullet": {"template": "shot"}}],
             "children": [{"name": "head", "position": [0, 1, 0]}]},
            {"name": "range", "components": [{"class": "SphereCollider", "trigger": true, "radius": 3},
               {"class": "TowerTrigger", "twr": {"object": "tower", "component": "Tower"}}]},
            {"name": "e1", "tag": "enemyBug", "position": [10, 0, 0], "components": [
               {"class": "RigidBody", "kinematic": true}, {"class": "SphereCollider", "radius": 0.3},
               {"class": "EnemyHp", "EnemyHP": 1000}]},
            {"name": "e2", "tag": "enemyBug", "position": [-10, 0, 0], "components": [
               {"class": "RigidBody", "kinematic": true}, {"class": "SphereCollider", "radius": 0.3},
               {"class": "EnemyHp", "EnemyHP": 1000}]}]})");
    }
    game::Tower& tower() { return *obj("tower").get_component<game::Tower>(); }
    game::TowerTrigger& trigger() { return *obj("range").get_component<game::TowerTrigger>(); }
    // Jumps the object to its new place, then runs three frames so that the overlap is noticed and
    // both the trigger and the tower have reacted before the caller checks them.
    void put(const char* name, Vec3 p) {
        obj(name).set_position(p);
        step(3);
    }
};

} // namespace

// The lock is taken on entering, not by looking for who is inside. That is why e2 is moved out and
// back in whenever it should become the next target.
TEST(TowerDefenseTrigger, KeepsItsFirstEnemyAndLocksTheNextWhenItLeavesDiesOrIsGone) {
    Range g;
    g.put("e1", {2, 0, 0});
    g.put("e2", {-2, 0, 0});
    EXPECT_EQ(g.tower().target.raw(), &g.obj("e1")) << "the first one in";
    g.put("e2", {-10, 0, 0});
    g.put("e2", {-2, 0, 0});
    EXPECT_EQ(g.tower().target.raw(), &g.obj("e1")) << "others passing through are ignored";

    // e2 is still at -2, inside the range, when e1 leaves, yet the target stays empty. An enemy
    // that was ignored on its way in is not picked up later.
    g.put("e1", {10, 0, 0});
    EXPECT_FALSE(g.tower().target) << "the locked one left";
    EXPECT_FALSE(g.trigger().lockE);
    g.put("e2", {-10, 0, 0});
    g.put("e2", {-2, 0, 0});
    EXPECT_EQ(g.tower().target.raw(), &g.obj("e2"));

    // e2 does not move here, so the changed tag alone must release the lock, within one frame.
    g.obj("e2").set_tag("Dead");
    g.step();
    EXPECT_FALSE(g.tower().target) << "tagged dead";
    g.obj("e2").set_tag("enemyBug");
    g.put("e1", {2, 0, 0});
    EXPECT_EQ(g.tower().target.raw(), &g.obj("e1"));

    // e1 is destroyed while inside the range, so it never walks out. The lock must still clear, or
    // the next enemy to enter would be ignored.
    g.rt.destroy(g.obj("e1"));
    g.step(2);
    EXPECT_FALSE(g.trigger().lockE) << "destroyed";
    g.put("e2", {-10, 0, 0});
    g.put("e2", {-2, 0, 0});
    EXPECT_EQ(g.tower().target.raw(), &g.obj("e2"));
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// With a delay of 0.5 s, about four shots fit into the 2.05 s. The bounds accept three to five
// hits of 10, because the enemy may arrive at any point of the shot cycle and the last bullet may
// still be in flight. More than five would mean firing too often or one bullet hitting twice.
TEST(TowerDefenseTower, FiresOncePerDelayAndItsBulletsDamageTheTarget) {
    Range g;
    g.run_for(2);
    EXPECT_EQ(g.rt.find("shot"), nullptr) << "no target: the shot cycles end without firing";
    g.put("e1", {2, 0, 0});
    double from = g.rt.game_time();
    while (g.rt.game_time() < from + 2.05) g.step();
    int hp = g.obj("e1").get_component<game::EnemyHp>()->EnemyHP;
    EXPECT_LE(hp, 1000 - 30);
    EXPECT_GE(hp, 1000 - 50);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// Neither object has a collider, so the bullet can end only by arriving, never by a hit.
TEST(TowerDefenseBullet, FliesOnToTheLastKnownPlaceWhenItsTargetIsGone) {
    Game g;
    g.load(R"({"templates": {"spark": {"components": []}}, "objects": [
        {"name": "t", "position": [0, 0, 5]},
        {"name": "b", "components": [{"class": "TowerBullet", "Speed": 10, "target": {"object": "t"},
          "impactParticle": {"template": "spark"}}]}]})");
    g.step(6);
    g.rt.destroy(g.obj("t"));
    g.step(); // seven frames of 1/6 unit flown towards it: 3.83 units left
    // The count starts after the frame in which the target went. The 2 s limit in the loop keeps a
    // bullet that never ends from hanging the test.
    double gone = g.rt.game_time();
    while (g.rt.find("b") && g.rt.game_time() < gone + 2) g.step();
    EXPECT_EQ(g.rt.find("b"), nullptr);
    // 3.83 units at speed 10 take 0.383 s. The tolerance of 0.02 s is just over one frame of 1/60
    // s.
    EXPECT_NEAR(g.rt.game_time() - gone, 0.383 + 0.05, 0.02) << "the rest of the way, then 0.05 s";
    EXPECT_GE(count_named(g.rt, "spark"), 1) << "its impact shown there";
}

TEST(TowerDefenseCastle, FallsAtZeroAndTheEnemyWalksOn) {
    Game g;
    g.load(std::string("{") + k_controller + R"(, "objects": [
        {"name": "castle", "tag": "Castle", "position": [0, 0, 3], "components": [
          {"class": "BoxCollider", "trigger": true, "size": [2, 2, 2]}, {"class": "TowerHP"}]},
        {"name": "end", "position": [0, 0, 10]},
        {"name": "bug", "components": [{"class": "RigidBody", "kinematic": true},
          {"class": "SphereCollider", "radius": 0.3},
          {"class": "AnimationController", "controller": "td"},
          {"class": "Enemy", "Speed": 4, "Enemybug": {"object": "bug/hp"}, "waypoints": [{"object": "end"}]}],
         "children": [{"name": "hp", "components": [{"class": "EnemyHp"}]}]}]})");
    // The castle's near face is at z = 2 and the bug's radius is 0.3, so they touch when the bug
    // reaches about 1.7, after some 0.43 s at speed 4. One second is enough to be standing there.
    g.run_for(1);
    auto& e = *g.obj("bug").get_component<game::Enemy>();
    EXPECT_EQ(e.Speed, 0) << "stopped at the castle";
    EXPECT_TRUE(anim_bool(g.obj("bug"), "Attack"));
    // Taken while the bug stands still, as the starting point for the last check. Walking again
    // for 0.5 s at speed 4 adds about 2 units, so asking for more than 1 leaves room.
    float z = g.obj("bug").position().z;
    e.GetDamage();
    g.step();
    EXPECT_NE(g.rt.find("castle"), nullptr);
    e.GetDamage();
    g.step(3);
    EXPECT_EQ(g.rt.find("castle"), nullptr) << "20 hit points, two blows of 10";
    EXPECT_EQ(e.Speed, 4);
    EXPECT_TRUE(anim_bool(g.obj("bug"), "RUN"));
    g.run_for(0.5);
    EXPECT_GT(g.obj("bug").position().z, z + 1) << "walks on";
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// The tag of what was hit picks the mark: LevelPart gets the decal and Dummie gets blood, even
// though a decal is set in that case too. Without a decal the wall stays unmarked, but the ray is
// still removed.
TEST(TowerDefenseRayBullet, LeavesADecalOnAWallOnlyWhenItHasOne) {
    struct Case {
        bool decal;
        const char* tag;
        const char* left;
    };
    for (Case c : {Case{true, "LevelPart", "decal"}, Case{true, "Dummie", "blood"},
                   Case{false, "LevelPart", ""}}) {
        Game g;
        // The field brings its own trailing comma, so it can be spliced in ahead of bloodEffect
        // and the JSON stays valid.
        std::string decal = c.decal ? R"("decalHitWall": {"template": "decal"},)" : "";
        g.load(R"({"templates": {"decal": {"components": []}, "blood": {"components": []}},
            "objects": [{"name": "wall", "tag": ")" +
               std::string(c.tag) + R"(", "position": [0, 0, 5],
               "components": [{"class": "BoxCollider", "size": [4, 4, 1]}]},
              {"name": "ray", "components": [{"class": "BulletScript", )" +
               decal + R"( "bloodEffect": {"template": "blood"}, "floatInfrontOfWall": 0.1}]}]})");
        g.step(2);
        EXPECT_EQ(g.rt.find("ray"), nullptr) << c.tag << ": removed at once on a hit";
        EXPECT_EQ(count_named(g.rt, "decal"), std::string(c.left) == "decal" ? 1 : 0) << c.tag;
        EXPECT_EQ(count_named(g.rt, "blood"), std::string(c.left) == "blood" ? 1 : 0) << c.tag;
        if (std::string(c.left) == "decal") {
            // The wall is centred at z = 5 and 1 thick, so its near face is at 4.5. Floating 0.1
            // in front of it gives 4.4.
            EXPECT_NEAR(g.rt.find("decal")->position().z, 4.4, 1e-3f) << "in front of the wall";
        }
    }
}

// The target comes from the scene, so no trigger takes part. The strikes are made by calling
// GetDamage, which takes the hit points from 15 to 5 and then to -5.
TEST(TowerDefenseTower, ACatcherStrikesItsTargetAndStandsDownWhenItDies) {
    Game g;
    g.load(std::string("{") + k_controller + R"(, "objects": [
        {"name": "enemy", "position": [0, 0, 2], "components": [{"class": "EnemyHp", "EnemyHP": 15}]},
        {"name": "catcher", "components": [{"class": "AnimationController", "controller": "td"},
          {"class": "Tower", "Catcher": true, "shootDelay": 0.5, "dmg": 10,
           "LookAtObj": {"object": "catcher/head"}, "target": {"object": "enemy"}}],
         "children": [{"name": "head"}]}]})");
    auto& t = *g.obj("catcher").get_component<game::Tower>();
    // The two runs of 0.3 s fall on either side of the 0.5 s delay, at 0.3 and 0.6 s.
    g.run_for(0.3);
    EXPECT_FALSE(anim_bool(g.obj("catcher"), "Attack")) << "not before the delay";
    g.run_for(0.3);
    EXPECT_TRUE(anim_bool(g.obj("catcher"), "Attack"));
    EXPECT_FALSE(anim_bool(g.obj("catcher"), "T_pose"));
    t.GetDamage();
    EXPECT_EQ(g.obj("enemy").get_component<game::EnemyHp>()->EnemyHP, 5);
    t.GetDamage();
    // Two frames leave time for the enemy to be tagged Dead and for the tower to notice it,
    // whichever of the two updates first.
    g.step(2);
    EXPECT_EQ(g.obj("enemy").tag(), "Dead");
    EXPECT_FALSE(t.target) << "a dead target is let go";
    EXPECT_FALSE(anim_bool(g.obj("catcher"), "Attack"));
    EXPECT_TRUE(anim_bool(g.obj("catcher"), "T_pose"));
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// The decoy stands at z = 2, right in the line of flight to the castle at z = 5, and has hit
// points of its own. The bullet must pass through it unspent and take 7 from the castle's 20.
TEST(TowerDefenseBullet, DamagesOnlyItsTargetAndShowsTheImpactOnIt) {
    Game g;
    g.load(std::string("{") + k_controller + R"(,
        "objects": [
        {"name": "decoy", "position": [0, 0, 2], "components": [{"class": "BoxCollider", "size": [2, 2, 0.5]},
          {"class": "TowerHP"}]},
        {"name": "castle", "position": [0, 0, 5], "components": [{"class": "BoxCollider", "size": [2, 2, 0.5]},
          {"class": "TowerHP"}]},
        {"name": "bug", "components": [{"class": "AnimationController", "controller": "td"},
          {"class": "Enemy", "Creature_Damage": 7, "Enemybug": {"object": "bug/hp"},
           "shootElement": {"object": "bug"}, "bullet": {"template": "spit"}}],
         "children": [{"name": "hp", "components": [{"class": "EnemyHp"}]}]}],
        "templates": {"spark": {"components": []}, "spit": {"components": [{"class": "RigidBody", "kinematic": true},
          {"class": "SphereCollider", "trigger": true, "radius": 0.2},
          {"class": "EnemyBullet", "Speed": 10, "impactParticle": {"template": "spark"}}]}}})");
    auto& e = *g.obj("bug").get_component<game::Enemy>();
    // The bug has no collider and so cannot run into the castle, which is why the target is set by
    // hand before the shot.
    e.target = &g.obj("castle");
    e.Shooting();
    g.run_for(1);
    EXPECT_EQ(g.obj("decoy").get_component<game::TowerHP>()->CastleHp, 20) << "not its target";
    EXPECT_EQ(g.obj("castle").get_component<game::TowerHP>()->CastleHp, 13);
    EXPECT_EQ(g.rt.find("spit"), nullptr) << "removed after the hit";
    // An assertion that stops the test, because child(0) below needs a child to exist. Exactly one
    // also shows that the impact was not spawned twice.
    ASSERT_EQ(g.obj("castle").child_count(), 1) << "the impact is attached to the castle";
    EXPECT_EQ(g.obj("castle").child(0)->name(), "spark");
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST(TowerDefenseBullet, ABulletWhoseShooterIsGoneEndsCleanly) {
    // Each side's bullet in flight when its shooter is destroyed: it still reaches its target,
    // hits for nothing (the damage was the shooter's), and is removed with no engine error.
    Game g;
    // The tower's shootDelay of 100 s keeps it from firing during the test, so the only shell is
    // the one created below.
    g.load(std::string("{") + k_controller + R"(,
        "objects": [
        {"name": "castle", "position": [0, 0, 5], "components": [{"class": "BoxCollider", "size": [2, 2, 0.5]},
          {"class": "TowerHP"}]},
        {"name": "prey", "position": [5, 0, 0], "components": [{"class": "SphereCollider", "radius": 0.3},
          {"class": "EnemyHp"}]},
        {"name": "bug", "components": [{"class": "AnimationController", "controller": "td"},
          {"class": "Enemy", "Enemybug": {"object": "bug/hp"},
           "shootElement": {"object": "bug"}, "bullet": {"template": "spit"}}],
         "children": [{"name": "hp", "components": [{"class": "EnemyHp"}]}]},
        {"name": "tower", "components": [{"class": "Tower", "LookAtObj": {"object": "tower"},
          "shootElement": {"object": "tower"}, "bullet": {"template": "shell"}, "shootDelay": 100}]}],
        "templates": {"spark": {"components": []},
          "spit": {"components": [{"class": "RigidBody", "kinematic": true},
            {"class": "SphereCollider", "trigger": true, "radius": 0.2},
            {"class": "EnemyBullet", "Speed": 10, "impactParticle": {"template": "spark"}}]},
          "shell": {"components": [{"class": "RigidBody", "kinematic": true},
            {"class": "SphereCollider", "trigger": true, "radius": 0.2},
            {"class": "TowerBullet", "Speed": 10, "impactParticle": {"template": "spark"}}]}}})");
    g.step();
    auto& e = *g.obj("bug").get_component<game::Enemy>();
    e.target = &g.obj("castle");
    e.Shooting();
    SceneObject* shell = g.rt.instantiate(*g.rt.find_template("shell"), {}, Quat{});
    auto* tb = shell->get_component<game::TowerBullet>();
    // A shell made by hand has neither a target nor a shooter, so both are filled in here before
    // it flies.
    tb->target = &g.obj("prey");
    tb->twr = g.obj("tower").get_component<game::Tower>();
    // Three frames at speed 10 move the bullets about half a unit, so both are clearly under way
    // and far from their targets when the shooters go.
    g.step(3);
    // From here on e refers to a component of a destroyed object and must not be used again.
    g.rt.destroy(g.obj("bug"));
    g.rt.destroy(g.obj("tower"));
    g.run_for(1.5);
    EXPECT_EQ(g.rt.find("spit"), nullptr);
    EXPECT_EQ(g.rt.find("shell"), nullptr);
    // 20 and 30 are the starting hit points, so both targets are unharmed although the bullets
    // reached them.
    EXPECT_EQ(g.obj("castle").get_component<game::TowerHP>()->CastleHp, 20);
    EXPECT_EQ(g.obj("prey").get_component<game::EnemyHp>()->EnemyHP, 30);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}
