// SPDX-License-Identifier: MIT
// Kick: the walk and the kicks, the further characters, the bobbing hand and its class-wide
// flag, the camera, obstacles and the ouch bar, the metre label, the closing ring and the rank.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "games/kick/kick.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;
using testing_support::touching;

namespace {

// The faller weighs 50 and the two further characters 25, and none of them has gravity, so an
// impulse shows directly as speed: 250 gives the faller 5 and a lighter body 10. The faller starts
// at z 677, the same number the label tests subtract, so the metre label starts from about 0. The
// "wave" and "end" objects start inactive so that a test can see them being switched on.
const std::string k_scene = R"({"controllers": {"w": {"layers": [{"name": "Base Layer",
    "states": ["Walk"]}]}},
  "templates": {"smoke": {"name": "smoke"}, "ouch": {"name": "ouch"}},
  "objects": [
    {"name": "faller", "tag": "Player", "position": [0, 1, 677], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "mass": 50, "use_gravity": false},
        {"class": "AnimationController", "controller": "w"},
        {"class": "kick_faller", "speed": 3, "front_speed": 0.2, "smoke": {"template": "smoke"},
         "s": {"object": "wave"}},
        {"class": "kick_spine"}]},
    {"name": "io1", "position": [5, 1, 0], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "mass": 25, "use_gravity": false},
        {"class": "AnimationController", "controller": "w"},
        {"class": "kick_faller_io1", "front_speed": 0, "smoke": {"template": "smoke"}},
        {"class": "kick_spine_io1"}]},
    {"name": "io2", "position": [-5, 1, 0], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "mass": 25, "use_gravity": false},
        {"class": "AnimationController", "controller": "w"},
        {"class": "kick_faller_io2", "front_speed": 0, "smoke": {"template": "smoke"}},
        {"class": "kick_spine_io2"}]},
    {"name": "wave", "active": false},
    {"name": "top", "position": [0, 4, 0]},
    {"name": "bottom", "position": [0, 2, 0]},
    {"name": "hand", "position": [1, 3, 2], "components": [
        {"class": "kick_hand", "top": {"object": "top"}, "bottom": {"object": "bottom"},
         "speed": 2}]},
    {"name": "before", "position": [3, 0, 5]},
    {"name": "cam", "components": [{"class": "kick_cam", "player_ball": {"object": "faller"},
        "player_ball2": {"object": "before"}, "RotationSpeed": 1000}]},
    {"name": "ground", "components": [{"class": "BoxCollider"}, {"class": "kick_ground"}]},
    {"name": "obs1", "components": [{"class": "BoxCollider"},
        {"class": "kick_obs", "ouch": {"template": "ouch"}}]},
    {"name": "obs2", "components": [{"class": "BoxCollider"},
        {"class": "kick_obs", "ouch": {"template": "ouch"}}]},
    {"name": "obs3", "components": [{"class": "BoxCollider"},
        {"class": "kick_obs", "ouch": {"template": "ouch"}}]},
    {"name": "end", "active": false},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "score_top"},
        {"name": "bar", "components": [{"class": "LayoutRect"}, {"class": "Image"},
            {"class": "kick_fill", "s": {"object": "end"}, "score_top": {"object": "Canvas/score_top"}}]},
        {"name": "metres", "components": [{"class": "LayoutRect"}, {"class": "TextLabel"},
            {"class": "kick_meters"}]}]}]})";

// The flags and the distance are static members and outlive a Game, so SetUp clears them before
// loading the scene; otherwise one test's kick would leak into the next. The bar's greenz is not
// cleared here because loading the scene already brings it back to 0.
struct Kick : ::testing::Test {
    Game g;
    void SetUp() override {
        game::kick_spine::b = game::kick_spine::c = false;
        game::kick_spine_io1::b = game::kick_spine_io2::b = false;
        game::kick_faller::qqqq = game::kick_cam::b = game::kick_hand::b = false;
        game::kick_meters::tttt = 0;
        g.load(k_scene);
    }
    void press(Key k) { g.press(k); }
    // The kicks push along z, so this component alone tells how many impulses a body has taken.
    float vz(const std::string& o) { return g.obj(o).get_component<RigidBody>()->velocity().z; }
    int count(const std::string& name) { return testing_support::count_named(g, name); }
    std::string metres() { return g.obj("Canvas/metres").get_component<TextLabel>()->text; }
};

} // namespace

