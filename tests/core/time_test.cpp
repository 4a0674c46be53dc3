// SPDX-License-Identifier: MIT
// Clock, fixed steps, delayed and repeated calls, routines and the random source.
#include <gtest/gtest.h>

#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace time_ns {

// Records what the engine does to it: physics steps with their frame times, named calls, and game
// times marked by routines. The fields are public so the tests can read and reset them between
// phases.
class ticker : public Component {
public:
    int physics = 0;
    std::vector<float> physics_dt;
    std::vector<std::string> calls;
    std::vector<double> marks;
    void on_physics_step() override {
        ++physics;
        physics_dt.push_back(runtime().frame_time());
    }
    // Leaves three marks: one at the start, one after half a game second, one a frame later. The
    // tests tell from the number of marks how far the routine got.
    Routine blink() {
        marks.push_back(runtime().game_time());
        co_await wait_seconds(0.5f);
        marks.push_back(runtime().game_time());
        co_await next_frame();
        marks.push_back(runtime().game_time());
    }
    // The first wait puts the failing access in a resumed frame, not inside start_routine. The -1
    // mark would show that the routine ran on past it.
    Routine broken(Ref<SceneObject> r) {
        co_await next_frame();
        r->name(); // missing: ends the routine with an engine error
        marks.push_back(-1);
    }
};
ONESCREEN_COMPONENT(ticker);

/// Counts the presses of F that its physics steps see.
class step_reader : public Component {
public:
    int presses = 0, releases = 0;
    void on_physics_step() override {
        presses += runtime().input().key_down(Key::f);
        releases += runtime().input().key_up(Key::f);
    }
};
ONESCREEN_COMPONENT(step_reader);

} // namespace time_ns

using time_ns::ticker;

namespace {
class Clocked : public ::testing::Test {
protected:
    void SetUp() override {
        g.load(R"({"objects": [{"name": "t", "components": [{"class": "ticker"}]}]})");
        t = g.obj("t").get_component<ticker>();
    }
    Game g;
    // Not owned: it points into the scene, so it must not be used once object "t" is destroyed.
    ticker* t = nullptr;
};
} // namespace

TEST_F(Clocked, FixedStepsFollowTheAccumulator) {
    g.run_for(1.0);
    EXPECT_EQ(t->physics, 50) << "1 s at 0.02 s per step";
    EXPECT_FLOAT_EQ(t->physics_dt.front(), 0.02f) << "frame time inside a step is the step";
    EXPECT_NEAR(g.rt.game_time(), 1.0, 1e-6);

    // Slow motion: 0.2 time scale with a 0.004 s step keeps 50 steps a game second.
    g.rt.set_time_scale(0.2f);
    // One real second now gives 0.2 game seconds, and 0.2 / 0.004 = 50 steps. With the old 0.02
    // step it would be only 10.
    g.rt.set_fixed_step(0.004f);
    t->physics = 0;
    g.run_for(1.0);
    EXPECT_NEAR(t->physics, 50, 1);
    // Game time adds 0.2 to the first second while real time adds a whole one, so the two clocks
    // part here.
    EXPECT_NEAR(g.rt.game_time(), 1.2, 1e-5);
    EXPECT_NEAR(g.rt.real_time(), 2.0, 1e-5);

    g.rt.set_time_scale(0);
    double frozen = g.rt.game_time();
    t->physics = 0;
    g.step(30);
    EXPECT_EQ(t->physics, 0);
    EXPECT_EQ(g.rt.game_time(), frozen);
    EXPECT_EQ(g.rt.frame_time(), 0);

    // A long real frame is capped at 1/3 s.
    g.rt.set_time_scale(1);
    double before = g.rt.real_time();
    g.rt.step_frame(5.0f);
    EXPECT_NEAR(g.rt.real_time() - before, 1.0 / 3.0, 1e-6);
}

TEST_F(Clocked, ALoadedSceneStepsItsPhysicsAsAFirstLoadDoes) {
    // 0.03 s frames at 0.02 s steps: one step, then two, with 0.01 s left over after the first.
    auto steps_per_frame = [&] {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) {
            int before = t->physics;
            g.step(1, 0.03f);
            out.push_back(t->physics - before);
        }
        return out;
    };
    const std::vector<int> first = steps_per_frame();
    g.step(1, 0.03f); // leaves time over for a step the old scene never took
    ASSERT_GT(g.rt.clock().accumulator, 0.001);
    g.load(R"({"objects": [{"name": "t", "components": [{"class": "ticker"}]}]})");
    t = g.obj("t").get_component<ticker>();
    EXPECT_EQ(g.rt.clock().accumulator, 0);
    EXPECT_EQ(steps_per_frame(), first);
}

