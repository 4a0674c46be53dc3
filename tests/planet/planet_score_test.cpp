// SPDX-License-Identifier: MIT
// The planet defender's feedback: score and best-score labels, the stored best score,
// level-ups and their panel, the pop-ups and the two shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/data_services.hpp"
#include "engine/ui/image.hpp"
#include "games/planet/planet_score.hpp"
#include "planet_fixture.hpp"

using namespace engine;
using game::planet_score;

namespace {

// Checks the score feedback on two small scenes built here instead of the shipped one. The tests
// of the labels, the best score and the level panel write the static score, step some frames and
// read the results from labels, the store and the panel. The shake tests start a shake through a
// static trigger and follow the object's motion until it ends. Since score and level are statics
// and not scene data, the order of writes and steps within a test matters.
const char* k_hud = R"({ "objects": [
  { "name": "Canvas", "components": [ { "class": "Canvas" } ], "children": [
    { "name": "score", "components": [
      { "class": "LayoutRect", "anchored_position": [0, 500], "size": [400, 60] },
      { "class": "TextLabel" },
      { "class": "planet_score", "p": { "object": "Canvas/panel" } } ] },
    { "name": "best", "components": [
      { "class": "LayoutRect", "anchored_position": [0, 400], "size": [400, 60] },
      { "class": "TextLabel" }, { "class": "planet_hi_score" } ] },
    { "name": "mark", "components": [
      { "class": "LayoutRect", "anchored_position": [0, 200], "size": [10, 10] } ] },
    { "name": "panel", "components": [
      { "class": "LayoutRect", "size": [400, 80] },
      { "class": "GroupOpacity", "alpha": 0 },
      { "class": "planet_new_level_panel", "enabled": false, "targetColor": 0,
        "up_speed": 100, "p": { "object": "Canvas/mark" } } ],
      "children": [ { "name": "text", "components": [
        { "class": "LayoutRect", "size": [400, 80] },
        { "class": "TextLabel" }, { "class": "planet_new_level_text" } ] } ] } ] } ] })";

// Loads the small HUD after the base set-up, and steps one frame so that the labels have written
// their text before a test reads them. The helpers dereference what they look up, so a path must
// exist and carry the component asked for.
struct Hud : planet_test::PlanetGame {
    void SetUp() override {
        PlanetGame::SetUp();
        g.load(k_hud);
        g.step(1);
    }
    std::string text(const std::string& path) {
        return g.obj(path).get_component<TextLabel>()->text;
    }
    KeyValueStoreService& kv() { return *g.rt.module<KeyValueStoreService>(); }
    // Opens a second store on the same file, so it sees what was really saved and not what the
    // running game holds in memory. A missing key gives -1, which cannot be mistaken for a score
    // of 0.
    int on_disk() {
        KeyValueStore fresh(kv().store().file());
        return fresh.get_int(game::k_highscore_key, -1);
    }
    float opacity() { return g.obj("Canvas/panel").get_component<GroupOpacity>()->alpha(); }
    game::planet_new_level_panel& panel() {
        return *g.obj("Canvas/panel").get_component<game::planet_new_level_panel>();
    }
};

} // namespace

TEST_F(Hud, LabelsStartAtZeroScoreNoBestAndLevelOne) {
    EXPECT_EQ(text("Canvas/score"), "SCORE : 0");
    EXPECT_EQ(text("Canvas/best"), "BEST SCORE: 0") << "no stored value reads as 0";
    EXPECT_EQ(text("Canvas/panel/text"), "New Level : 1");
    EXPECT_FALSE(kv().store().has_key("highscore")) << "a score of 0 is not stored";
}

TEST_F(Hud, BestScoreIsStoredInTheFrameItIsPassed) {
    kv().set_int("highscore", 3);
    kv().save();
    // Equal to the stored best, the edge case: both labels must read 3.
    planet_score::scorevalue = 3;
    g.step(2);
    EXPECT_EQ(text("Canvas/best"), "BEST SCORE: 3");
    EXPECT_EQ(text("Canvas/score"), "SCORE : 3");

    planet_score::scorevalue = 4;
    // One frame only: the new best must be in the store and on disk by its end, while the label is
    // given one frame more.
    g.step(1);
    EXPECT_EQ(kv().get_int("highscore"), 4);
    EXPECT_EQ(on_disk(), 4) << "saved at once, not at exit";
    g.step(1);
    EXPECT_EQ(text("Canvas/best"), "BEST SCORE: 4");

    planet_score::scorevalue = 1; // a new game below the best leaves it alone
    g.step(2);
    EXPECT_EQ(on_disk(), 4);
    EXPECT_EQ(text("Canvas/best"), "BEST SCORE: 4");
    EXPECT_EQ(text("Canvas/score"), "SCORE : 1");
}

