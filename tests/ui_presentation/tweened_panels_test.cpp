// SPDX-License-Identifier: MIT
// Tweened panels: slides, growth and fades in and out, real time, the last call winning, the
// never-initialised panel, and the panel that hides its backgrounds while it moves.
#include <gtest/gtest.h>

#include "engine/services/tween_service.hpp"
#include "engine/ui/button.hpp"
#include "support/test_support.hpp"
#include "ui/tweened_panels.hpp"

using namespace engine;
using game::PlaneTweener;
using game::TweenMe;
using testing_support::Game;

namespace {

constexpr float k_dt = 1.0f / 60.0f;

// A 300x200 panel resting at anchored (100, 50) on a canvas, carrying `tween` (fields of a
// TweenMe or PlaneTweener) and `extra` components; `children` below it.
std::string panel_scene(const std::string& tween, const std::string& extra = "", bool active = true,
                        const std::string& children = "") {
    // The pieces are pasted in as they are. `extra` stands before `tween` and must end in its own
    // comma when it is not empty; `tween` and `children` must not end in one.
    return R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ],
      "children": [ { "name": "panel", "active": )" +
           std::string(active ? "true" : "false") + R"(, "components": [
        { "class": "LayoutRect", "anchored_position": [100, 50], "size": [300, 200] },
        { "class": "Image" }, )" +
           extra + tween + R"( ], "children": [ )" + children + " ] } ] } ] }";
}

// The scene plus two counters of completed shows and closes. Tests that run several cases make a
// local Game for each and leave g alone.
struct TweenedPanels : ::testing::Test {
    Game g;
    int shown = 0, closed = 0;

    // The reference belongs to the scene and dies with the component. `tween` must describe a
    // TweenMe, since the lookup is not checked.
    TweenMe& load(const std::string& tween, const std::string& extra = "", bool active = true,
                  const std::string& children = "") {
        g.load(panel_scene(tween, extra, active, children));
        return *g.obj("ui/panel").get_component<TweenMe>();
    }
    SceneObject& panel() { return g.obj("ui/panel"); }
    Vec2 pos() { return panel().get_component<LayoutRect>()->get_anchored_position(); }
    // The callback keeps a pointer to the fixture, so each completion counts, and a second call
    // for one show would be seen as 2.
    std::function<void()> on_shown() {
        return [this] { ++shown; };
    }
    std::function<void()> on_closed() {
        return [this] { ++closed; };
    }
    // Shows whether a finished or replaced tween has really left the service, which positions
    // alone cannot tell.
    std::size_t tweens_running() { return g.rt.module<TweenService>()->tweening().size(); }
};

// The type of the first argument picks the overload, so the expected value can be a plain braced
// list. Failures are reported at the lines in here, so loops add a SCOPED_TRACE to tell which case
// failed.
void expect_near(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(TweenedPanels, HelloSlideInFromTheLeftAndBack) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 1 })");
    g.step();
    p.Show(on_shown());
    // It jumps one width to the left, then slides linearly home over 0.4 s.
    expect_near(pos(), {-200, 50});
    // Half of the 0.4 s show, so half of the way from -200 to 100, which is -50. One frame moves
    // the panel 12.5 units, so a tolerance of 1 does not let a frame slip.
    g.run_for(0.2);
    expect_near(pos(), {-50, 50}, 1.0f);
    EXPECT_EQ(shown, 0);
    // Brings the total to 0.45 s, a few frames past the end, so rounding in the frame times cannot
    // leave the show unfinished.
    g.run_for(0.25);
    expect_near(pos(), {100, 50});
    EXPECT_EQ(shown, 1);

    p.Close(on_closed());
    g.run_for(0.35);
    expect_near(pos(), {-200, 50});
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(panel().active_self()) << "Close leaves the panel active where it hid";
}

