// SPDX-License-Identifier: MIT
// Playthroughs of scene "path_football": the demo's one stroke into the goal mouth starts the
// goal sequence and the ball walks it through both coins into the goal; the losing script
// uses up the five tries and its next press shows the out-of-tries panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "support/demo_run.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

TEST(PathFootballPlaythrough, ThePathIntoTheGoalMouthIsWalkedToAGoal) {
    DemoRun r = run_demo("path_football", "scenes/demos/path_football.txt", 9);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    // Each event becomes the frame in which it happened, so their order can be compared; passing
    // false asks for the frame in which the object was turned off. An event that never happened
    // gives -1.
    int follows = r.set_active_frame("footballer/figure/puff");
    int released = r.set_active_frame("Canvas/tries/try_4", false);
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(follows, 0) << "the camera tilted up and follows the ball";
    // The icon goes off on release, so the camera is already following while the stroke is still
    // held.
    ASSERT_GT(released, follows);
    EXPECT_GT(won, released) << "walked into the goal after the release";
    EXPECT_EQ(r.set_active_frame("Canvas/tries/try_3", false), -1) << "one try used";

    const auto& statics = r.dump["statics"];
    EXPECT_EQ(statics["draw_camm"]["c"], true);
    EXPECT_EQ(statics["draw_camm"]["b"], true) << "the goal sequence runs";
    // `zp` and `xp` keep the end of the released path, checked here against the goal zone: z
    // beyond 2.28 and x within 0.5 of the middle.
    EXPECT_GT(statics["pathcreator"]["zp"].get<double>(), 2.28) << "the path ends in the zone";
    EXPECT_LT(std::abs(statics["pathcreator"]["xp"].get<double>()), 0.5);
    EXPECT_EQ(statics["coin_text"]["scorevalue"], 2040) << "both coins on the way";
    EXPECT_NEAR(r.dump["time_scale"].get<double>(), 0.7, 1e-6);
    EXPECT_EQ(r.field("path", "pathcreator", "chances"), 4);
    EXPECT_GT(r.field("path", "LineRenderer", "points").size(), 20u) << "the drawn line";

    engine::Vec3 ball = r.position("ball");
    EXPECT_GT(ball.z, 2.28f) << "in the goal";
    EXPECT_LT(std::abs(ball.x), 0.6f);
    // A rise of more than 0.3 at 0.001 a frame means the camera followed for over 300 frames.
    EXPECT_GT(r.field("ball", "NavigationAgent", "base_offset").get<double>(), 0.18 + 0.3)
        << "risen by 0.001 a frame while the camera follows";
    // The pen stays at the last drawn point, at its own height of 0.25, and does not go along with
    // the ball.
    EXPECT_NEAR(
        engine::distance(r.position("pen"), {statics["pathcreator"]["xp1"].get<float>(), 0.25f,
                                             statics["pathcreator"]["zp1"].get<float>()}),
        0, 1e-4);
    EXPECT_EQ(r.field("footballer", "real_player", "move"), 0.0) << "he stands for the goal";
}

TEST(PathFootballPlaythrough, FiveTriesThenOutOfTries) {
    DemoRun r = run_demo("path_football", "scenes/demos/path_football_lost.txt", 8);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    // Icons go off from `try_4` down, so `try_0` going off marks the fifth try as used. The check
    // that it is above zero matters: with -1 the comparison after it would prove little.
    int last_try = r.set_active_frame("Canvas/tries/try_0", false);
    int lost = r.set_active_frame("Canvas/lost");
    ASSERT_GT(last_try, 0);
    EXPECT_GT(lost, last_try) << "the press after the fifth try";
    // The panel and the end of the drawing come from the same press, hence the same frame. Here
    // the whole `path` object goes inactive.
    EXPECT_EQ(r.set_active_frame("path", false), lost) << "the drawing stops";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
    EXPECT_EQ(r.dump["statics"]["draw_camm"]["b"], false);
}

// The tap comes after the goal, or while the ball still walks the fifth path to it.
TEST(PathFootballPlaythrough, ATapAfterAGoalOnTheLastTryAsksForNothing) {
    // Both scripts must end alike, whether the tap falls after the goal or during the walk.
    for (const char* demo : {"scenes/demos/path_football_tap_after_goal.txt",
                             "scenes/demos/path_football_tap_while_walked.txt"}) {
        SCOPED_TRACE(demo);
        DemoRun r = run_demo("path_football", demo, 12);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        int last_try = r.set_active_frame("Canvas/tries/try_0", false);
        int won = r.set_active_frame("Canvas/won");
        ASSERT_GT(last_try, 0) << "five tries used";
        // The icon goes at the release and the goal comes only after the walk, which leaves a
        // stretch with no tries and no goal yet. A tap in that stretch must not bring up the
        // panel.
        EXPECT_GT(won, last_try) << "the fifth path scored";
        EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1)
            << "no out-of-tries panel, before or after";
        EXPECT_EQ(r.field("path", "pathcreator", "chances"), 0);
    }
}

// The five try icons sit clear of the hint above them through its pulse, so neither hides the
// other (they once covered its words).
TEST(PathFootballScene, TheTryIconsStayClearOfThePulsingHint) {
    // Loads the real scene and steps it directly, with no demo input, since only the layout
    // matters here.
    testing_support::Game g(testing_support::source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("path_football", &err)) << err;
    // Returns the upright box around a rect's corners, as its lowest and highest points. The
    // lambda returns a value, so it can't use a fatal gtest assertion; it records the failure and
    // skips the loop instead.
    auto bounds = [&](const std::string& path) {
        auto* rect = g.obj(path).get_component<engine::LayoutRect>();
        EXPECT_NE(rect, nullptr) << path;
        // Starts inside out, so the first corner replaces both ends.
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        if (rect)
            for (engine::Vec2 c : rect->screen_corners()) {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            }
        return std::pair{lo, hi};
    };
    float hint_bottom = 1e9f;
    for (int frame = 0; frame < 180; frame += 5) { // three seconds: the pulse's whole swing
        g.step(5);
        const auto [hint_lo, hint_hi] = bounds("Canvas/hint");
        hint_bottom = std::min(hint_bottom, hint_lo.y);
        for (int i = 0; i < 5; ++i) {
            const auto [lo, hi] = bounds("Canvas/tries/try_" + std::to_string(i));
            // Two boxes are apart if one lies wholly to one side of the other on either axis;
            // touching edges count as apart.
            const bool apart =
                hi.y <= hint_lo.y || lo.y >= hint_hi.y || hi.x <= hint_lo.x || lo.x >= hint_hi.x;
            EXPECT_TRUE(apart) << "try_" << i << " under the hint at frame " << frame;
        }
    }
    // Shows that the hint's box was really read: without a rect its low end would have stayed at
    // 1e9, and every icon would have seemed clear of it.
    EXPECT_LT(hint_bottom, 1e9f);
}
