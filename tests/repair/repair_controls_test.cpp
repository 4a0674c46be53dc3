// SPDX-License-Identifier: MIT
// The road repair's controls: the Q, W, E, R and S shortcuts with the done panel they drive,
// the tool buttons, and the repair camera's asphalt, paint and final views.
#include <gtest/gtest.h>

#include "games/repair/repair.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Drives the repair controls in small scenes written as JSON, by key presses, by calls to the
// buttons' click methods and by writing the game's static fields, then checks which objects are
// active and what those statics hold. The shortcut and button tests share one fixture, whose
// component fields name the objects they show or hide. The current tool is a number in
// `click_asphalt::tttt`, dryness a pass count in `roller_detect::aaaa`, and the camera view one of
// three flags in `cam_repair`. Statics outlive a scene, so a test has to set or reset the ones it
// relies on. The camera test loads a scene of its own and switches views by raising the flags
// directly.
struct Controls : Game {
    Controls() {
        load(R"({"objects": [
          {"name": "gen", "active": false}, {"name": "roller", "active": false},
          {"name": "shovel_panel", "active": false}, {"name": "roller_panel", "active": false},
          {"name": "paint_panel", "active": false}, {"name": "fill_panel"},
          {"name": "done", "active": false}, {"name": "options"},
          {"name": "cam", "components": [{"class": "cam_repair"}]},
          {"name": "keys", "components": [{"class": "controlzz",
            "generate_asphalt": {"object": "gen"}, "roller": {"object": "roller"},
            "shovel_panel": {"object": "shovel_panel"}, "roller_panel": {"object": "roller_panel"},
            "paint_panel": {"object": "paint_panel"}, "fill_panel": {"object": "fill_panel"},
            "done_panel": {"object": "done"}}]},
          {"name": "buttons", "components": [
            {"class": "fill_button", "generate_asphalt": {"object": "gen"}},
            {"class": "shovel_button"}, {"class": "press_button"},
            {"class": "roller_button", "roller": {"object": "roller"}},
            {"class": "paint_repair"}]},
          {"name": "repair", "components": [{"class": "repair_button",
            "repair_options": {"object": "options"}, "fill_panel": {"object": "fill_panel"}}]}]})");
        // A static keeps its value from one fixture to the next, so without this a tool picked in
        // an earlier test would still be selected here.
        game::click_asphalt::tttt = 0;
    }
    bool shown(const std::string& name) { return obj(name).active_self(); }
    /// The left mouse button pressed for a frame and released the next.
    void release_mouse() {
        // The step between down and up gives the controls a frame in which the button is held; set
        // back to back, both changes would fall before the same frame.
        rt.input().pointer_button(0, true);
        step(1);
        rt.input().pointer_button(0, false);
        step(1);
    }
    // Only for the components listed under "buttons"; the lookup result is dereferenced unchecked,
    // and `repair_button` sits on another object.
    template <class T> T& button() { return *obj("buttons").get_component<T>(); }
};

} // namespace

