// SPDX-License-Identifier: MIT
// Pose clips played by animation controllers in running scenes: sampled local transforms
// (linear, eased, looping, held, cross-faded), clip events, root motion, stopping the poses,
// and a swung collider meeting a body.
#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"

#include "support/test_support.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Game;

namespace {

// Records the events it is sent.
class event_probe : public Component {
public:
    // Filled in the order the events arrive, so a comparison with a whole list checks order and
    // count together.
    std::vector<std::string> calls;
    // Runs parallel to calls: entry n is the frame in which call n arrived.
    std::vector<std::int64_t> frames;
    void hit(std::string side) { record("hit " + side); }
    void beat() { record("beat"); }
    void count(int n) { record("count " + std::to_string(n)); }
    // Clip events find their handler by these strings, so a name here must match the "operation"
    // in the clip. The argument reaches the method as its own type: a string for hit, an int for
    // count.
    static void describe(ClassInfo& c) {
        c.operation("hit", &event_probe::hit)
            .operation("beat", &event_probe::beat)
            .operation("count", &event_probe::count);
    }

private:
    void record(std::string s) {
        calls.push_back(std::move(s));
        frames.push_back(runtime().frame_count());
    }
};
ONESCREEN_COMPONENT(event_probe);

// Copies a template with a controller of its own from a clip event.
class spawner : public Component {
public:
    // Filled from the scene, where it names a template, so every instantiate makes a new object
    // from it.
    Ref<SceneObject> model;
    int made = 0;
    void spawn() {
        // Each copy brings a new controller into the scene while an event from this object's own
        // controller is still being delivered, so the animation update must cope with its set of
        // controllers growing under it.
        for (int i = 0; i < 40; ++i) runtime().instantiate(*model);
        ++made;
    }
    static void describe(ClassInfo& c) {
        c.field("model", &spawner::model).operation("spawn", &spawner::spawn);
    }
};
ONESCREEN_COMPONENT(spawner);

// Counts contact begins and trigger entries on its object.
class hit_probe : public Component {
public:
    // Solid contacts and trigger overlaps are counted apart, so a test can tell which kind was
    // reported and whether it came more than once.
    int begins = 0, enters = 0;
    void on_collision_begin(const Collision&) override { ++begins; }
    void on_trigger_enter(Collider&) override { ++enters; }
};
ONESCREEN_COMPONENT(hit_probe);

// "pick" chooses a state; "go" cross-fades Loop into Up over 0.5 s.
const char* k_scene = R"({
  "controllers": {
    "arm": {
      "parameters": { "pick": "int", "go": "trigger" },
      "clips": {
        "swing": { "length": 1, "curves": [
          { "path": "arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]] },
          { "path": "arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]] } ] } },
      "layers": [ { "name": "Base Layer", "default": "Idle",
        "states": [ "Idle",
          { "name": "Loop", "clip": "swing" },
          { "name": "Hold", "clip": "swing", "loop": false },
          { "name": "Eased", "clip": { "curves": [ { "path": "arm", "property": "position",
              "ease": "in_quad", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]] } ] } },
          { "name": "Up", "clip": { "curves": [ { "path": "arm", "property": "position",
              "keys": [[0, [0, 4, 0]]] } ] } } ],
        "transitions": [
          { "from": "*", "to": "Idle", "when": ["pick == 0"] },
          { "from": "*", "to": "Loop", "when": ["pick == 1"] },
          { "from": "*", "to": "Hold", "when": ["pick == 2"] },
          { "from": "*", "to": "Eased", "when": ["pick == 3"] },
          { "from": "Loop", "to": "Up", "when": ["go"], "duration": 0.5 } ] } ] },
    "beats": {
      "clips": { "beat": { "length": 1, "events": [
        { "time": 0, "operation": "beat" }, { "time": 0.5, "operation": "hit", "argument": "left" },
        { "time": 0.75, "operation": "count", "argument": 3 } ] } },
      "parameters": { "stop": "trigger" },
      "layers": [ { "name": "Base Layer", "default": "Beat",
        "states": [ { "name": "Beat", "clip": "beat" }, "Rest" ],
        "transitions": [ { "from": "Beat", "to": "Rest", "when": ["stop"] } ] } ] } },
  "objects": [
    { "name": "figure", "components": [ { "class": "AnimationController", "controller": "arm" } ],
      "children": [ { "name": "arm", "position": [0, 0, 0] } ] },
    { "name": "drummer", "components": [ { "class": "AnimationController", "controller": "beats" },
                                         { "class": "event_probe" } ] } ] })";

class Clips : public ::testing::Test {
protected:
    // Loads without stepping, so the first step in a test is also the first frame of the default
    // states.
    Clips() { g.load(k_scene); }
    AnimationController& figure() { return *g.obj("figure").get_component<AnimationController>(); }
    SceneObject& arm() { return g.obj("figure/arm"); }
    event_probe& probe() { return *g.obj("drummer").get_component<event_probe>(); }
    Game g;
};

TEST_F(Clips, TimesGiveTheExpectedLocalTransforms) {
    // Frames of 0.25 s. The frame that picks a state enters it at time 0, so after n frames
    // the picked state has played (n - 1) * 0.25 s.
    struct Case {
        const char* name;
        int pick, frames;
        // Compared with the index of the coming frame: 2 sets the trigger just before the third
        // step.
        int go_after;            ///< frames before "go" is set (0: never)
        // -1 marks "none" because 0 is a real value here, the one that sends the figure back to
        // Idle.
        int repick, more_frames; ///< then `repick` for `more_frames` frames (-1: none)
        // Expected height and rotation about x of the arm, in its parent's space.
        float y, x_degrees;
    };
    // The swing goes from 0 to 2 in y and from 0 to 90 degrees over 1 s. Three frames have played
    // 0.5 s: y 1 and 45 degrees. Six have played 1.25 s, which loops to 0.25 s: 0.5 and 22.5. Hold
    // after 1.5 s stays at 2 and 90. Eased squares the time: 0.5 * 0.5 * 2 = 0.5, and it has no
    // rotation curve, so the angle stays at rest.
    constexpr Case cases[] = {
        {"starts at the first key", 1, 1, 0, -1, 0, 0, 0},
        {"samples between keys", 1, 3, 0, -1, 0, 1, 45},
        {"reaches the last key", 1, 5, 0, -1, 0, 0, 0}, // 1 s of a 1 s loop: back to the start
        {"loops", 1, 6, 0, -1, 0, 0.5f, 22.5f},
        {"holds the end", 2, 7, 0, -1, 0, 2, 90},
        {"eases", 3, 3, 0, -1, 0, 0.5f, 0},
        {"blend starts at the source", 1, 3, 2, -1, 0, 1, 45},
        {"blend half way", 1, 4, 2, -1, 0, 2.75f, 33.75f}, // (1.5 + 4) / 2, (67.5 + rest 0) / 2
        {"blend done", 1, 5, 2, -1, 0, 4, 0},
        {"undriven parts go back to rest", 1, 3, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per row, so that no pose, parameter or clock is inherited from the row
        // before.
        Game fresh;
        fresh.load(k_scene);
        auto& ctl = *fresh.obj("figure").get_component<AnimationController>();
        ctl.set_int("pick", c.pick);
        for (int f = 0; f < c.frames; ++f) {
            // Must come before the step: that frame starts the blend at weight 0, the next is 0.25
            // s into the 0.5 s and therefore half way, and the one after finishes it.
            if (c.go_after && f == c.go_after) ctl.set_trigger("go");
            fresh.step(1, 0.25f);
        }
        if (c.repick >= 0) {
            // The swing drives the arm and Idle has no clip, so one frame in Idle must return the
            // arm to its rest pose instead of leaving it at the last sample.
            ctl.set_int("pick", c.repick);
            fresh.step(c.more_frames, 0.25f);
        }
        SceneObject& a = fresh.obj("figure/arm");
        EXPECT_NEAR(a.local_position().y, c.y, 1e-4f);
        EXPECT_LT(angle_between(a.local_rotation(), Quat::euler(c.x_degrees, 0, 0)), 1e-2f);
    }
}

TEST_F(Clips, EventsFireOncePerPassAtTheBoundaryOverSkippedFramesAndOnEachLoop) {
    // Frames of 0.25 s: the event at 0.5 lies exactly on the end of the second frame.
    g.step(1, 0.25f);
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"beat"})); // time 0 counts on entry
    g.step(1, 0.25f);
    // Stops the test if the event is missing, since the next lines read index 1.
    ASSERT_EQ(probe().calls.size(), 2u);
    EXPECT_EQ(probe().calls[1], "hit left");
    EXPECT_EQ(probe().frames[1], probe().frames[0] + 1); // on that frame, not the next
    g.step(1, 0.25f);
    EXPECT_EQ(probe().calls.back(), "count 3");
    EXPECT_EQ(probe().calls.size(), 3u);
    // One long frame (1/3 s at playback speed 2.8: 0.93 s) passes the loop point and two
    // events of the next play: each once, in order.
    auto& ctl = *g.obj("drummer").get_component<AnimationController>();
    ctl.speed = 2.8f;
    // Play goes from 0.75 s to about 1.68 s. That passes the loop point at 1 (beat) and 1.5 (hit
    // left) but stops short of 1.75, so "count 3" must not appear again.
    g.step(1, 1.0f / 3);
    ctl.speed = 1;
    EXPECT_EQ(probe().calls,
              (std::vector<std::string>{"beat", "hit left", "count 3", "beat", "hit left"}));
    // Leaving the state before an event's time (0.75 of this play): it never fires.
    probe().calls.clear();
    ctl.set_trigger("stop");
    // Play stands near 0.68 s, so even with this 0.01 s it stays short of the event at 0.75 while
    // the transition to Rest is taken.
    g.step(1, 0.01f);
    // One more second, enough for Beat to have reached all of its events if it were still playing.
    g.step(4, 0.25f);
    EXPECT_TRUE(ctl.is_state("Rest"));
    EXPECT_TRUE(probe().calls.empty()) << probe().calls.front();
}