// The forward step is counted per frame: 10 frames of 0.2 move the faller from 677 to 679 even at
// 1/30 s a frame. The sideways step is scaled by frame time: speed 3 over a 1/60 s frame gives
// 0.05.
TEST_F(Kick, WalkStepsPerFrameAndSteersByFrameTime) {
    g.step(10, 1.0f / 30);
    EXPECT_NEAR(g.obj("faller").position().z, 679, 1e-3f) << "0.2 a frame at any frame time";
    g.rt.input().key_event(Key::right, true);
    g.run_for(1);
    float x = g.obj("faller").position().x;
    g.step(1);
    EXPECT_NEAR(g.obj("faller").position().x - x, 3.0f / 60, 1e-4f);
    // The spine stores the z position cut to a whole number, and the label shows that value minus
    // 677 with "m" behind it, so the label can be checked from the static alone.
    EXPECT_EQ(game::kick_meters::tttt, static_cast<int>(g.obj("faller").position().z));
    EXPECT_EQ(metres(), std::to_string(game::kick_meters::tttt - 677) + "m");
}

// Without gravity the speeds add up from press to press: 5, 10 and 15 for the faller, 10 and 20
// for the lighter characters. The third kick comes from X, which reaches the faller alone.
TEST_F(Kick, ZKicksOncePerPressAndStopsHandCameraAndAnimation) {
    press(Key::z);
    EXPECT_NEAR(vz("faller"), 250.0f / 50, 1e-3f);
    EXPECT_FALSE(game::kick_spine::b) << "used up";
    EXPECT_EQ(count("smoke"), 3) << "every character leaves smoke";
    EXPECT_EQ(g.obj("faller").get_component<game::kick_faller>()->front_speed, 0);
    EXPECT_TRUE(game::kick_hand::b && game::kick_cam::b && game::kick_faller::qqqq);
    EXPECT_FALSE(g.obj("faller").get_component<AnimationController>()->has_controller());
    EXPECT_FALSE(g.obj("io1").get_component<AnimationController>()->has_controller());
    EXPECT_NEAR(vz("io1"), 10, 1e-3f);
    EXPECT_NEAR(vz("io2"), 10, 1e-3f);
    press(Key::z);
    EXPECT_NEAR(vz("faller"), 2 * 250.0f / 50, 1e-3f) << "a second press, a second kick";
    press(Key::x);
    EXPECT_NEAR(vz("faller"), 3 * 250.0f / 50, 1e-3f) << "X's kick in the air";
    EXPECT_NEAR(vz("io1"), 20, 1e-3f) << "X does not kick the further characters";
    // The scene gives io1 a front_speed of 0, so 0.2 here can only have been set by the X press.
    EXPECT_EQ(g.obj("io1").get_component<game::kick_faller_io1>()->front_speed, 0.2f)
        << "it sets them walking";
    press(Key::s);
    EXPECT_TRUE(g.obj("wave").active_self());
}

TEST_F(Kick, FurtherCharactersLeaveTheSharedFlagsAlone) {
    // Setting the class flag directly kicks io1 without a key press, which would reach all three
    // characters at once.
    game::kick_spine_io1::b = true;
    g.step(2); // the impulse goes in at the next physics step
    EXPECT_NEAR(vz("io1"), 10, 1e-3f);
    EXPECT_NEAR(vz("io2"), 0, 1e-3f) << "each spine class has its own flag";
    EXPECT_NEAR(vz("faller"), 0, 1e-3f);
    EXPECT_FALSE(game::kick_hand::b || game::kick_cam::b || game::kick_faller::qqqq);
}