TEST(RepairShortcuts, EachKeyTakesItsStepAndTheMouseReleaseEndsFillAndShovel) {
    Controls g;
    // With tool 0 a release has nothing to finish, which shows that the later releases bring up
    // the panel because of the tool and not the click alone.
    g.release_mouse();
    EXPECT_FALSE(g.shown("done")) << "no tool yet";

    g.press(Key::q);
    EXPECT_TRUE(g.shown("gen"));
    EXPECT_EQ(game::click_asphalt::tttt, 1);
    EXPECT_FALSE(g.shown("done"));
    g.release_mouse();
    EXPECT_TRUE(g.shown("done")) << "filling done";

    // The done panel is still up from filling, so W must both start its own step and take that
    // panel down.
    g.press(Key::w);
    EXPECT_EQ(game::click_asphalt::tttt, 2);
    EXPECT_TRUE(g.shown("shovel_panel"));
    EXPECT_FALSE(g.shown("fill_panel"));
    EXPECT_FALSE(g.shown("done"));
    g.release_mouse();
    EXPECT_TRUE(g.shown("done")) << "shovelling done";

    g.press(Key::e);
    EXPECT_TRUE(g.shown("roller"));
    // E selects 4, while the roller button leaves 0 (see `EachToolButtonPicksItsTool`); the two
    // ways into rolling do not share a tool number.
    EXPECT_EQ(game::click_asphalt::tttt, 4);
    EXPECT_FALSE(g.shown("shovel_panel"));
    EXPECT_TRUE(g.shown("roller_panel"));
    EXPECT_FALSE(g.shown("done"));
    g.release_mouse();
    EXPECT_FALSE(g.shown("done")) << "a release ends nothing while rolling";
    // Sets the pass count directly instead of rolling. 4 and 5 are the two sides of the threshold,
    // and each needs a frame for the controls to read it.
    game::roller_detect::aaaa = 4;
    g.step(1);
    EXPECT_FALSE(g.shown("done"));
    game::roller_detect::aaaa = 5;
    g.step(1);
    EXPECT_TRUE(g.shown("done")) << "dry after the fifth pass";

    g.press(Key::r);
    EXPECT_TRUE(game::cam_repair::c) << "the paint view";
    EXPECT_TRUE(game::roller_detect::q);
    EXPECT_FALSE(g.shown("roller_panel"));
    EXPECT_TRUE(g.shown("paint_panel"));
    EXPECT_FALSE(g.shown("done"));

    // R has just hidden the done panel although the count is still 5, so it is S that brings it
    // back.
    g.press(Key::s);
    EXPECT_TRUE(g.shown("done"));
}

// Once the final view clears the paint view's flag, the dry patch would bring the done panel
// back: painting entered by R keeps it away, painting entered by the PAINT button does not.
TEST(RepairShortcuts, TheDonePanelAfterTheFinalViewDependsOnHowPaintingBegan) {
    // Each way into painting gets a fresh scene, and both start from a dry patch with the done
    // panel already up.
    for (bool by_key : {true, false}) {
        Controls g;
        game::roller_detect::aaaa = 5;
        g.step(1);
        ASSERT_TRUE(g.shown("done"));
        if (by_key) {
            g.press(Key::r);
        } else {
            g.button<game::paint_repair>().clicked_paint_button();
            // Hidden by hand, so that the two frames after it show the panel staying away while
            // the paint view's flag is set.
            g.obj("done").set_active(false);
            g.step(2);
        }
        EXPECT_FALSE(g.shown("done")) << "in the paint view, by key " << by_key;
        // Stands in for the end of painting. The camera component has to clear `c` before the
        // controls can react to it, and two frames leave room for that in either update order.
        game::cam_repair::d = true;
        g.step(2);
        EXPECT_FALSE(game::cam_repair::c);
        // By key the panel stays hidden; by button it returns, since the count is still 5.
        EXPECT_EQ(g.shown("done"), !by_key) << "in the final view, by key " << by_key;
    }
}

TEST(RepairButtons, EachToolButtonPicksItsTool) {
    Controls g;
    // Fetched from its own object, because the click hides the object that carries the button.
    g.obj("repair").get_component<game::repair_button>()->clicked_repair_button();
    EXPECT_TRUE(game::cam_repair::b) << "the asphalt view";
    EXPECT_FALSE(g.shown("options"));
    EXPECT_FALSE(g.shown("repair")) << "the button hides itself";
    EXPECT_TRUE(g.shown("fill_panel"));

    g.button<game::fill_button>().clicked_fill_button();
    EXPECT_TRUE(g.shown("gen"));
    EXPECT_EQ(game::click_asphalt::tttt, 1);
    g.button<game::shovel_button>().clicked_shovel_button();
    EXPECT_EQ(game::click_asphalt::tttt, 2);
    g.button<game::press_button>().clicked_press_button();
    EXPECT_EQ(game::click_asphalt::tttt, 3);
    // The tool is 3 at this point, so the 0 expected below is a change made by this click.
    g.button<game::roller_button>().click_roller_button();
    EXPECT_TRUE(g.shown("roller"));
    EXPECT_EQ(game::click_asphalt::tttt, 0);
    // Checked before the paint click so that the flag seen afterwards can only come from that
    // click.
    EXPECT_FALSE(game::cam_repair::c);
    g.button<game::paint_repair>().clicked_paint_button();
    EXPECT_TRUE(game::cam_repair::c);
    EXPECT_TRUE(game::roller_detect::q);
}