TEST(ClipEvents, AHandlerMayCopyObjectsWithControllersOfTheirOwn) {
    Game g;
    // The copies use "plain", which has no clip and no events, so they cannot spawn more copies.
    // The object "after" adds a second controller that was there before the event.
    g.load(R"({"controllers": {"c": {"clips": {"k": {"length": 0.5, "events": [
        {"time": 0.1, "operation": "spawn"}]}},
        "layers": [{"name": "Base Layer", "states": [{"name": "S", "clip": "k"}]}]},
        "plain": {"layers": [{"name": "Base Layer", "states": ["S"]}]}},
        "templates": {"kid": {"components": [{"class": "AnimationController", "controller": "plain"}]}},
        "objects": [{"name": "o", "components": [{"class": "AnimationController", "controller": "c"},
            {"class": "spawner", "model": {"template": "kid"}}]},
          {"name": "after", "components": [{"class": "AnimationController", "controller": "plain"}]}]})");
    // The event sits at 0.1 s in a 0.5 s loop, so 0.2 s reaches it once and stops well before the
    // second pass.
    g.step(12); // 0.2 s: the first spawn, 40 copies
    EXPECT_EQ(g.obj("o").get_component<spawner>()->made, 1);
    // The controllers of "o" and "after" plus the 40 copies.
    EXPECT_EQ(g.rt.find_components<AnimationController>().size(), 42u);
}