TEST_F(Kick, HandBobsUntilTheSharedFlagStopsItForTheRound) {
    g.run_for(0.5);
    float k = game::kick_bob(g.rt, 2);
    Vec3 p = g.obj("hand").position();
    // The hand's height runs from top (4) to bottom (2) by k: k = 0.25 would put it at 3.5. Its x
    // and z stay as the scene placed them, which the next two checks confirm.
    EXPECT_NEAR(p.y, 4 + (2 - 4) * k, 1e-4f);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, 2, 1e-5f);
    game::kick_hand::b = true;
    g.run_for(0.5);
    const float stopped = g.obj("hand").position().y;
    g.run_for(0.5);
    EXPECT_EQ(g.obj("hand").position().y, stopped) << "stopped for the rest of the round";
    // SetUp does not run for this second load, so the flag, still true here, has to be cleared by
    // the loading of the scene itself.
    g.load(k_scene);
    EXPECT_FALSE(game::kick_hand::b) << "the chop's win does not stop the next round's hand";
    g.step(1);
    EXPECT_NEAR(g.obj("hand").position().y, 4 + (2 - 4) * game::kick_bob(g.rt, 2), 1e-4f);
}

// The camera sits at its target plus (0, 10, -7). Before the kick the target is "before" at (3, 0,
// 5), which gives (3, 10, -2); after it the same offset is taken from the faller's current
// position.
TEST_F(Kick, CameraFollowsTheObjectBeforeAndTheBodyAfterTheKick) {
    g.step(1);
    EXPECT_NEAR(distance(g.obj("cam").position(), Vec3{3, 10, -2}), 0, 1e-4f);
    Vec3 fwd = g.obj("cam").rotation() * Vec3{0, 0, 1};
    EXPECT_GT(dot(fwd, (Vec3{3, 0, 5} - Vec3{3, 10, -2}).normalized()), 0.999f);
    // The handler is called directly with a made-up contact, so the test needs no fall and no
    // physics contact to reach the ground's reaction.
    g.obj("ground").get_component<game::kick_ground>()->on_collision_begin(
        touching(g.obj("faller")));
    EXPECT_TRUE(game::kick_cam::b && game::kick_faller::qqqq) << "a Player part on the ground";
    g.step(1);
    Vec3 f = g.obj("faller").position();
    EXPECT_NEAR(distance(g.obj("cam").position(), f + Vec3{0, 10, -7}), 0, 1e-4f);
}

// Each counted hit adds 33.1: the bar goes 33.1, 66.2, 99.3, and the image shows a hundredth of
// that. The end object must stay hidden at 66.2 and appear at 99.3.
TEST_F(Kick, ThreeObstacleHitsFillTheBarAndFreezeTheLabel) {
    auto hit = [&](const std::string& o, const std::string& by) {
        g.obj(o).get_component<game::kick_obs>()->on_collision_begin(touching(g.obj(by)));
        g.step(1);
    };
    hit("obs1", "faller");
    // The repeat on obs1 must add nothing. The hit by io1 below must not use obs2 up either, since
    // the faller's later hit on it still has to count.
    hit("obs1", "faller");
    hit("obs2", "io1"); // not tagged "Player"
    EXPECT_NEAR(game::kick_fill::greenz, 33.1f, 1e-4f) << "each obstacle once, Player only";
    EXPECT_EQ(count("ouch"), 1);
    hit("obs2", "faller");
    EXPECT_NEAR(g.obj("Canvas/bar").get_component<Image>()->fill_amount(), 0.662f, 1e-4f);
    EXPECT_FALSE(g.obj("end").active_self()) << "66.2 is not full";
    hit("obs3", "faller");
    EXPECT_TRUE(g.obj("end").active_self());
    EXPECT_FALSE(g.obj("Canvas/score_top").active_self());
    std::string frozen = metres();
    // Moving the body far ahead separates the two values: the stored distance goes on to 800 while
    // the label keeps the text it had when the bar filled.
    g.obj("faller").set_position({0, 1, 800});
    g.step(2);
    EXPECT_EQ(game::kick_meters::tttt, 800);
    EXPECT_EQ(metres(), frozen);
    g.load(k_scene);
    EXPECT_EQ(game::kick_fill::greenz, 0) << "the bar starts empty in every scene";
}

