// SPDX-License-Identifier: MIT
// Panel helpers, shared counters and ambient motion.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "engine/render/skinned_mesh.hpp"
#include "engine/render/text_label.hpp"
#include "frame/ambient.hpp"
#include "frame/counters.hpp"
#include "frame/level_buttons.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

// Exercises small, mostly independent components by loading a JSON scene, feeding it keys or
// static flags, stepping frames and reading back transforms, labels, bones or log lines. Several
// of the components keep their state in static members, which all their instances share and which
// can outlive a scene load, so the tests set those flags and values at chosen points between
// steps. Missing neighbours are covered too: a component that lacks the label or mesh it works on
// must end in a logged engine error.
TEST(PanelHelpers, NextButtonSizeSwingsBetweenItsBounds) {
    Game g;
    g.load(R"({"objects": [{"name": "low", "scale": [1.3, 1.3, 1.3],
                             "components": [{"class": "next_button_size"}]},
                            {"name": "high", "scale": [1.6, 1.6, 1.6],
                             "components": [{"class": "next_button_size"}]}]})");
    auto* low = g.obj("low").get_component<game::next_button_size>();
    auto* high = g.obj("high").get_component<game::next_button_size>();
    // Below 1.4 the direction flips in every frame it is still below.
    g.step(1);
    EXPECT_LT(low->speed, 0);
    g.step(1);
    EXPECT_GT(low->speed, 0) << "flipped again: still below 1.4";
    // Above 1.5 it flips once, then only after coming back between the bounds.
    EXPECT_LT(high->speed, 0);
    // Seven frames in, the sign is the same as after the first two. A negative speed makes the
    // button larger, so a button that starts above 1.5 moves further from the bounds instead of
    // returning, and the flip is not repeated.
    g.step(5);
    EXPECT_LT(high->speed, 0);
    EXPECT_GT(g.obj("high").local_scale().x, 1.6f) << "growing away while latched";

    // Starting between the bounds gives the regular swing, which the two buttons above, placed
    // outside them, do not show.
    Game h;
    h.load(R"({"objects": [{"name": "btn", "scale": [1.45, 1.45, 1.45],
                             "components": [{"class": "next_button_size"}]}]})");
    // Both start values lie outside the sizes the button can take, so the first frame replaces
    // them with a real one.
    float lo = 10, hi = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        h.step(1);
        float x = h.obj("btn").local_scale().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_NEAR(lo, 1.4f, 0.01f);
    EXPECT_NEAR(hi, 1.5f, 0.01f);
}

TEST(PanelHelpers, SlidesStartOnTheirKeys) {
    Game g;
    g.load(R"({"objects": [
        {"name": "f1", "position": [190, 0, 0], "components": [{"class": "find_level_finish", "speed": 60}]},
        {"name": "f2", "components": [{"class": "find_level_finish", "speed": 60}]},
        {"name": "p", "components": [{"class": "find_panel", "speed": 30}]}]})");
    // Without a key press nothing may slide, even though the components are already running.
    g.step(5);
    EXPECT_EQ(g.obj("f2").position().x, 0.0f);
    g.rt.input().key_event(Key::a, true);
    g.step(1);
    EXPECT_TRUE(game::find_level_finish::b);
    // f1 starts at 190 and moves 60 units a second, one unit a frame, so it passes 195 well within
    // these frames. f2 is still far short of that point and can only be stopped through the shared
    // flag.
    g.step(10);
    // f1 passed 195: the shared flag is cleared for every instance.
    EXPECT_FALSE(game::find_level_finish::b);
    float stopped = g.obj("f2").position().x;
    EXPECT_GT(stopped, 0.0f);
    g.step(10);
    EXPECT_EQ(g.obj("f2").position().x, stopped);

    EXPECT_EQ(g.obj("p").position().x, 0.0f);
    g.rt.input().key_event(Key::q, true);
    // Sixty frames at 30 units a second make 30 units; the tolerance is a little more than the 0.5
    // covered in one frame.
    g.step(60);
    EXPECT_NEAR(g.obj("p").position().x, 30.0f, 0.6f) << "nothing stops it";
}