// Show must jump to the hidden side and slide home, and Close must do the reverse.
TEST_F(TweenedPanels, EachSlideStartsOneRectangleAwayOnItsSide) {
    struct Case {
        const char* name;
        int effect;
        Vec2 hidden;
    };
    // Left and right move by the width of 300: 100 - 300 = -200 and 100 + 300 = 400. Up and bottom
    // move by the height of 200: 50 + 200 = 250 and 50 - 200 = -150.
    const Case cases[] = {
        {"left", 1, {-200, 50}},
        {"right", 2, {400, 50}},
        {"up", 3, {100, 250}},
        {"bottom", 4, {100, -150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so no tween or initialised state carries over from the last
        // effect.
        Game local;
        local.load(panel_scene(R"({ "class": "TweenMe", "showEffect": )" +
                               std::to_string(c.effect) + "}"));
        auto& p = *local.obj("ui/panel").get_component<TweenMe>();
        auto& r = *local.obj("ui/panel").get_component<LayoutRect>();
        local.step();
        p.Show();
        // No frame has run since Show: the jump to the start happens inside the call, so the panel
        // is not drawn at home first.
        expect_near(r.get_anchored_position(), c.hidden);
        local.run_for(0.5);
        expect_near(r.get_anchored_position(), {100, 50});
        p.Close();
        // Close likewise only sets its starting point in the call, here the resting position; the
        // movement needs time to pass.
        expect_near(r.get_anchored_position(), {100, 50});
        local.run_for(0.4);
        expect_near(r.get_anchored_position(), c.hidden);
    }
}

TEST_F(TweenedPanels, RealTimeTweensRunWhileThePauseHoldsGameTime) {
    struct Case {
        const char* name;
        bool time_independent;
        bool moves;
    };
    const Case cases[] = {{"real time (default)", true, true}, {"game time", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game local;
        local.load(panel_scene(std::string(R"({ "class": "TweenMe", "showEffect": 5,
            "timeIndependent": )") +
                               (c.time_independent ? "true" : "false") + "}"));
        auto& p = *local.obj("ui/panel").get_component<TweenMe>();
        // Stopped before Show, so a game-time tween gets no time at all and stays at its very
        // start.
        local.rt.set_time_scale(0);
        int done = 0;
        p.Show([&done] { ++done; });
        // run_for still advances real time at time scale 0, and 0.5 s is more than the show needs.
        local.run_for(0.5);
        EXPECT_EQ(done, c.moves ? 1 : 0);
        // The stalled tween sits at scale zero and not at one, because Show has already applied
        // the start of the growth.
        expect_near(local.obj("ui/panel").local_scale(), c.moves ? Vec3::one() : Vec3::zero());
        // Game-time tweens carry on once the game runs again.
        local.rt.set_time_scale(1);
        // Lets the game-time case finish. In the real-time case nothing is left to run, so the
        // count of 1 also proves that its callback is not called twice.
        local.run_for(0.5);
        EXPECT_EQ(done, 1);
    }
}

// Without an effect there is no slide, only two jumps, with the delay between them.
TEST_F(TweenedPanels, NonePanelJumpsToStartThenHomeAfterTheDelay) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 0, "showDelay": 0.5 })");
    g.step();
    // Init zeroes both durations of a panel without an effect.
    EXPECT_EQ(p.showTime, 0);
    EXPECT_EQ(p.closeTime, 0);
    p.Show(on_shown());
    // The start position applies at once; the delay holds back only the jump home.
    expect_near(pos(), {0, 0});
    // 0.45 s and then 0.55 s in total bracket the delay of 0.5 s from both sides.
    g.run_for(0.45);
    expect_near(pos(), {0, 0});
    EXPECT_EQ(shown, 0);
    g.run_for(0.1);
    expect_near(pos(), {100, 50});
    EXPECT_EQ(shown, 1);
    // Closing has no delay: it jumps back to the start at the next update.
    p.Close(on_closed());
    g.step();
    expect_near(pos(), {0, 0});
    EXPECT_EQ(closed, 1);
}