TEST(KickLabel, MetresFromTheDistanceValue) {
    const std::string scene = R"({"objects": [{"name": "t", "components": [
        {"class": "TextLabel"}, {"class": "kick_meters"}]}]})";
    Game g;
    g.load(scene);
    // The value is written straight into the static, as no spine in this scene overwrites it: 700
    // - 677 gives "23m", and a value short of 677 gives a negative label.
    for (auto [v, text] : {std::pair{700, "23m"}, {600, "-77m"}, {677, "0m"}}) {
        game::kick_meters::tttt = v;
        g.step(1);
        EXPECT_EQ(g.obj("t").get_component<TextLabel>()->text, text);
    }
    // Cleared so that the -3 below can only come from the spine in the second scene. Rounding down
    // would turn -3.7 into -4, which is how the check tells the two roundings apart.
    game::kick_meters::tttt = 0;
    Game g2;
    g2.load(R"({"objects": [{"name": "s", "position": [0, 0, -3.7], "components": [
        {"class": "SphereCollider"}, {"class": "RigidBody", "use_gravity": false},
        {"class": "kick_spine"}]}]})");
    g2.step(1);
    EXPECT_EQ(game::kick_meters::tttt, -3) << "truncated towards zero";
}

// The ring's scale swings between 4 and 0.99. Because 0.99 lies just under the limit of 1, the
// round ends near the very bottom of the swing, and a ring that starts at 1 ends it at once.
TEST(KickRing, PulsesThenStopsTheGameOnTheRankPanel) {
    auto scene = [](float scale) {
        return R"({"objects": [{"name": "p"}, {"name": "rank", "active": false},
            {"name": "ring", "scale": [)" +
               std::to_string(scale) + ", 1, 1]" + R"(, "components": [{"class": "kick_last",
             "speed": 3, "p": {"object": "p"}, "rank": {"object": "rank"}}]}]})";
    };
    {
        Game g;
        g.load(scene(1));
        g.step(1);
        EXPECT_TRUE(g.obj("rank").active_self()) << "a ring at 1 ends it in the first frame";
        EXPECT_FALSE(g.obj("p").active_self());
        EXPECT_EQ(g.rt.time_scale(), 0);
    }
    Game g;
    g.load(scene(2));
    g.step(1);
    float k = game::kick_bob(g.rt, 3);
    EXPECT_NEAR(g.obj("ring").local_scale().x, 4 + (0.99f - 4) * k, 1e-4f);
    EXPECT_EQ(g.rt.time_scale(), 1);
    int frames = 1;
    // The limit of 200 frames turns a ring that does not close into a failed assertion instead of
    // an endless loop.
    while (!g.obj("rank").active_self() && frames < 200) {
        g.step(1);
        ++frames;
    }
    ASSERT_LT(frames, 200);
    EXPECT_EQ(g.rt.time_scale(), 0);
    // It ends in the frame after the scale fell to 1 or below: k had reached 0.9967.
    EXPECT_GE((std::sin(3 * static_cast<float>(g.rt.game_time()) - 3.0f / 60) + 1) / 2, 0.9966f);
}

// The marker covers the share k of what is left of the way in a frame, starting from wherever it
// is now. With k at 0.5 it would go 5, 1.5, -0.25, so it closes in on -2 without passing it.
TEST(KickRank, MarkerSlidesInSurgesAndStopsAtTheMark) {
    Game g;
    g.load(R"({"objects": [{"name": "mark", "position": [-2, 0, 0]},
        {"name": "marker", "position": [5, 1, 2], "components": [{"class": "kick_rank",
         "speed": 1, "rank_mark": {"object": "mark"}}]}]})");
    g.step(1);
    float k = game::kick_bob(g.rt, 1);
    EXPECT_NEAR(g.obj("marker").position().x, 5 + (-2 - 5) * k, 1e-4f);
    EXPECT_NEAR(g.obj("marker").position().y, 1, 1e-5f);
    g.run_for(20);
    float x = g.obj("marker").position().x;
    EXPECT_GE(x, -2);
    EXPECT_NEAR(x, -2, 1e-2f);
    // Placed beyond the mark, the marker must not be pulled back to it. The comparison is exact
    // because x is not written to at all in that case.
    g.obj("marker").set_position({-3, 1, 2});
    g.step(1);
    EXPECT_EQ(g.obj("marker").position().x, -3) << "at or past the mark it stays";
}
