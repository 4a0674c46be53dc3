// SPDX-License-Identifier: MIT
// Path drawing: points added under the held pointer, the shown line and its pen, five tries
// with their icons, the goal zone, and the walker that takes the path point by point.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "games/drawfoot/draw_football.hpp"
#include "games/pathdraw/path_drawing.hpp"
#include "support/test_support.hpp"

using namespace engine;
using game::draw_camm;
using game::pathcreator;
using testing_support::Game;

namespace {

/// A pitch seen from straight above, the drawing with its line, icons and panel, a pen and a
/// walker standing at the origin.
struct Pitch : Game {
    // Builds the scene text in code because the five try icons and the list of references to them
    // differ only by index; `refs` puts its comma before each entry but the first. The icons load
    // inactive, so a test that finds them shown proves the drawing turned them on.
    Pitch() {
        std::string icons, refs;
        for (int i = 0; i < 5; ++i) {
            icons += R"({"name": "try_)" + std::to_string(i) + R"(", "active": false},)";
            refs += std::string(i ? "," : "") + R"({"object": "try_)" + std::to_string(i) + R"("})";
        }
        // The camera looks straight down from y = 12. The ground box is one unit high and centred
        // at -0.5, so its top lies at y = 0, and strokes given with y = 0 fall on its surface. It
        // reaches 6 units each way in x and z, which keeps the strokes below on walkable ground.
        load(R"({"objects": [)" + icons + R"(
            {"name": "cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
             "components": [{"class": "Camera"}]},
            {"name": "out", "active": false},
            {"name": "drawing", "components": [{"class": "LineRenderer"},
                {"class": "pathcreator", "r": {"object": "out"}, "b1": [)" +
             refs + R"(]}]},
            {"name": "ground", "position": [0, -0.5, 0], "components": [
                {"class": "BoxCollider", "size": [12, 1, 12]}, {"class": "WalkableSurface"}]},
            {"name": "pen", "position": [0, 0.3, 0], "components": [{"class": "pen_pos"}]},
            {"name": "walker", "position": [0, 0, -3], "components": [
                {"class": "NavigationAgent", "speed": 4, "acceleration": 40, "radius": 0.3},
                {"class": "pathmover"}]}]})");
        // These pointers are borrowed from the scene's objects and are looked up only after the
        // load. The frame run at the end lets the components start, so a test can check icons and
        // tries at once.
        creator = obj("drawing").get_component<pathcreator>();
        mover = obj("walker").get_component<game::pathmover>();
        line = obj("drawing").get_component<LineRenderer>();
        step(1);
    }
    // Projects through the scene's own camera, so strokes can be written as world points. The trip
    // to the screen and back costs some precision, hence the 0.02 tolerances on drawn points.
    Vec2 screen(Vec3 w) {
        Vec3 s = Camera::main(rt)->world_to_screen(w);
        return {s.x, s.y};
    }
    // The pointer moves before the button goes down, so the frame that sees the press already
    // finds it at `at`. That frame adds the first point of the path.
    void press(Vec3 at) {
        rt.input().pointer_move(screen(at));
        rt.input().pointer_button(0, true);
        step(1);
    }
    // Leaves the button as it is, so it draws only after a press. More than one frame holds the
    // pointer still at `to`.
    void drag(Vec3 to, int frames = 1) {
        rt.input().pointer_move(screen(to));
        step(frames);
    }
    // The frame after the button goes up is the one in which the drawing hands over its path and
    // uses a try.
    void release() {
        rt.input().pointer_button(0, false);
        step(1);
    }
    /// One stroke through `points`, a frame each.
    void stroke(std::initializer_list<Vec3> pts) {
        // Only the first point presses the button; the rest move it while held. Two points
        // therefore take three frames: press, drag, release.
        bool first = true;
        for (Vec3 p : pts) {
            if (first)
                press(p);
            else
                drag(p);
            first = false;
        }
        release();
    }
    int icons_shown() {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += obj("try_" + std::to_string(i)).active_self();
        return n;
    }
    pathcreator* creator;
    game::pathmover* mover;
    LineRenderer* line;
};

bool near(Vec3 a, Vec3 b, float eps = 1e-3f) { return distance(a, b) < eps; }

} // namespace

TEST(PathDrawing, HeldPointerDrawsTheLineAndThePenFollowsItsEnd) {
    Pitch g;
    EXPECT_EQ(g.icons_shown(), 5) << "every try icon shown at the start";
    EXPECT_EQ(g.creator->tries_left(), 5);
    // With no point drawn there is no last point to measure from, and infinity passes whatever
    // minimum spacing a first point is held to.
    EXPECT_EQ(g.creator->DistanceToLastPoint({1, 2, 3}), std::numeric_limits<float>::infinity());
    g.press({0, 0, -2});
    g.drag({0, 0, -2}, 5); // held still: no duplicates
    ASSERT_EQ(g.creator->path().size(), 1u);
    g.drag({1, 0, -1});
    g.drag({1, 0, 1});
    ASSERT_EQ(g.line->point_count(), 3) << "the line shows the path as it is drawn";
    EXPECT_TRUE(near(g.line->point(2), {1, 0, 1}, 0.02f));
    EXPECT_NEAR(g.creator->DistanceToLastPoint({1, 0, 4}), 3, 0.02f);
    // One more frame after the last point, so the pen check doesn't depend on whether the pen or
    // the drawing updates first.
    g.step(1);
    EXPECT_TRUE(near(g.obj("pen").position(), {1, 0.3f, 1}, 0.02f)) << "at the end, own height";
    EXPECT_NEAR(pathcreator::zp1, 1, 0.02f);
    EXPECT_NEAR(pathcreator::xp1, 1, 0.02f);
    std::vector<Vec3> got;
    Game other; // a handler whose owner has gone is skipped
    {
        auto* gone = other.rt.create_object("gone");
        g.creator->OnNewPathCreated.add(*gone, [&](const auto&) { ADD_FAILURE() << "gone"; });
        other.rt.destroy(*gone);
        other.step(1);
    }
    // The drawing itself owns this handler, so it is alive at the release, unlike the owner
    // destroyed above.
    g.creator->OnNewPathCreated.add(*g.creator, [&](const std::vector<Vec3>& p) { got = p; });
    g.release();
    EXPECT_EQ(got.size(), 3u) << "handed over in drawing order";
    EXPECT_NEAR(pathcreator::zp, 1, 0.02f);
    EXPECT_NEAR(pathcreator::xp, 1, 0.02f);
    EXPECT_EQ(g.creator->tries_left(), 4);
    EXPECT_FALSE(g.obj("try_4").active_self()) << "the last icon goes first";
    EXPECT_EQ(g.icons_shown(), 4);
    g.press({-2, 0, 0});
    EXPECT_EQ(g.creator->path().size(), 1u) << "a press starts a new path";
    // Three points were handed over and the walker has taken one as its destination, leaving two.
    // The new press empties the drawing's path but not the walker's queue.
    EXPECT_EQ(g.mover->queue().size() + 1, 3u) << "but the walker's copy stays (one taken)";
}

TEST(PathDrawing, FiveTriesThenTheOutOfTriesPanel) {
    Pitch g;
    // Each stroke ends at z = 0, well short of the goal zone, so it costs a try and starts
    // nothing. The fifth alone doesn't bring up the panel; that takes another press.
    for (int i = 0; i < 5; ++i) g.stroke({{-1, 0, -1}, {-1, 0, 0}});
    EXPECT_EQ(g.creator->tries_left(), 0);
    EXPECT_EQ(g.icons_shown(), 0);
    EXPECT_FALSE(g.obj("out").active_self());
    // A press and a release in the same frame once the tries are used up: the drawing shows
    // the panel and stops; no try below zero, no icon below index 0.
    g.rt.input().key_event(Key::left_ctrl, true);
    // No frame runs between the two key events, so the drawing meets both edges at once. Left Ctrl
    // works here as the pointer button does.
    g.rt.input().key_event(Key::left_ctrl, false);
    g.step(1);
    EXPECT_TRUE(g.obj("out").active_self());
    EXPECT_FALSE(g.obj("drawing").active_self());
    EXPECT_EQ(g.creator->tries_left(), 0);
    for (const auto& e : g.events)
        if (e["type"] == "log") {
            EXPECT_NE(e["level"], "error") << e.dump();
        }
}

// The fifth path ends in the goal zone: a press while it is walked asks for no more tries (no
// out-of-tries panel before the goal), and the drawing stops with that path still shown.
TEST(PathDrawing, APressAfterAGoalPathOnTheLastTryShowsNoOutOfTries) {
    // The flag is static and outlives a `Pitch`, so it is cleared before the scene is built and
    // again at the end, to keep tests independent of their order.
    draw_camm::b = false;
    Pitch g;
    for (int i = 0; i < 4; ++i) g.stroke({{-1, 0, -1}, {-1, 0, 0}});
    g.stroke({{0, 0, 0}, {0, 0, 2.6f}});
    ASSERT_TRUE(draw_camm::b) << "the goal sequence started";
    ASSERT_EQ(g.creator->tries_left(), 0);
    // Taken after the goal stroke, to show that the later stroke neither adds to the line nor
    // clears it.
    const int shown = g.line->point_count();
    g.stroke({{-2, 0, -2}, {-2, 0, -1}});
    EXPECT_FALSE(g.obj("out").active_self()) << "no out-of-tries panel";
    // Here only the component is disabled. Deactivating the whole object, as happens when the
    // tries run out without a goal, would hide the line too.
    EXPECT_FALSE(g.creator->enabled());
    EXPECT_TRUE(g.obj("drawing").active_self()) << "the goal path stays drawn";
    EXPECT_EQ(g.line->point_count(), shown);
    EXPECT_EQ(g.creator->tries_left(), 0);
    draw_camm::b = false;
}

TEST(PathDrawing, TapWithTriesLeftUsesOne) {
    Pitch g;
    // Starts with a dummy point, so an empty result proves the handler was called with an empty
    // path, not that it was never called.
    std::vector<Vec3> got{{9, 9, 9}};
    g.creator->OnNewPathCreated.add(*g.creator, [&](const std::vector<Vec3>& p) { got = p; });
    g.rt.input().key_event(Key::left_ctrl, true);
    g.rt.input().key_event(Key::left_ctrl, false);
    g.step(1);
    EXPECT_TRUE(got.empty()) << "an empty path is handed over";
    EXPECT_EQ(g.creator->tries_left(), 4);
    EXPECT_FALSE(g.obj("try_4").active_self());
}

TEST(PathDrawing, GoalZoneStartsTheGoalSequenceOnce) {
    struct Case {
        const char* name;
        Vec3 end;
        bool goal;
    };
    // The cases bracket the zone's edges: z = 2.6 counts and 2.2 does not, while x = 0.3 counts
    // and 0.6 on either side does not.
    const Case cases[] = {{"in the zone", {0.3f, 0, 2.6f}, true},
                          {"short of it", {0.3f, 0, 2.2f}, false},
                          {"wide of it", {0.6f, 0, 2.6f}, false},
                          {"wide left", {-0.6f, 0, 2.6f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw_camm::b = false; // class-wide: no camera here clears it
        Pitch g;
        g.stroke({{0, 0, 0}, c.end});
        EXPECT_EQ(draw_camm::b, c.goal);
    }
    Pitch g;
    g.stroke({{0, 0, 0}, {0, 0, 2.6f}});
    EXPECT_TRUE(draw_camm::b);
    // Clearing the flag by hand and scoring again in the same scene shows that something other
    // than the flag remembers the first goal.
    draw_camm::b = false;
    g.stroke({{0, 0, 0}, {0, 0, 2.7f}});
    EXPECT_FALSE(draw_camm::b) << "only once per scene";
}

TEST(PathDrawing, WalkerWalksThePathPointByPoint) {
    Pitch g;
    g.stroke({{0, 0, -3}, {2, 0, -3}, {2, 0, 0}, {-1, 0, 1}});
    EXPECT_FALSE(g.mover->ShouldSetDestination() && g.mover->queue().empty());
    bool passed_corner = false;
    // The queue empties when the last point is taken, while the agent is still on its way there,
    // so both conditions are needed. The path is about 8.2 units long, some two seconds at speed
    // 4; 300 frames only bound the loop.
    for (int i = 0; i < 300 && !(g.mover->queue().empty() &&
                                 !g.obj("walker").get_component<NavigationAgent>()->has_path());
         ++i) {
        g.step(1);
        // Gathered over all frames, since the corner is passed midway. A straight walk from the
        // start to (-1, 0, 1) would not come near it.
        passed_corner |= near(g.obj("walker").position(), {2, 0, -3}, 0.3f);
    }
    EXPECT_TRUE(passed_corner) << "walked by the drawn corner, not straight to the end";
    EXPECT_TRUE(g.mover->queue().empty());
    EXPECT_TRUE(near(g.obj("walker").position(), {-1, 0, 1}, 0.3f));
    EXPECT_FALSE(g.mover->ShouldSetDestination()) << "nothing left to walk";
}

TEST(PathDrawing, WalkerWaitsAfterAGoalPathUntilTheCameraFollows) {
    Pitch g;
    g.stroke({{0, 0, -3}, {0, 0, 0}, {0, 0, 2.5f}});
    auto* agent = g.obj("walker").get_component<NavigationAgent>();
    // Time enough to cover the 5.5 units if nothing held the walker back, so a point still queued
    // means that it is waiting.
    g.step(120);
    size_t left = g.mover->queue().size();
    EXPECT_GE(left, 1u) << "no new destination while zp is past 2.28 and c is clear";
    EXPECT_EQ(agent->base_offset, 0);
    // Set by hand, as this scene has no camera script to do it. Ten frames at 0.001 then give the
    // offset of 0.01.
    draw_camm::c = true;
    g.step(10);
    EXPECT_LT(g.mover->queue().size(), left) << "walks on once the camera follows";
    EXPECT_NEAR(agent->base_offset, 0.01f, 1e-5f) << "and rises 0.001 a frame";
}

TEST(PathDrawing, SetPointsReplacesTheQueueWithACopy) {
    Pitch g;
    std::vector<Vec3> pts{{1, 0, 0}, {2, 0, 0}};
    g.mover->SetPoints(pts);
    // Emptying the source after the call would empty the queue as well if it were shared. The
    // second call must leave one point, where appending would leave three.
    pts.clear();
    EXPECT_EQ(g.mover->queue().size(), 2u);
    g.mover->SetPoints({{3, 0, 0}});
    ASSERT_EQ(g.mover->queue().size(), 1u);
    EXPECT_EQ(g.mover->queue().front(), Vec3(3, 0, 0));
}