// The panel is created inactive, so it has not been initialised when Show is first called. That
// call does only the initialising, and a second one is needed to open the panel.
TEST_F(TweenedPanels, FirstShowOfANeverActivePanelOnlyInitialises) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 2 })", "", false);
    g.step();
    p.Show(on_shown());
    g.run_for(0.5);
    EXPECT_FALSE(panel().active_self());
    EXPECT_EQ(shown, 0) << "the callback of an initialising Show is dropped";
    // Nothing is left running that could open the panel later.
    EXPECT_EQ(tweens_running(), 0u);

    p.Show(on_shown());
    // The second Show activates the panel and puts it one width to the right, 100 + 300 = 400,
    // before any frame runs.
    EXPECT_TRUE(panel().active_self());
    expect_near(pos(), {400, 50});
    g.run_for(0.5);
    expect_near(pos(), {100, 50});
    EXPECT_EQ(shown, 1);
}

// An axis taking part runs from 0 to 1 and back; the others stay at 1.
TEST_F(TweenedPanels, GrowthStartsFromZeroOnTheChosenAxes) {
    struct Case {
        const char* name;
        int dimension;
        Vec3 hidden;
    };
    // `hidden` is both the scale a show starts from and the one a close ends at. A dimension
    // outside 0 to 3 picks no axis, so the panel keeps its full size while the tween runs.
    const Case cases[] = {
        {"all", 0, {0, 0, 0}}, {"x", 1, {0, 1, 1}},     {"y", 2, {1, 0, 1}},
        {"z", 3, {1, 1, 0}},   {"other", 7, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game local;
        local.load(panel_scene(R"({ "class": "TweenMe", "showEffect": 5, "scaleDimension": )" +
                               std::to_string(c.dimension) + "}"));
        auto& p = *local.obj("ui/panel").get_component<TweenMe>();
        SceneObject& o = local.obj("ui/panel");
        // GetScale gives the hidden scale before any show has run.
        expect_near(p.GetScale(), c.hidden);
        p.Show();
        expect_near(o.local_scale(), c.hidden);
        // For "x" the midpoint is (0 + 1) / 2 = 0.5 on x and (1 + 1) / 2 = 1 on y and z. The
        // tolerance is smaller than one frame's growth of 1/24.
        local.run_for(0.2);
        // Half way along the linear curve; the axes that start at 1 never move.
        expect_near(o.local_scale(), (c.hidden + Vec3::one()) * 0.5f, 0.03f);
        local.run_for(0.25);
        expect_near(o.local_scale(), Vec3::one());
        p.Close();
        local.run_for(0.35);
        expect_near(o.local_scale(), c.hidden);
        EXPECT_TRUE(o.active_self());
    }
}

// Effect 6 fades the alpha of the object's GroupOpacity between 0 and 1 and does not touch whether
// the panel is active.
TEST_F(TweenedPanels, FadeDrivesTheGroupOpacityAndCopesWithoutOne) {
    TweenMe& p =
        load(R"({ "class": "TweenMe", "showEffect": 6 })", R"({ "class": "GroupOpacity" },)");
    auto& cg = *panel().get_component<GroupOpacity>();
    p.Show(on_shown());
    EXPECT_EQ(cg.alpha(), 0);
    g.run_for(0.2);
    EXPECT_NEAR(cg.alpha(), 0.5f, 0.03f);
    g.run_for(0.25);
    EXPECT_EQ(cg.alpha(), 1);
    p.Close(on_closed());
    g.run_for(0.35);
    EXPECT_EQ(cg.alpha(), 0);
    EXPECT_EQ(shown + closed, 2);
    EXPECT_TRUE(panel().active_self());

    // Without a group the tween still runs to its callback, with no error.
    Game bare;
    bare.load(panel_scene(R"({ "class": "TweenMe", "showEffect": 6 })"));
    int done = 0;
    // There is no alpha to drive, but code that waits for the callback must still get it.
    bare.obj("ui/panel").get_component<TweenMe>()->Show([&done] { ++done; });
    bare.run_for(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bare.log.count(LogLevel::error, ""), 0);
}

// A new call cancels the running tween along with its callback, and does not blend from where the
// panel happens to be.
TEST_F(TweenedPanels, LastCallWinsAndRestartsFromTheEffectsFixedStart) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 1 })");
    p.Show(on_shown());
    g.run_for(0.2);
    // Half way the panel is near -50. The rest of the test means nothing unless the show is really
    // interrupted, hence an assertion that stops it.
    ASSERT_LT(pos().x, 0) << "mid-slide";
    p.Close(on_closed());
    // The close starts from the resting position, not from where the show stopped.
    expect_near(pos(), {100, 50});
    g.run_for(0.4);
    expect_near(pos(), {-200, 50});
    EXPECT_EQ(shown, 0) << "a cancelled tween never completes";
    EXPECT_EQ(closed, 1);
    // Neither the finished close nor the cancelled show is left in the service.
    EXPECT_EQ(tweens_running(), 0u);
}