TEST_F(Clips, AnUnknownEventOperationIsOneEngineError) {
    LogCapture capture;
    Game other;
    other.load(R"({"controllers": {"c": {"clips": {"k": {"length": 0.5, "events": [
        {"time": 0.1, "operation": "nobody_has_this"}]}},
        "layers": [{"name": "Base Layer", "states": [{"name": "S", "clip": "k"}]}]}},
        "objects": [{"name": "o", "components": [{"class": "AnimationController",
                                                  "controller": "c"}]}]})");
    // Two seconds are four passes of the 0.5 s clip. The event comes due on each one, but the
    // missing operation is reported only once.
    other.step(120);
    EXPECT_EQ(capture.count("nobody_has_this"), 1);
}

TEST_F(Clips, BadClipsAreRefusedNamingTheField) {
    struct Case {
        const char* name;
        const char* clip;
        const char* message;
    };
    // Each clip text is spliced in as the value of a state's "clip", so it must be a complete JSON
    // value. The last row is a JSON string, quotes included, which refers to a clip by name; the
    // scene declares none.
    constexpr Case cases[] = {
        {"property", R"({"curves": [{"path": "a", "property": "colour", "keys": [[0, [0,0,0]]]}]})",
         "layers[0].states[0].clip.curves[0].property"},
        {"time order",
         R"({"curves": [{"property": "scale", "keys": [[1, [0,0,0]], [0.5, [1,1,1]]]}]})",
         "times must increase"},
        {"ease", R"({"curves": [{"property": "scale", "keys": [[0, [0,0,0], "wobbly"]]}]})",
         "ease curve"},
        {"event", R"({"events": [{"time": 0.1}]})", "events[0].operation"},
        {"unknown clip", R"("nope")", "unknown clip \"nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        std::string error;
        const std::string text = std::string(R"({"controllers": {"c": {"layers": [{"name": "L",
            "states": [{"name": "S", "clip": )") +
                                 c.clip + R"(}]}]}}, "objects": []})";
        // A bad clip refuses the whole scene at load time, before a state could play it.
        EXPECT_FALSE(rt.load_scene_text("bad", text, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(RootMotion, TheRootCurvesMoveTheObjectWhenOnAndPoseItWhenOff) {
    const std::string scene = R"({"controllers": {"walk": {"layers": [{"name": "Base Layer",
        "states": [{"name": "Walk", "clip": {"length": 1, "curves": [
          {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 2]]]},
          {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}}]}]}},
      "objects": [{"name": "walker", "position": [5, 0, 0], "rotation": [0, 90, 0],
        "components": [{"class": "AnimationController", "controller": "walk",
                        "apply_root_motion": true}]}]})";
    {
        SCOPED_TRACE("on: each step's move is taken in the object's axes at its start");
        Game g;
        g.load(scene);
        // The clip moves 2 along z and turns 90 degrees. The walker starts out turned 90 degrees,
        // so the move becomes +x: 5 + 2 = 7. The turn adds to its own: 90 + 90 = 180.
        g.step(4, 0.25f); // one play
        SceneObject& w = g.obj("walker");
        EXPECT_NEAR((w.position() - Vec3{7, 0, 0}).length(), 0, 1e-3f);
        EXPECT_LT(angle_between(w.rotation(), Quat::euler(0, 180, 0)), 0.05f);
        // Facing 180 degrees, forward is now -z, so this play ends at z = -2. The jump from the
        // last key back to the first at the loop point must not count as motion, or it would undo
        // the walk.
        g.step(4, 0.25f); // a second play goes on from there
        EXPECT_NEAR((w.position() - Vec3{7, 0, -2}).length(), 0, 1e-3f);
    }
    {
        SCOPED_TRACE("off: the curves pose the object");
        Game g;
        g.load(scene);
        auto& ctl = *g.obj("walker").get_component<AnimationController>();
        // With root motion off the curves are absolute local values. They replace the scene's
        // position of 5 in x and its 90 degree turn instead of adding to them.
        ctl.set_root_motion(false);
        // Half of the 1 s clip: z 1 and 45 degrees.
        g.step(2, 0.25f);
        SceneObject& w = g.obj("walker");
        EXPECT_NEAR((w.local_position() - Vec3{0, 0, 1}).length(), 0, 1e-4f);
        EXPECT_LT(angle_between(w.local_rotation(), Quat::euler(0, 45, 0)), 0.05f);
    }
}