TEST(PanelHelpers, StartPanelAndSelfRemovingPanel) {
    Game g;
    g.load(R"({"objects": [
        {"name": "panel", "active": false},
        {"name": "shower", "components": [{"class": "start_panel", "s": {"object": "panel"}}]},
        {"name": "flash", "components": [{"class": "play_panel_des", "des_time": 0.25}]}]})");
    EXPECT_TRUE(g.obj("panel").active_self()) << "shown at creation, before the first frame";
    // The two runs straddle the 0.25 s lifetime: the object must still exist at 0.2 s and be gone
    // by 0.3 s.
    g.run_for(0.2);
    EXPECT_NE(g.rt.find("flash"), nullptr);
    g.run_for(0.1);
    EXPECT_EQ(g.rt.find("flash"), nullptr);
}

TEST(Counters, LabelsShowTheSharedValues) {
    std::string dir = testing_support::temp_dir("counters");
    const char* scene = R"({"objects": [
        {"name": "score", "components": [{"class": "TextLabel"}, {"class": "scorescript"}]},
        {"name": "coins", "components": [{"class": "TextLabel"}, {"class": "coin_text"}]}]})";
    // The same content under two names allows a real change of scene, so whatever differs
    // afterwards comes from the static values and not from the scene.
    testing_support::write_file(dir + "/a.json", scene);
    testing_support::write_file(dir + "/b.json", scene);
    Game g(dir);
    ASSERT_TRUE(g.rt.load_scene_now("a"));
    g.step(1);
    EXPECT_EQ(g.obj("score").get_component<TextLabel>()->text, "-1");
    EXPECT_EQ(g.obj("coins").get_component<TextLabel>()->text, "2020");
    // Moving both values off their starting points tells the two rules apart: the load puts the
    // score back to -1, while the coins keep their 10 extra and go from 2020 to 2030.
    game::scorescript::scorevalue = 0;
    game::coin_text::scorevalue += 10;
    g.rt.load_scene("b");
    // A requested load takes place at the end of a frame, so the first step brings in the new
    // scene and the second lets its labels be written.
    g.step(2);
    EXPECT_EQ(g.obj("score").get_component<TextLabel>()->text, "-1") << "the skipping round's";
    EXPECT_EQ(g.obj("coins").get_component<TextLabel>()->text, "2030") << "kept across loads";

    // Without a label the counter's moment is an engine error, not a crash.
    g.load(R"({"objects": [{"name": "bare", "components": [{"class": "scorescript"}]}]})");
    g.step(1);
    EXPECT_GE(g.log.count("component 'scorescript', field 'score'"), 1);
}

TEST(Ambient, SpinnersTurnAboutTheirOwnAxes) {
    struct Case {
        const char* json;
        Vec3 axis;
        float degrees_per_second;
    };
    // Each row gives the expected axis and signed rate. For the last one the length of the
    // direction counts as well: a vector of length 2 times a speed of 10 gives 20 degrees a second
    // about the unit axis.
    const Case cases[] = {
        {R"({"class": "coin_rotate"})", {0, 0, 1}, -300},
        {R"({"class": "light_rotate"})", {0, 0, 1}, 10},
        {R"({"class": "motor_rotate"})", {0, 0, 1}, 80},
        {R"({"class": "propeller_rotate"})", {0, 0, 1}, 280},
        {R"({"class": "boom_rotate", "r": 45})", {0, 0, 1}, 45},
        {R"({"class": "wheel_rotate", "speed": 30})", {1, 0, 0}, 30},
        {R"({"class": "cyl_rot_script"})", {0, 1, 0}, 5},
        {R"({"class": "Rotator", "speed": -20})", {0, 1, 0}, -20},
        {R"({"class": "WheelController", "rotateDirection": [0, 2, 0], "rotateSpeed": 10,
             "isRotating": true})",
         {0, 1, 0},
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Game g;
        g.load(std::string(R"({"objects": [{"name": "s", "rotation": [0, 0, 0], "components": [)") +
               c.json + "]}]}");
        // Six long frames show that the turn follows elapsed time and not the number of frames. At
        // -300 degrees a second, for example, 0.3 s must give -90 degrees.
        g.step(6, 0.05f); // 0.3 s
        Quat want = Quat::angle_axis(c.degrees_per_second * 0.3f, c.axis);
        EXPECT_NEAR(angle_between(g.obj("s").rotation(), want), 0, 0.05f);
    }
    Game off;
    off.load(R"({"objects": [{"name": "s", "components": [{"class": "WheelController",
        "rotateDirection": [0, 1, 0], "rotateSpeed": 10, "isRotating": false}]}]})");
    off.step(10);
    EXPECT_TRUE(off.obj("s").rotation() == Quat::identity());
}