// Covers the three ways in: created active, activated from outside, and activated by an explicit
// Show.
TEST_F(TweenedPanels, ShowOnEnableRunsAtActivationAndInsideAShowThatActivates) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 3, "showOnEnable": true })");
    // Created active: the automatic show starts with the scene.
    expect_near(pos(), {100, 250});
    g.run_for(0.5);
    expect_near(pos(), {100, 50});

    // Gets the panel inactive again, so that the next activation can start an automatic show.
    p.CloseDisable();
    g.run_for(0.4);
    EXPECT_FALSE(panel().active_self());

    // Activating shows it again...
    panel().set_active(true);
    expect_near(pos(), {100, 250});
    g.run_for(0.5);
    p.CloseDisable();
    g.run_for(0.4);
    // ...and a Show that activates runs the automatic show first, then replaces its tween.
    p.Show(on_shown());
    // Two shows have been asked for by now, but only the later one may run, or both would move the
    // panel.
    EXPECT_EQ(tweens_running(), 1u);
    g.run_for(0.5);
    // The automatic show has no callback, so a count of 1 proves that the explicit show is the one
    // that survived.
    EXPECT_EQ(shown, 1);
    expect_near(pos(), {100, 50});
}

// By default a later move of the panel is overridden by the next Show; with startPositionCanChange
// the moved position becomes the new home.
TEST_F(TweenedPanels, RestingPositionIsReadAtInitUnlessAllowedToChange) {
    struct Case {
        const char* name;
        bool can_change;
        Vec2 home;
    };
    const Case cases[] = {{"fixed", false, {100, 50}}, {"re-read", true, {-40, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game local;
        local.load(panel_scene(std::string(R"({ "class": "TweenMe", "showEffect": 4,
            "startPositionCanChange": )") +
                               (c.can_change ? "true" : "false") + "}"));
        auto& p = *local.obj("ui/panel").get_component<TweenMe>();
        auto& r = *local.obj("ui/panel").get_component<LayoutRect>();
        // A layout moves the panel after it was initialised.
        r.set_anchored_position({-40, 10});
        local.step();
        p.Show();
        // Effect 4 starts one height of 200 below home: (100, -150) for the fixed case and (-40,
        // -190) for the re-read one.
        expect_near(r.get_anchored_position(), c.home - Vec2{0, 200});
        local.run_for(0.5);
        expect_near(r.get_anchored_position(), c.home);
    }
}

TEST_F(TweenedPanels, CloseDisableDeactivatesAtTheEndUnlessTheComponentIsGone) {
    TweenMe& p = load(R"({ "class": "TweenMe", "showEffect": 5 })");
    p.CloseDisable();
    // 0.2 s is still within the close, and the 0.15 s that follow pass its end. The panel must
    // stay active until then, or the shrinking would not be seen.
    g.run_for(0.2);
    EXPECT_TRUE(panel().active_self());
    g.run_for(0.15);
    EXPECT_FALSE(panel().active_self());

    // A scale tween belongs to the object: with the component destroyed mid-way it runs on,
    // but its completion no longer touches the panel.
    panel().set_active(true);
    p.CloseDisable();
    g.run_for(0.1);
    // Destroys only the component; the object and the tween on it live on. Deactivating is the
    // component's part of the completion, so the panel is still active afterwards.
    g.rt.destroy(p);
    g.run_for(0.4);
    EXPECT_TRUE(panel().active_self());
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

// The plane panel: a themed background and a rotating one that wait for the panel to arrive.
TEST_F(TweenedPanels, PlaneTweenerHidesItsBackgroundsWhileItMoves) {
    // The two backgrounds are found by path, so these names must match the ones in themeBg and
    // rotatingBg below.
    const std::string bgs = R"(
        { "name": "theme", "components": [ { "class": "LayoutRect" }, { "class": "Image" } ] },
        { "name": "rays", "components": [ { "class": "LayoutRect" }, { "class": "Image" } ] })";
    g.load(panel_scene(R"({ "class": "PlaneTweener", "showEffect": 2,
        "themeBg": { "component": "Image", "object": "ui/panel/theme" },
        "rotatingBg": { "component": "Image", "object": "ui/panel/rays" } })",
                       "", true, bgs));
    auto& p = *panel().get_component<PlaneTweener>();
    SceneObject& theme = g.obj("ui/panel/theme");
    SceneObject& rays = g.obj("ui/panel/rays");
    // Recorded inside the callback, because once the run is over the order of callback and
    // backgrounds can no longer be seen.
    bool bg_at_completion = false;
    p.Show([&] {
        ++shown;
        bg_at_completion = theme.active_self() && rays.active_self();
    });
    EXPECT_FALSE(theme.active_self());
    EXPECT_FALSE(rays.active_self());
    // At 0.3 s of 0.4 s the panel is still moving, so the backgrounds must still be hidden; 0.15 s
    // more takes it past the end.
    g.run_for(0.3);
    EXPECT_FALSE(theme.active_self());
    g.run_for(0.15);
    EXPECT_TRUE(theme.active_self());
    EXPECT_TRUE(rays.active_self());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(bg_at_completion) << "backgrounds come back before the caller's callback";

    p.Close(on_closed());
    EXPECT_FALSE(theme.active_self()) << "hidden at once";
    // Only the backgrounds go at once. The panel itself has to stay active to slide out, and
    // unlike with TweenMe's Close it is deactivated at the end.
    EXPECT_TRUE(panel().active_self());
    g.run_for(0.35);
    EXPECT_FALSE(panel().active_self()) << "deactivated at the end";
    EXPECT_EQ(closed, 1);

    // Its own Show runs when activated (backgrounds hidden again until it arrives).
    p.showOnEnable = true;
    // The close left the theme hidden. Turning it on by hand makes the check after activation
    // prove that the automatic show hides it again.
    theme.set_active(true);
    panel().set_active(true);
    EXPECT_FALSE(theme.active_self());
    g.run_for(0.45);
    EXPECT_TRUE(theme.active_self());

    // TweenMe's CloseDisable uses TweenMe's Close: the backgrounds stay up.
    p.CloseDisable();
    g.run_for(0.35);
    EXPECT_FALSE(panel().active_self());
    EXPECT_TRUE(theme.active_self());
}