TEST(Layers, ALaterLayerOverridesThePartsItPoses) {
    Game g;
    g.load(R"({"controllers": {"two": {"layers": [
        {"name": "Base Layer", "states": [{"name": "Body", "clip": {"curves": [
          {"path": "arm", "property": "position", "keys": [[0, [0, 1, 0]]]},
          {"path": "leg", "property": "position", "keys": [[0, [0, 2, 0]]]}]}}]},
        {"name": "Upper", "states": [{"name": "Wave", "clip": {"curves": [
          {"path": "arm", "property": "position", "keys": [[0, [0, 5, 0]]]}]}}]}]}},
      "objects": [{"name": "o", "components": [{"class": "AnimationController", "controller": "two"}],
        "children": [{"name": "arm"}, {"name": "leg"}]}]})");
    // Curves with a single key are constant, so the number of frames does not matter. Both layers
    // pose the arm and the later one wins, 5 over 1; the leg is absent from "Upper" and keeps the
    // base layer's 2.
    g.step(2);
    EXPECT_NEAR(g.obj("o/arm").local_position().y, 5, 1e-5f);
    EXPECT_NEAR(g.obj("o/leg").local_position().y, 2, 1e-5f);
}

TEST(Layers, TheObjectItselfIsLeftToGameCodeWhileNoClipPosesIt) {
    Game g;
    g.load(R"({"controllers": {"c": {"parameters": {"stop": "trigger"}, "layers": [
        {"name": "Base Layer", "states": [{"name": "Spin", "clip": {"curves": [
          {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}},
          "Still"], "transitions": [{"from": "Spin", "to": "Still", "when": ["stop"]}]}]}},
      "objects": [{"name": "o", "components": [{"class": "AnimationController", "controller": "c"}]}]})");
    // Half a second brings the 90 degree turn to about 45, well clear of the 10 checked below.
    g.step(30);
    EXPECT_GT(angle_between(g.obj("o").local_rotation(), Quat{}), 10); // posed by the clip
    g.obj("o").get_component<AnimationController>()->set_trigger("stop");
    g.step(2);
    // Set only after Spin has been left, because a clip still driving the rotation would overwrite
    // it in the next frame.
    g.obj("o").set_local_rotation(Quat::euler(0, 30, 0)); // a view turned round by game code
    // The object must keep what game code gave it. A child part would return to its rest pose
    // here, but the controller's own object does not.
    g.step(2);
    EXPECT_LT(angle_between(g.obj("o").local_rotation(), Quat::euler(0, 30, 0)), 1e-3f);
}

