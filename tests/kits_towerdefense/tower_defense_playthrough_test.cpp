// SPDX-License-Identifier: MIT
// Playthroughs of "tower_defense": the player builds two towers on pads of its choice, then the
// wave walks the path and breaks the castle (its tower bursts). Gun towers by the first leg and
// mid-way stop the whole wave; the two catchers at the corners let a beetle through.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

int enemies_alive(const DemoRun& r) {
    int n = 0;
    for (const auto& o : r.dump["objects"])
        for (const auto& c : o["components"])
            if (c["class"] == "EnemyHp" && o["path"] != "bug/hp" &&
                c["fields"]["EnemyHP"].get<int>() >= 1)
                ++n;
    return n;
}

} // namespace

TEST(TowerDefensePlaythrough, TwoGunTowersWellPlacedStopTheWave) {
    DemoRun r = run_demo("tower_defense", "scenes/demos/tower_defense.txt", 30);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    const int started = r.set_active_frame("spawner");
    EXPECT_EQ(started, r.set_active_frame("pad_2_tower"))
        << "the wave starts with the second tower";
    EXPECT_GT(r.set_active_frame("Canvas/won"), started);
    EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1);
    EXPECT_FALSE(r.object("castle")) << "the castle fell";
    EXPECT_FALSE(r.object("castle_tower")) << "its tower burst";
    EXPECT_EQ(r.field("spawner", "WaveSpawn", "enemyCount"), 6);
    EXPECT_EQ(r.field("goal", "WaveGoal", "arrived"), 0);
    EXPECT_EQ(enemies_alive(r), 0);
    EXPECT_EQ(r.set_active_frame("pad_1_tower"), -1) << "only the pads tapped are built";
}

TEST(TowerDefensePlaythrough, TheCatchersAtTheCornersLetOneThrough) {
    DemoRun r = run_demo("tower_defense", "scenes/demos/tower_defense_lost.txt", 30);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GT(r.set_active_frame("Canvas/lost"), 0) << "a beetle reached the path's end";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
    EXPECT_GE(r.field("goal", "WaveGoal", "arrived").get<int>(), 1);
}

TEST(TowerDefensePlaythrough, TheWaveWaitsForBothTowers) {
    DemoRun r = run_demo("tower_defense", "scenes/demos/tower_defense_one_tower.txt", 12);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_GT(r.set_active_frame("pad_0_tower"), 0);
    EXPECT_EQ(r.set_active_frame("spawner"), -1) << "a pad builds once; one tower is not two";
    EXPECT_EQ(r.field("Canvas/hint/count", "TextLabel", "text"), "Towers to build: 1");
}

TEST(TowerDefensePlaythrough, GunTowersScorchTheGroundAsTheyFire) {
    // Mid-wave: each shell leaves with a ray cast down from the muzzle (BulletScript) that
    // marks the ground ("LevelPart") under the tower; the marks fade after 1.2 s.
    DemoRun r = run_demo("tower_defense", "scenes/demos/tower_defense.txt", 8);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int scorches = 0;
    for (const auto& o : r.dump["objects"])
        if (o["name"] == "scorch") {
            ++scorches;
            EXPECT_NEAR(o["position"][1].get<float>(), 0.03f, 0.01f) << "on the ground";
        }
    EXPECT_GE(scorches, 1);
    EXPECT_LE(scorches, 6) << "each fades";
}