// Level follows 1 + score / 5 in whole numbers: 4 gives 1, 5 gives 2, 14 gives 3 and 15 gives 4.
// Zero is a multiple of five too, yet must stay at level 1. The level carries over from row to
// row, so the rows have to stay in rising order.
TEST_F(Hud, OneLevelUpPerMultipleOfFive) {
    struct Step {
        int score, level;
    };
    // Each score is held for many frames: only its first frame may level up.
    const Step steps[] = {{0, 1},  {4, 1},  {5, 2},  {6, 2},  {9, 2},
                          {10, 3}, {11, 3}, {14, 3}, {15, 4}, {16, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        planet_score::scorevalue = s.score;
        // Twenty frames at an unchanged score: a level-up repeated in each frame would push the
        // level far past the expected one.
        g.step(20);
        EXPECT_EQ(game::planet_new_level_text::level_number, s.level);
    }
    EXPECT_EQ(text("Canvas/panel/text"), "New Level : 4");
}

// The panel shows at full opacity, rises to the mark, fades in the last sixth of its five
// seconds while rising twice as fast, then goes back to where it started and switches off.
TEST_F(Hud, NewLevelPanelRisesFadesAndReturns) {
    // Read before the level-up, because the panel must come back to exactly this height.
    const float start = g.obj("Canvas/panel").position().y;
    const float mark = g.obj("Canvas/mark").position().y;
    EXPECT_FALSE(panel().enabled());
    planet_score::scorevalue = 5;
    g.step(1);
    EXPECT_TRUE(panel().enabled());
    EXPECT_EQ(opacity(), 1.0f);

    g.run_for(1);
    // The scene sets up_speed to 100, so one second lifts the panel by 100; the slack of 2 allows
    // for whole frames.
    EXPECT_NEAR(g.obj("Canvas/panel").position().y, start + 100, 2);
    g.run_for(2);
    float top = g.obj("Canvas/panel").position().y;
    EXPECT_GE(top, mark);
    // The panel moves in whole frame steps, so it may pass the mark by part of one.
    EXPECT_LT(top, mark + 2) << "it stops at the mark";
    EXPECT_EQ(opacity(), 1.0f) << "clamped at 1 for the first 5/6 of the fade";

    // The fade starts at 5/6 of five seconds, about 4.17 s. At 4.5 s the panel has risen for a
    // third of a second at 200 a second, about 67, well above the 20 asked for, and its opacity is
    // near 0.6.
    g.run_for(1.5); // 4.5 s: fading and rising again
    EXPECT_GT(opacity(), 0.0f);
    EXPECT_LT(opacity(), 1.0f);
    EXPECT_GT(g.obj("Canvas/panel").position().y, top + 20);

    // Now 5.1 s in, just past the end of the five seconds.
    g.run_for(0.6);
    EXPECT_FALSE(panel().enabled());
    EXPECT_EQ(opacity(), 0.0f);
    EXPECT_FLOAT_EQ(g.obj("Canvas/panel").position().y, start);
    g.run_for(1);
    EXPECT_FLOAT_EQ(g.obj("Canvas/panel").position().y, start) << "still once disabled";
}

TEST_F(Hud, PopUpRisesAndFadesOutInItsLastQuarterSecond) {
    // Replaces the HUD with a lone pop-up starting at height 2, away from the origin, so that a
    // rise from the wrong place would show.
    g.load(R"({ "objects": [ { "name": "pop", "position": [1, 2, 0], "components": [
        { "class": "TextLabel", "text": "+1" }, { "class": "planet_point_up" } ] } ] })");
    auto* label = g.obj("pop").get_component<TextLabel>();
    g.run_for(0.5);
    // The alpha is allowed above 1 and counts down; the text starts to look faint only once it
    // drops below 1.
    EXPECT_GT(label->color.a, 1.0f) << "drawn fully opaque";
    EXPECT_NEAR(g.obj("pop").position().y, 2 + 2 * 0.5f, 0.05f);
    g.run_for(0.4);
    EXPECT_GT(label->color.a, 0.0f);
    EXPECT_LT(label->color.a, 1.0f);
    g.run_for(0.2);
    // Exact comparison: the alpha must end at 0 and not run on below it, and the colour itself
    // must stay white.
    EXPECT_EQ(label->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(g.obj("pop").position().x, 1.0f);
}