TEST(HumanoidClips, EveryClipPosesTheFigureAndFlipAndFallTurnItByRootMotion) {
    // tests/scenes/humanoid.json: python3 scenes/tools/humanoid_clips.py --fixture
    const char* names[] = {"idle", "walk", "run", "bow", "kick", "swing", "chop", "flip", "fall"};
    const char* parts[] = {"torso",           "torso/head", "torso/left_arm",
                           "torso/right_arm", "left_leg",   "right_leg"};
    // The bound must match the number of entries in names.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(names[i]);
        Game g;
        ASSERT_TRUE(g.rt.load_scene_now("humanoid"));
        auto& ctl = *g.obj("figure").get_component<AnimationController>();
        ctl.set_root_motion(true);
        // Clip numbers start at 1 and follow the order of names, which makes flip 8 and fall 9 in
        // the calls further down.
        ctl.set_int("clip", i + 1);
        g.run_for(0.3);
        // The largest turn away from the unrotated pose among the parts. One part moved by more
        // than 5 degrees is enough, since not every clip moves every limb.
        float most = 0;
        for (const char* p : parts)
            most = std::max(
                most, angle_between(g.obj(std::string("figure/") + p).local_rotation(), Quat{}));
        EXPECT_GT(most, 5);
    }
    // Each call plays one clip in a new scene from the start and returns the figure's rotation by
    // value, because the scene is gone when the lambda ends.
    auto turned_after = [](int clip, double seconds) {
        Game g;
        EXPECT_TRUE(g.rt.load_scene_now("humanoid"));
        auto& ctl = *g.obj("figure").get_component<AnimationController>();
        // Needed for the result: these clips turn the whole figure through root motion, and the
        // rotation of the figure itself is what is returned.
        ctl.set_root_motion(true);
        ctl.set_int("clip", clip);
        g.run_for(seconds);
        return g.obj("figure").rotation();
    };
    EXPECT_LT(angle_between(turned_after(8, 0.4), Quat{}), 200); // flip: upside down midway
    EXPECT_GT(angle_between(turned_after(8, 0.4), Quat{}), 150);
    // After 1.5 s the flip has gone the full way round, so the rotation is back within 2 degrees
    // of none.
    EXPECT_LT(angle_between(turned_after(8, 1.5), Quat{}), 2); // and round to where it began
    EXPECT_NEAR(angle_between(turned_after(9, 1.5), Quat::euler(85, 0, 0)), 0,
                2); // fall: on its back
}