TEST(Ambient, WarningSignGrowsThenShrinksAwayWhenTold) {
    Game g;
    g.load(R"({"objects": [{"name": "sign", "scale": [0.5, 0.5, 1],
        "components": [{"class": "warning_symbol", "x_speed": 0.2, "y_speed": 0.2}]}]})");
    // Set after the load but before the first frame, so the check below sees the component's start
    // clear it. A flag left over from an earlier sign would otherwise make a new one shrink at
    // once.
    game::warning_symbol::b = true;
    g.step(1);
    EXPECT_FALSE(game::warning_symbol::b) << "cleared when a sign starts";
    g.run_for(3);
    Vec3 s = g.obj("sign").local_scale();
    EXPECT_NEAR(s.x, 0.085f, 0.004f);
    EXPECT_NEAR(s.y, 0.08f, 0.004f);
    g.run_for(2);
    // Compared with the measured size, not the nominal 0.085, so the tight tolerance proves that
    // growth has ended.
    EXPECT_NEAR(g.obj("sign").local_scale().x, s.x, 1e-6f) << "stays at its grown size";
    game::warning_symbol::b = true;
    g.run_for(3);
    EXPECT_FALSE(g.obj("sign").active_self()) << "its y passed below 0";
}

TEST(Ambient, DefenderWalksBackWhenTheBallIsAway) {
    Game g;
    g.load(
        R"({"objects": [{"name": "ball", "position": [0.5, 0, 3]}, {"name": "post", "position": [0, 0, 10]},
        {"name": "def", "components": [{"class": "go_back", "player_ball": {"object": "ball"},
                                        "defender_pos": {"object": "post"}}]}]})");
    // The ball is about 3 units away, so the defender heads for the post at z 10; ten frames of
    // 0.01 give 0.1.
    g.step(10);
    EXPECT_NEAR(g.obj("def").position().z, 0.1f, 1e-5f) << "0.01 a frame whatever the frame time";
    // Placed relative to the defender's present position, the ball is about 0.7 away, near enough
    // to stop the walk.
    g.obj("ball").set_position(g.obj("def").position() + Vec3{0.5f, 0, 0.5f});
    g.step(10);
    EXPECT_NEAR(g.obj("def").position().z, 0.1f, 1e-5f) << "held while the ball is near";
}

TEST(Ambient, FloatingTextsAndPoses) {
    Game g;
    g.load(R"({"controllers": {"c": {"parameters": {"pose": "int"},
                                   "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle"]}]}},
        "objects": [{"name": "perfect", "components": [{"class": "text_perfect"}]},
                    {"name": "spicy", "components": [{"class": "text_spicy"}]},
                    {"name": "p12", "components": [{"class": "AnimationController", "controller": "c"},
                                                   {"class": "poses", "pose": 12}]},
                    {"name": "p13", "components": [{"class": "AnimationController", "controller": "c"},
                                                   {"class": "poses", "pose": 13}]}]})");
    // The two texts live for different times: spicy goes between 0.45 and 0.55 s, perfect between
    // 0.55 and 1.05 s. The checks on the rise and tilt of perfect therefore have to come before
    // the later runs.
    g.run_for(0.45);
    EXPECT_NE(g.rt.find("spicy"), nullptr);
    EXPECT_NEAR(g.obj("perfect").euler_angles().x, 20, 1e-3f);
    EXPECT_GT(g.obj("perfect").position().y, 0.0f);
    g.run_for(0.1);
    EXPECT_EQ(g.rt.find("spicy"), nullptr);
    g.run_for(0.5);
    EXPECT_EQ(g.rt.find("perfect"), nullptr);
    EXPECT_EQ(g.obj("p12").get_component<AnimationController>()->get_int("pose"), 12);
    // Pose 12 is passed on as it is, while 13 asks for a random pose from 1 to 11. The drawn
    // number replaces the component's own field, which lets the test compare it with what the
    // animator received.
    int drawn = g.obj("p13").get_component<game::poses>()->pose;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 11);
    EXPECT_EQ(g.obj("p13").get_component<AnimationController>()->get_int("pose"), drawn);
}