TEST_F(Clocked, DelayedAndRepeatedCallsWithCancel) {
    t->call_later("once", 0.25f, [this] { t->calls.push_back("once"); });
    // The first delay is 0.1 and the interval 0.2.
    t->call_repeating("tick", 0.1f, 0.2f, [this] { t->calls.push_back("tick"); });
    t->call_later("gone", 0.3f, [this] { t->calls.push_back("gone"); });
    t->cancel_calls("gone");
    EXPECT_TRUE(t->call_pending("tick"));
    EXPECT_FALSE(t->call_pending("gone"));
    // Ends between the ticks due at 0.5 and 0.7, so frame rounding cannot change the count.
    g.run_for(0.55);
    // ticks due at 0.1, 0.3, 0.5; once at 0.25
    EXPECT_EQ(t->calls, (std::vector<std::string>{"tick", "once", "tick", "tick"}));
    // Without a name this cancels every call, including the repeating one, which would otherwise
    // add more ticks in the next second.
    t->cancel_calls();
    g.run_for(1.0);
    EXPECT_EQ(t->calls.size(), 4u);

    // Time scale 0 holds calls.
    t->call_later("held", 0.1f, [this] { t->calls.push_back("held"); });
    g.rt.set_time_scale(0);
    g.run_for(1.0);
    EXPECT_EQ(t->calls.size(), 4u);
    g.rt.set_time_scale(1);
    g.run_for(0.2);
    EXPECT_EQ(t->calls.back(), "held");

    // Calls end with their component.
    t->call_later("after", 0.1f, [this] { t->calls.push_back("after"); });
    // The pending lambda captures the component, so running it after this would touch a destroyed
    // object.
    g.rt.destroy(g.obj("t"));
    g.run_for(0.5);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 0);
}

TEST_F(Clocked, RoutinesWaitGameSecondsAndFrames) {
    g.step(1);
    t->start_routine(t->blink());
    ASSERT_EQ(t->marks.size(), 1u) << "runs at once up to its first wait";
    double start = t->marks[0];
    g.run_for(0.45);
    EXPECT_EQ(t->marks.size(), 1u);
    // Steps singly to stop on the very frame of the second mark; the single step after it then
    // measures next_frame alone.
    for (int i = 0; i < 10 && t->marks.size() < 2; ++i) g.step(1);
    ASSERT_EQ(t->marks.size(), 2u);
    EXPECT_GE(t->marks[1] - start, 0.5 - 1e-6);
    // Routines resume on frames, so the wait may overshoot by up to one frame but never fall
    // short.
    EXPECT_LT(t->marks[1] - start, 0.5 + 1.0 / 60 + 1e-6);
    g.step(1);
    ASSERT_EQ(t->marks.size(), 3u);
    EXPECT_NEAR(t->marks[2] - t->marks[1], 1.0 / 60, 1e-6);

    // A missing reference inside a routine is an engine error and ends it.
    t->marks.clear();
    t->start_routine(t->broken({}));
    g.step(3);
    EXPECT_TRUE(t->marks.empty());
    EXPECT_EQ(g.log.count("missing reference in object 't', component 'ticker'"), 1);

    // Stopped routines never resume.
    t->start_routine(t->blink());
    // The one mark expected below was made inside start_routine, before this stop.
    t->stop_routines();
    g.run_for(1.0);
    EXPECT_EQ(t->marks.size(), 1u);
}

TEST(Random, RangesAndSeeds) {
    Random a(42), b(42), c(7);
    bool saw_min = false, saw_top = false, differs = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(3, 6);
        EXPECT_EQ(v, b.range(3, 6)) << "same seed, same sequence";
        differs |= v != c.range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "the maximum is excluded";
        saw_min |= v == 3;
        saw_top |= v == 5;
        float f = a.range(-1.0f, 1.0f);
        // b and c draw here too, so that b stays in step with a for the next comparison.
        b.range(-1.0f, 1.0f);
        c.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(saw_min && saw_top && differs);
    EXPECT_EQ(a.range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.range(5, 2), 5);
    EXPECT_EQ(a.range(2.0f, 2.0f), 2.0f);
}

// A fixed step longer than the frame runs a step every third frame: every tap of F, made in
// any frame (a tap every fifth frame falls on each of the three), is seen by exactly one step.
TEST(Time, APressInAFrameWithoutAStepReachesTheNextStep) {
    Game g;
    g.load(R"({"physics": {"fixed_step": 0.05}, "objects": [
        {"name": "r", "components": [{"class": "step_reader"}]}]})");
    auto& r = *g.obj("r").get_component<time_ns::step_reader>();
    for (int tap = 0; tap < 12; ++tap) {
        g.rt.input().key_event(Key::f, true);
        g.step(1);
        g.rt.input().key_event(Key::f, false);
        g.step(4);
    }
    g.step(3);
    EXPECT_EQ(r.presses, 12);
    EXPECT_EQ(r.releases, 12);

    // A tap while the runner's pause stands the game still is no move of the game's.
    g.rt.set_paused(true);
    g.press(Key::f);
    g.rt.set_paused(false);
    g.step(6);
    EXPECT_EQ(r.presses, 12);
}