TEST(HumanoidClips, TheShippedFigurePosesDifferentlyInEachState) {
    // Points the runtime at the scenes folder of the source tree, so the scene under test is the
    // shipped one.
    Game g(testing_support::source_dir() + "/scenes");
    ASSERT_TRUE(g.rt.load_scene_now("character_view"));
    auto& ctl = *g.obj("character").get_component<AnimationController>();
    const char* parts[] = {"torso", "torso/left_arm", "torso/right_arm", "left_leg", "right_leg"};
    // One local rotation for each entry of parts, in that order, so two results can be compared
    // index by index.
    auto pose = [&] {
        std::vector<Quat> out;
        for (const char* p : parts)
            out.push_back(g.obj(std::string("character/") + p).local_rotation());
        return out;
    };
    // The largest difference in any one part. It loops over the first list and indexes the second
    // with it, so both must have the same length.
    auto apart = [](const std::vector<Quat>& a, const std::vector<Quat>& b) {
        float most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, angle_between(a[i], b[i]));
        return most;
    };
    g.run_for(0.55);
    const auto idle = pose();
    // Every pose is kept and each new one compared with all before it: one comparison for walk,
    // two for run, three for bow. Comparing only with idle would miss two triggers that lead to
    // the same pose.
    std::vector<std::vector<Quat>> seen{idle};
    for (const char* trigger : {"walkTrigger", "runTrigger", "bowTrigger"}) {
        SCOPED_TRACE(trigger);
        ctl.set_trigger(trigger);
        // The same wait as for idle, long enough for the state to be entered and show its own
        // pose.
        g.run_for(0.55);
        const auto now = pose();
        for (const auto& before : seen) EXPECT_GT(apart(now, before), 10);
        seen.push_back(now);
    }
    // The bow holds, then goes back to the idle clip by itself.
    g.run_for(2.5);
    EXPECT_TRUE(ctl.is_state("Idle"));
}

// A blade swung 160 degrees in 0.1 s (a 0.55 m chord per physics step at its middle) through a
// plate 0.02 m thin: no frame shows it on the plate, so between two steps it is on either side.
std::string swing_scene(const std::string& plate) {
    // The argument is spliced into the plate's component list in front of hit_probe, so it must be
    // one or more JSON objects without a trailing comma. The blade covers 0.5 to 1.5 m from the
    // pivot and the plate stands 1 m ahead of it, so the swing from -75 to 85 degrees crosses the
    // plate at 0 degrees, about 0.047 s in. The pivot already starts at the first key, and "loop"
    // is false, so there is a single pass.
    return R"({"controllers": {"swing": {"layers": [{"name": "Base Layer", "states": [
        {"name": "Swing", "loop": false, "clip": {"length": 0.1, "curves": [{"path": "pivot",
          "property": "rotation", "keys": [[0, [0, -75, 0]], [0.1, [0, 85, 0]]]}]}}]}]}},
      "objects": [
        {"name": "fighter", "components": [{"class": "AnimationController", "controller": "swing"}],
         "children": [{"name": "pivot", "rotation": [0, -75, 0], "children": [{"name": "blade",
           "position": [0, 0, 1], "components": [{"class": "BoxCollider", "size": [0.1, 0.1, 1]}]}]}]},
        {"name": "plate", "position": [0, 0, 1], "components": [)" +
           plate + R"(, {"class": "hit_probe"}]}]})";
}

TEST(SwungColliders, AFastSwingMeetsAThinBodyInItsPathOnce) {
    Game g;
    // With gravity off the plate hangs where it is, so it can gain speed only from the blade.
    g.load(swing_scene(R"({"class": "BoxCollider", "size": [0.02, 0.4, 0.4]},
        {"class": "RigidBody", "use_gravity": false, "mass": 0.2})"));
    // Far longer than the 0.1 s swing, so a repeated contact would have time to show up in the
    // count.
    g.run_for(0.5);
    auto& probe = *g.obj("plate").get_component<hit_probe>();
    EXPECT_EQ(probe.begins, 1);
    // The blade is a kinematic body: it pushed the plate along its way (towards +x).
    EXPECT_GT(g.obj("plate").get_component<RigidBody>()->velocity().x, 0.1f);
    // The scene gives the pivot no body. The controller added this one, because the pivot is posed
    // and carries a collider below it.
    EXPECT_TRUE(g.obj("fighter/pivot").get_component<RigidBody>()->kinematic);
}

TEST(SwungColliders, AFastSwingEntersAThinTriggerOnce) {
    Game g;
    // No RigidBody here: a bare trigger volume must notice the blade through the body on the
    // pivot.
    g.load(swing_scene(R"({"class": "BoxCollider", "size": [0.02, 0.4, 0.4], "trigger": true})"));
    g.run_for(0.5);
    EXPECT_EQ(g.obj("plate").get_component<hit_probe>()->enters, 1);
    // The body the controller added goes with its scene.
    g.load(R"({"objects": [{"name": "next"}]})", "next");
    g.step(3);
    EXPECT_EQ(Physics3D::of(g.rt).world().body_count(), 0u);
}

TEST(SwungColliders, APartBelowADynamicBodyStaysPartOfItAndNeverPushesIt) {
    Game g;
    g.load(R"({"controllers": {"wave": {"layers": [{"name": "Base Layer", "states": [
        {"name": "Wave", "clip": {"length": 0.2, "curves": [{"path": "arm", "property": "rotation",
          "keys": [[0, [0, 0, 0]], [0.1, [0, 0, 120]], [0.2, [0, 0, 0]]]}]}}]}]}},
      "objects": [{"name": "runner", "components": [{"class": "AnimationController",
          "controller": "wave"}, {"class": "RigidBody", "use_gravity": false},
          {"class": "BoxCollider", "size": [1, 2, 1]}],
        "children": [{"name": "arm", "position": [0.4, 0.5, 0], "children": [{"name": "hand",
          "position": [0, -0.5, 0], "components": [{"class": "SphereCollider", "radius": 0.3}]}]}]}]})");
    // One second is five passes of the 0.2 s wave, each swinging the hand 120 degrees out and
    // back.
    g.run_for(1);
    // The runner above already has a dynamic body, so the arm gets none of its own. A kinematic
    // body there would collide with the runner and shove it around.
    EXPECT_EQ(g.obj("runner/arm").get_component<RigidBody>(), nullptr);
    // The hand's collider counts as part of the runner's body although a clip moves the arm in
    // between.
    EXPECT_EQ(g.obj("runner/arm/hand").get_component<Collider>()->attached_body(),
              g.obj("runner").get_component<RigidBody>());
    // Gravity is off and nothing else is in the scene, so any drift would come from the swinging
    // arm.
    EXPECT_LT(g.obj("runner").position().length(), 1e-3f);
}

