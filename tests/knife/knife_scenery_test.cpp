// SPDX-License-Identifier: MIT
// The knife scenery: paper, shreds and rocks, jelly bursts, coins and their counter, the
// followers and waves, the pulsing pictures, and the won panel after the strike.
#include <cmath>

#include "engine/render/text_label.hpp"
#include "knife_fixture.hpp"

using namespace engine;
using game::knife_money_text;
using testing_support::Game;

namespace {

// k has to match the "speed" that the scene text gives the component, such as 3 for the spare
// knife or 5 for the jelly. The result lies in [0, 1].
float swing(const Runtime& rt, float k) {
    return (std::sin(k * static_cast<float>(rt.game_time())) + 1) / 2;
}

// Clears the knife statics before each test, because the coin total and the strike flag outlive a
// scene. No scene is loaded here: each test loads its own.
struct Scenery : ::testing::Test {
    Game g;
    void SetUp() override { knife_test::reset_statics(); }
};

} // namespace

TEST_F(Scenery, PaperTearsOnlyForTheKnife) {
    g.load(R"({"objects": [
      {"name": "paper", "position": [0, 0, 3], "components": [{"class": "BoxCollider", "size": [2, 2, 0.05]},
        {"class": "knife_hit_object", "paper": {"object": "paper"}, "paper_pieces": {"object": "pieces"}}]},
      {"name": "pieces", "active": false},
      {"name": "stone", "tag": "rock", "position": [-5, 0, 0], "components": [
        {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody", "use_gravity": false}]},
      {"name": "blade", "tag": "knife", "position": [5, 0, 0], "components": [
        {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody", "use_gravity": false}]}]})");
    g.step();
    g.obj("stone").set_position({0, 0.5f, 3});
    g.step(3);
    EXPECT_TRUE(g.obj("paper").active_self()) << "another tag leaves it whole";
    // The blade goes in at y -0.5 while the stone is still at y 0.5. Both are within the 2 x 2
    // sheet, but their centres are 1 apart with radii of 0.2, so they do not touch each other.
    g.obj("blade").set_position({0, -0.5f, 3});
    g.step(3);
    EXPECT_FALSE(g.obj("paper").active_self());
    EXPECT_TRUE(g.obj("pieces").active_self());
}

TEST_F(Scenery, ShredsRocksAndTheSecondKnifeMoveOnGameTime) {
    g.load(R"({"objects": [
      {"name": "shred", "components": [{"class": "knife_paper_pieces", "rot_speed": 30}]},
      {"name": "rock", "components": [{"class": "knife_rock", "speed": -60}]},
      {"name": "spare", "components": [{"class": "knife_main", "speed": 3}]}]})");
    g.step(30);
    EXPECT_NEAR(g.obj("shred").euler_angles().y, 15, 1e-2f);
    // Half a second at -60 degrees a second gives -30, which is read back as 330 because angles
    // come in [0, 360).
    EXPECT_NEAR(g.obj("rock").euler_angles().y, 330, 1e-2f);
    float x = g.obj("spare").euler_angles().x;
    EXPECT_NEAR(x > 180 ? x - 360 : x, -40 + 70 * swing(g.rt, 3), 1e-3f);
    g.rt.set_time_scale(0);
    g.step(30);
    EXPECT_NEAR(g.obj("shred").euler_angles().y, 15, 1e-2f) << "stopped with game time";
}

TEST_F(Scenery, JellyWobblesTwoSecondsThenRestsTwo) {
    g.load(R"({"objects": [{"name": "jelly", "scale": [1, 1, 0.7],
        "components": [{"class": "knife_jelly", "speed": 5}]}]})");
    SceneObject& j = g.obj("jelly");
    // Sample in 0.05 s steps; a frame counts as resting when the scale did not change.
    std::vector<std::pair<double, bool>> rest_starts;
    Vec3 last = j.local_scale();
    bool resting = false;
    // 240 samples of 0.05 s make 12 s. The rest that begins at 10 s would end right at the edge of
    // the run, so five changes are expected and not six.
    for (int i = 0; i < 240; ++i) {
        g.step(1, 0.05f);
        const bool still = j.local_scale() == last;
        // Only changes are stored. Since resting starts out false, the first entry is the start of
        // a rest, and even indices are starts while odd ones are ends.
        if (still != resting) rest_starts.emplace_back(g.rt.game_time(), still);
        resting = still;
        last = j.local_scale();
        if (!still) {
            const float s = swing(g.rt, 5);
            EXPECT_NEAR(last.x, 1 + 0.2f * s, 1e-5f);
            // Height shrinks by as much as width grows: x runs from 1 to 1.2 while y runs from 1.6
            // to 1.4, so their sum stays 2.6.
            EXPECT_NEAR(last.y, 1.6f - 0.2f * s, 1e-5f);
        }
        EXPECT_EQ(last.z, 0.7f) << "its own z kept";
    }
    // Rests begin at 2, 6 and 10 s and end at 4 and 8 s: seen within two samples, as the tick
    // runs after the frame's own moment.
    ASSERT_EQ(rest_starts.size(), 5u);
    const double want[] = {2, 4, 6, 8, 10};
    for (size_t i = 0; i < 5; ++i) {
        // A centre of want + 0.05 with a tolerance of 0.051 accepts from want to want + 0.1, which
        // is two samples, plus 0.001 for rounding.
        EXPECT_NEAR(rest_starts[i].first, want[i] + 0.05, 0.051) << i;
        EXPECT_EQ(rest_starts[i].second, i % 2 == 0);
    }
}

TEST_F(Scenery, CoinsFlyToTheCounterAndCountNinetyOnce) {
    const char* scene = R"({"objects": [
      {"name": "counter", "position": [0, 5, 0]},
      {"name": "coin_1", "position": [0, 0, 0], "components": [
        {"class": "knife_money", "main_money": {"object": "counter"}, "move": 10}]},
      {"name": "coin_2", "position": [3, 5, 4], "components": [
        {"class": "knife_money", "main_money": {"object": "counter"}, "move": 10}]},
      {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "money", "components": [{"class": "LayoutRect"}, {"class": "TextLabel"},
          {"class": "knife_money_text"}]}]}]})";
    g.load(scene);
    g.step();
    auto label = [&] { return g.obj("Canvas/money").get_component<TextLabel>()->get_text(); };
    EXPECT_EQ(label(), "+0");
    g.step(20);
    EXPECT_NEAR(g.obj("coin_1").position().y, 21 * 10 / 60.0f, 1e-4f) << "10 units a second";
    // Both coins start 5 units from the counter, coin_2 by way of a 3-4-5 triangle. The 41 frames
    // so far allow about 6.8 units, so both have arrived, and two coins at 90 give 180.
    g.step(20);
    EXPECT_FALSE(g.obj("coin_1").active_self());
    EXPECT_FALSE(g.obj("coin_2").active_self());
    EXPECT_EQ(knife_money_text::money_score, 180);
    // A coin waiting at the counter is counted once, even when shown again.
    g.obj("coin_1").set_active(true);
    g.step(5);
    EXPECT_EQ(knife_money_text::money_score, 180);
    EXPECT_EQ(label(), "+180");
    // The total outlives the scene.
    g.load(scene);
    // The reload brings both coins back but keeps the static total, so another 180 goes on top of
    // the first: 360.
    g.step(60);
    EXPECT_EQ(knife_money_text::money_score, 360);
    EXPECT_EQ(label(), "+360");
}