namespace {

// The camera at the origin; each view has its own place and look-at point.
const char* k_camera = R"({"objects": [
  {"name": "asphalt", "position": [10, 0, 0]}, {"name": "asphalt_look", "position": [10, 0, 10]},
  {"name": "paint", "position": [0, 10, 0]}, {"name": "paint_look", "position": [0, 0, 50]},
  {"name": "final", "position": [0, 0, -10]}, {"name": "final_look", "position": [-50, 0, -10]},
  {"name": "cam", "components": [{"class": "cam_repair",
    "cam_point_asphalt": {"object": "asphalt"}, "cam_point_asphalt2": {"object": "asphalt_look"},
    "cam_point": {"object": "paint"}, "cam_point2": {"object": "paint_look"},
    "cam_point_final": {"object": "final"}, "cam_point_final2": {"object": "final_look"},
    "move": 3, "move2": 6, "RotationSpeed": 2}]}]})";

// Cosine of the angle between the camera's forward axis (+z turned by its rotation) and the
// direction to the target: 1 is dead on, 0 is side on, -1 is facing away. The 0.999 asked for
// below allows about 2.5 degrees.
float facing(SceneObject& cam, SceneObject& target) {
    return dot(cam.rotation() * Vec3{0, 0, 1}, (target.position() - cam.position()).normalized());
}

} // namespace

TEST(RepairCamera, EachViewTakesOverFromTheLastAtItsOwnSpeed) {
    // Raised before loading, so that finding them false afterwards proves the camera's creation
    // cleared them.
    game::cam_repair::b = game::cam_repair::c = game::cam_repair::d = true;
    Game g;
    g.load(k_camera);
    EXPECT_FALSE(game::cam_repair::b || game::cam_repair::c || game::cam_repair::d)
        << "cleared when the camera is created";
    SceneObject& cam = g.obj("cam");
    g.step(10);
    EXPECT_EQ(cam.position(), (Vec3{0, 0, 0})) << "no view yet";

    // The rows must stay in this order: each starts where the previous view left the camera and
    // expects that view's flag to be cleared. The speeds mirror the scene, with `move` 3 for the
    // asphalt and final views and `move2` 6 for paint.
    struct View {
        bool* flag;
        const char *at, *look;
        float speed;
        bool* cleared; ///< the earlier view's flag, cleared by this one
    } views[] = {{&game::cam_repair::b, "asphalt", "asphalt_look", 3, nullptr},
                 {&game::cam_repair::c, "paint", "paint_look", 6, &game::cam_repair::b},
                 {&game::cam_repair::d, "final", "final_look", 3, &game::cam_repair::c}};
    for (const View& v : views) {
        *v.flag = true;
        Vec3 from = cam.position();
        g.step(1);
        if (v.cleared) {
            EXPECT_FALSE(*v.cleared) << v.at;
        }
        // One frame is a sixtieth of a second, so the camera moves 3 / 60 = 0.05 or 6 / 60 = 0.1
        // units.
        EXPECT_NEAR(distance(cam.position(), from), v.speed / 60, 1e-4f) << v.at;
        // The step length alone would also pass for a move the wrong way, so the distance left
        // must shrink too.
        EXPECT_LT(distance(cam.position(), g.obj(v.at).position()),
                  distance(from, g.obj(v.at).position()))
            << v.at;
        // Long enough for the slowest leg: paint to final is about 14.1 units, or 4.7 seconds at
        // speed 3. The rest leaves time for the turn to settle.
        g.run_for(8);
        EXPECT_NEAR(distance(cam.position(), g.obj(v.at).position()), 0, 1e-4f) << v.at;
        EXPECT_GT(facing(cam, g.obj(v.look)), 0.999f) << v.at;
    }
}