// The panel names no backgrounds and has no GroupOpacity to fade, and both operations must still
// work without an error.
TEST_F(TweenedPanels, PlaneTweenerWithoutBackgroundsAndButtonsBoundByName) {
    g.load(R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ],
      "children": [
        { "name": "panel", "components": [ { "class": "LayoutRect", "size": [300, 200] },
          { "class": "Image" }, { "class": "PlaneTweener", "showEffect": 6 } ] },
        { "name": "close", "components": [ { "class": "LayoutRect" }, { "class": "Button",
          "on_click": [ { "target": { "component": "PlaneTweener", "object": "ui/panel" },
                          "operation": "Close" } ] } ] },
        { "name": "open", "components": [ { "class": "LayoutRect" }, { "class": "Button",
          "on_click": [ { "target": { "component": "PlaneTweener", "object": "ui/panel" },
                          "operation": "Show" } ] } ] } ] } ] })");
    // Runs the button's on_click list, which finds its target by component class and object path
    // and its operation by name.
    g.obj("ui/close").get_component<Button>()->click();
    g.run_for(0.35);
    // The button reached PlaneTweener's Close, which deactivates; TweenMe's would not.
    EXPECT_FALSE(panel().active_self());
    g.obj("ui/open").get_component<Button>()->click();
    // Show activates the panel within the click itself, before any frame runs.
    EXPECT_TRUE(panel().active_self());
    g.run_for(0.45);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}