TEST_F(Scenery, SparksAndWavesFollowTheKnife) {
    g.load(R"({"templates": {"ball": {"name": "ball", "components": [
        {"class": "knife_wave_sphere", "knife": {"object": "knife"}}]}},
      "objects": [
      {"name": "knife", "position": [0, 1, 2]},
      {"name": "spark", "position": [0.5, 1.6, 0], "components": [
        {"class": "knife_spark_move", "knife": {"object": "knife"}}]},
      {"name": "follow", "position": [0, 0, 0], "components": [
        {"class": "knife_wave_follow", "knife": {"object": "knife"}}], "children": [
        {"name": "wave", "position": [-0.4, 1.3, -0.5], "components": [
          {"class": "knife_wave", "speed_z": 5, "speed_y": 7}]},
        {"name": "trail", "position": [0, 1.2, 0], "components": [
          {"class": "knife_wave2", "speed_z": 3, "speed_y": 9, "wave_balls": {"template": "ball"}}]}]}]})");
    g.step();
    g.obj("knife").set_position({0, 1, 6});
    g.step();
    // The spark takes the knife's z plus 0.6 and keeps its own x and y. The follower below takes z
    // alone, so the knife's height of 1 does not reach it.
    EXPECT_EQ(g.obj("spark").position(), (Vec3{0.5f, 1.6f, 6.6f}));
    EXPECT_EQ(g.obj("follow").position(), (Vec3{0, 0, 6}));
    for (int i = 0; i < 30; ++i) {
        g.step();
        SceneObject& w = g.obj("follow/wave");
        // Measured against the parent, since the follower has moved to z 6. In world space the
        // wave would swing around 6 and not around 0.
        EXPECT_NEAR(w.local_position().z, -0.5f + swing(g.rt, 5), 1e-5f);
        EXPECT_NEAR(w.position().y, 1.3f + 0.3f * swing(g.rt, 7), 1e-5f);
        EXPECT_NEAR(w.position().x, -0.4f, 1e-6f);
    }
    // One trail piece a frame, each gone 0.5 s after its first frame, at the knife's z once
    // it has run (the one made this frame has not).
    g.step(60);
    int balls = 0, at_knife = 0;
    // Trail pieces are looked for among the scene's roots by name, so a piece parented under the
    // trail would not be counted.
    for (auto* o : g.rt.roots())
        if (o->name() == "ball") {
            ++balls;
            at_knife += o->position().z == 6.0f;
        }
    // Half a second holds 30 frames, and the piece made in the current frame makes 31. The
    // tolerance of 1 covers rounding at the moment a piece expires.
    EXPECT_NEAR(balls, 31, 1) << "half a second of frames";
    EXPECT_EQ(at_knife, balls - 1);
    EXPECT_GE(g.obj("follow/trail").position().y, 1.2f);
}