TEST(SwungColliders, RemovingTheAssetStopsThePoseAndHandsPartsBackToTheirBodies) {
    Game g;
    g.load(R"({"controllers": {"wave": {"layers": [{"name": "Base Layer", "states": [
        {"name": "Wave", "clip": {"length": 1, "curves": [{"path": "arm", "property": "rotation",
          "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 90]], [1, [0, 0, 0]]]}]}}]}]}},
      "objects": [{"name": "doll", "components": [{"class": "AnimationController",
                                                   "controller": "wave"}],
        "children": [{"name": "arm", "components": [{"class": "RigidBody", "use_gravity": true},
                                                    {"class": "SphereCollider"}]},
                     {"name": "cuff", "components": []}]}]})");
    // 10 frames are 1/6 s of a rise of 90 degrees in 0.5 s, which puts the arm at about 30
    // degrees.
    g.step(10);
    auto& ctl = *g.obj("doll").get_component<AnimationController>();
    SceneObject& arm = g.obj("doll/arm");
    // The arm's own dynamic body from the scene, not one added by the controller, so it must be
    // handed back rather than removed.
    auto& body = *arm.get_component<RigidBody>();
    EXPECT_TRUE(body.kinematic); // posed: the clip moves it, gravity does not
    EXPECT_NEAR(arm.position().y, 0, 1e-5f);
    // A copy, since the arm's rotation is compared with it after the controller is gone.
    const Quat held = arm.local_rotation();
    EXPECT_GT(angle_between(held, Quat{}), 10);
    // Takes effect within the call: the body is dynamic again on the next line with no frame in
    // between.
    ctl.clear_controller();
    EXPECT_FALSE(body.kinematic);
    EXPECT_LT(angle_between(arm.local_rotation(), held), 1e-3f); // left where it was
    // Free fall for 0.5 s drops about 1.2 m, so the half metre checked below leaves ample margin.
    g.run_for(0.5);
    EXPECT_LT(arm.position().y, -0.5f); // its body took over: it falls
    // Swapping back in starts posing again from the pose the parts have then.
    ctl.set_controller("wave");
    // Posing resumes with the frame loop, and the body has to become kinematic again or gravity
    // would fight the clip.
    g.step(2);
    EXPECT_TRUE(body.kinematic);
    // Disabling the controller (a ragdoll going limp) does the same.
    ctl.set_enabled(false);
    EXPECT_FALSE(body.kinematic);
    body.set_angular_velocity({}); // it kept the spin the clip gave it
    // An angle set by hand. Were the disabled controller still posing the arm, the next frame
    // would replace it with a sample of the clip.
    arm.set_local_rotation(Quat::euler(0, 0, 45));
    g.step(5);
    EXPECT_LT(angle_between(arm.local_rotation(), Quat::euler(0, 0, 45)), 0.5f); // not posed
    EXPECT_FALSE(body.kinematic);
}

} // namespace