namespace {

// One object for each shake, without the rest of the HUD. The label rests at height 50, the value
// its bob is measured against.
struct Shake : planet_test::PlanetGame {
    void SetUp() override {
        PlanetGame::SetUp();
        g.load(R"({ "objects": [
          { "name": "bg",
            "components": [ { "class": "planet_background_shake", "speed": 7 } ] },
          { "name": "label", "position": [0, 50, 0],
            "components": [ { "class": "planet_score_shake", "speed": 7 } ] } ] })");
        g.step(1);
    }
};

} // namespace

// The tilt swings between -1.5 and 1.5 degrees and holds at the start of its fourth counted
// negative swing; a new hit restarts the count.
TEST_F(Shake, BackgroundTiltsForFourCountedSwings) {
    using game::planet_background_shake;
    SceneObject& bg = g.obj("bg");
    const Quat rest = bg.rotation();
    g.run_for(1);
    EXPECT_EQ(bg.rotation(), rest) << "no hit, no shake";

    // Steps until the shake ends, the frame limit is reached or, if asked, x is 2, and returns how
    // many times the tilt turned negative. The limit makes a shake that never ends fail a check
    // instead of hanging the test.
    auto run = [&](int max_frames, bool stop_at_two) {
        int entries = 0;
        bool was_negative = false;
        for (int i = 0; i < max_frames && planet_background_shake::b; ++i) {
            g.step(1);
            // Leaves before counting, so the frame that ended the shake adds no entry.
            if (!planet_background_shake::b) break;
            Vec3 e = bg.euler_angles();
            // Maps angles above 180 to negative ones, so 359 becomes -1 and the limit of 1.5 works
            // on both sides.
            float z = e.z > 180 ? e.z - 360 : e.z;
            EXPECT_LE(std::fabs(z), 1.5f + 1e-3f);
            // For a small tilt about z, the quaternion's z has the sign of the angle, so no
            // unwrapping is needed.
            bool negative = bg.rotation().z < 0;
            if (negative && !was_negative) ++entries;
            was_negative = negative;
            // Checked after the count, so the swing that brought x to 2 is included in the result.
            if (stop_at_two && planet_background_shake::x == 2) break;
        }
        return entries;
    };

    planet_background_shake::trigger();
    EXPECT_EQ(run(2000, true), 2);
    planet_background_shake::trigger(); // a hit mid-shake
    EXPECT_EQ(planet_background_shake::x, 0);
    // The new call begins with was_negative false, so a negative swing already under way is
    // counted as an entry. That is why five is accepted as well as four.
    int entries = run(2000, false);
    EXPECT_FALSE(planet_background_shake::b);
    EXPECT_EQ(planet_background_shake::x, 4);
    EXPECT_GE(entries, 4) << "four more counted swings after the second hit";
    EXPECT_LE(entries, 5) << "the swing it was in may be one of them";
    EXPECT_LT(bg.rotation().z, 0) << "held at the start of a negative swing";
    Quat held = bg.rotation();
    g.run_for(2);
    EXPECT_EQ(bg.rotation(), held);
}

TEST_F(Shake, ScoreLabelBobsTwiceAndStopsJustBelowItsRest) {
    using game::planet_score_shake;
    SceneObject& label = g.obj("label");
    planet_score_shake::trigger();
    // Seeds far outside the motion, so the first frame sets both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000 && planet_score_shake::b; ++i) {
        g.step(1);
        lo = std::min(lo, label.position().y);
        hi = std::max(hi, label.position().y);
    }
    EXPECT_FALSE(planet_score_shake::b);
    EXPECT_EQ(planet_score_shake::x, 2);
    // The bob is lopsided around the rest height of 50: at most 1 below it and 3 above.
    EXPECT_GE(lo, 49.0f);
    EXPECT_LE(hi, 53.0f);
    EXPECT_GT(hi, 52.0f) << "it reached near the top of its bob";
    // The label does not return to 50; it stays where the shake left it, somewhere between 49 and
    // 50.
    float rest = label.position().y;
    EXPECT_LT(rest, 50.0f);
    EXPECT_GT(rest, 49.0f);
    g.run_for(1);
    EXPECT_EQ(label.position().y, rest);
}