TEST_F(Scenery, WowPulsesAndGoesAfterTwoPointFourSecondsTheSmileStays) {
    g.load(R"({"objects": [
      {"name": "wow", "active": false, "components": [{"class": "knife_wow_text", "speed": 8}]},
      {"name": "smile", "components": [{"class": "knile_smile", "speed": 6}]}]})");
    // The text stays hidden for half a second first. If its 2.4 s ran from the scene load, it
    // would vanish too early for the check below.
    g.step(30);
    g.obj("wow").set_active(true);
    const double shown = g.rt.game_time();
    g.step();
    const float s = swing(g.rt, 8);
    EXPECT_NEAR(g.obj("wow").local_scale().x, 1 + s, 1e-5f);
    EXPECT_NEAR(g.obj("smile").local_scale().y, 1 + swing(g.rt, 6), 1e-5f);
    while (g.rt.find("wow")) g.step();
    // The accepted span is about 2.4 to 2.433 s: the timer starts in the first frame after
    // showing, and the end is noticed only at a whole frame.
    EXPECT_NEAR(g.rt.game_time() - shown, 2.4 + 1 / 60.0, 1.01 / 60)
        << "2.4 s after its first frame";
    EXPECT_NE(g.rt.find("smile"), nullptr);
}

TEST_F(Scenery, WonPanelFollowsTheStrike) {
    g.load(R"({"objects": [{"name": "won", "active": false},
      {"name": "watch", "components": [{"class": "knife_won", "panel": {"object": "won"}, "delay": 1}]}]})");
    g.step(30);
    EXPECT_FALSE(g.obj("won").active_self());
    game::knife_rotate::ffff = true;
    // The one-second delay is 60 frames, so 59 fall short and two more pass it. A delay counted
    // from the load would already have run out, at 30 + 59 = 89 frames.
    g.step(59);
    EXPECT_FALSE(g.obj("won").active_self());
    g.step(2);
    EXPECT_TRUE(g.obj("won").active_self());
}