TEST(Ambient, TestSpawnerMakesShortLivedCopies) {
    Game g;
    g.load(R"({"templates": {"cube": {}}, "objects": [{"name": "spawner", "components": [
        {"class": "Test", "testObject": {"template": "cube"}}]}]})");
    // The key is down for one frame only, and the copy is looked up by the template's name after
    // the next.
    g.rt.input().key_event(Key::space, true);
    g.step(1);
    g.rt.input().key_event(Key::space, false);
    g.step(1);
    SceneObject* copy = g.rt.find("cube");
    ASSERT_NE(copy, nullptr);
    Vec3 p = copy->position();
    // The bounds are inclusive and the coordinates whole numbers: x from -20 to 19, y from -15 to
    // 14, z from 0 to 29.
    EXPECT_TRUE(p.x >= -20 && p.x <= 19 && p.y >= -15 && p.y <= 14 && p.z >= 0 && p.z <= 29);
    EXPECT_EQ(p.x, std::floor(p.x));
    // The copy was already there before this run, so 5.1 s more takes it past its lifetime.
    g.run_for(5.1);
    EXPECT_EQ(g.rt.find("cube"), nullptr);
}

TEST(Ambient, ClothingBindsToTheTargetSkeletonByBoneName) {
    // The hero's body lists hips, spine and neck; its gloves (hidden) list arm_l and a second
    // bone named "spine" that must lose to the body's. The jersey's own rig has the same
    // names plus tail and wing, which the hero lacks.
    Game g;
    g.load(R"({"objects": [
      {"name": "hero", "children": [
        {"name": "hips", "children": [{"name": "spine", "children": [{"name": "neck"}]}]},
        {"name": "arm_l"},
        {"name": "spare", "children": [{"name": "spine"}]},
        {"name": "body", "components": [{"class": "SkinnedMesh", "bones": [
          {"object": "hero/hips"}, {"object": "hero/hips/spine"}, {"object": "hero/hips/spine/neck"}]}]},
        {"name": "gloves", "active": false, "components": [{"class": "SkinnedMesh", "bones": [
          {"object": "hero/arm_l"}, {"object": "hero/spare/spine"}]}]}]},
      {"name": "jersey", "components": [
        {"class": "SkinnedMesh", "root_bone": {"object": "jersey_rig/hips"}, "bones": [
          {"object": "jersey_rig/hips"}, {"object": "jersey_rig/spine"}, {"object": "jersey_rig/tail"},
          {"object": "jersey_rig/arm_l"}, {"object": "jersey_rig/wing"}, null]},
        {"class": "JerseyBoneBreaker", "target": {"object": "hero"}}]},
      {"name": "jersey_rig", "children": [
        {"name": "hips"}, {"name": "spine"}, {"name": "tail"}, {"name": "arm_l"}, {"name": "wing"}]},
      {"name": "bare", "components": [{"class": "JerseyBoneBreaker", "target": {"object": "hero"}}]}]})");
    auto* mesh = g.obj("jersey").get_component<SkinnedMesh>();
    EXPECT_EQ(mesh->bone_count(), 6) << "not mapped before it starts";
    EXPECT_EQ(mesh->bones()[0].raw(), &g.obj("jersey_rig/hips"));
    g.step();

    const std::vector<Ref<SceneObject>>& bones = mesh->bones();
    // The list keeps its length and order. A bone without a match leaves an empty slot instead of
    // being removed, since skin weights refer to bones by index and a shorter list would shift the
    // ones behind it.
    ASSERT_EQ(bones.size(), 6u);
    EXPECT_EQ(bones[0].raw(), &g.obj("hero/hips"));
    EXPECT_EQ(bones[1].raw(), &g.obj("hero/hips/spine")) << "the first spine met wins";
    EXPECT_FALSE(bones[2]);
    EXPECT_EQ(bones[3].raw(), &g.obj("hero/arm_l")) << "a hidden mesh's bones count";
    EXPECT_FALSE(bones[4]);
    EXPECT_FALSE(bones[5]) << "an empty entry stays empty, with no line";
    EXPECT_EQ(mesh->root_bone().raw(), &g.obj("jersey_rig/hips")) << "only the list is rebound";

    std::vector<std::string> unmapped;
    // A match at position 0 means the message begins with this text; other log lines are left out.
    for (const LogCapture::Line& l : g.log.lines())
        if (l.message.rfind("Unable to map bone", 0) == 0) unmapped.push_back(l.message);
    // Comparing the whole list also fixes the order and shows that the bones which matched, and
    // the null entry, logged nothing.
    EXPECT_EQ(unmapped,
              (std::vector<std::string>{"Unable to map bone \"tail\" to target skeleton.",
                                        "Unable to map bone \"wing\" to target skeleton."}));
    // Without a mesh of its own the start is an engine error, not a crash.
    EXPECT_EQ(g.log.count("object 'bare', component 'JerseyBoneBreaker'"), 1);
}
