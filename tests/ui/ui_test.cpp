// SPDX-License-Identifier: MIT
// The interface: layout of canvases and rectangles, buttons, group opacity, pointer events
// and drag and drop, and how it draws.
#include "engine/core/platform.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_module.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Game;

// Records what the pointer layer sends it.
class ui_probe : public Component, public DragHandler {
public:
    // These are static, so one tally and one log serve all the probes in a scene: a binding may
    // call the probe on "logic" while the test reads the result without looking the object up.
    // They also outlive a scene, which is why SetUp clears them.
    static inline int hits = 0, others = 0;
    static inline std::vector<std::string> log;
    static inline std::vector<int> pointers; // whose moment each of the three was
    void hit() { ++hits; }
    void other() { ++others; }
    void on_pointer_down() override { note("down "); }
    void on_pointer_drag() override { note("drag "); }
    void on_pointer_up() override { note("up "); }
    // Shared by the three plain pointer moments. It adds one entry to log and one to pointers,
    // while the drag and drop handlers add to log alone, so the two lists differ in length once a
    // drag happens and cannot be matched by index.
    void note(const char* what) {
        log.push_back(what + object().name());
        const PointerEvent* e = runtime().module<UiModule>()->pointer_event();
        // The current event exists just while a moment is being delivered. -100 marks a call made
        // without one, and it differs from the touch numbers used below, so a missing event shows
        // up as a failed comparison.
        pointers.push_back(e ? e->pointer : -100);
    }
    void on_begin_drag(const PointerEvent& e) override {
        log.push_back("begin_drag " + to_string(Vec3{e.position.x, e.position.y, 0}));
    }
    void on_drag(const PointerEvent& e) override {
        // The probe moves its own object to the pointer. At release the dragged object therefore
        // lies right under the pointer, and a drop has to find its target behind it.
        object().set_position({e.position.x, e.position.y, 0});
        log.push_back("drag_to " + to_string(Vec3{e.position.x, e.position.y, 0}));
    }
    void on_end_drag(const PointerEvent&) override { log.push_back("end_drag"); }
    static void describe(ClassInfo& c) {
        // Scene text names these strings in "operation", and a binding is checked against them at
        // load. Renaming one here breaks the scenes below that use it.
        c.operation("hit", &ui_probe::hit).operation("other", &ui_probe::other);
    }
};
ONESCREEN_COMPONENT(ui_probe);

// Takes drops and writes them into ui_probe's log, so that a test can check where the drop falls
// among the drag and release moments of the dragged object.
class ui_drop_probe : public Component, public DropHandler {
public:
    static inline bool hides = false; // the drop switches the dragged object off
    void on_drop(const PointerEvent& e) override {
        ui_probe::log.push_back("drop on " + object().name() + " of " +
                                (e.dragged ? e.dragged->name() : std::string("nothing")));
        // Switches the dragged object off in the middle of the release, before the end of the drag
        // has been delivered. The flag is static, so SetUp turns it off again for the next test.
        if (hides && e.dragged) e.dragged->set_active(false);
    }
};
ONESCREEN_COMPONENT(ui_drop_probe);

namespace {

// Each test gets a new fixture and so a new Game, but the probes' static counters live as long as
// the process. SetUp resets them, or the results would depend on which tests ran before.
class Interface : public ::testing::Test {
protected:
    void SetUp() override {
        ui_probe::hits = ui_probe::others = 0;
        ui_drop_probe::hides = false;
        ui_probe::log.clear();
        ui_probe::pointers.clear();
    }
    // Moves the pointer first and then lowers the button, so the press lands at p, and runs one
    // step so that the interface handles it. Calls to press, move and release thus each take a
    // frame of their own.
    void press(Vec2 p) {
        game.rt.input().pointer_move(p);
        game.rt.input().pointer_button(0, true);
        game.step();
    }
    void move(Vec2 p) {
        game.rt.input().pointer_move(p);
        game.step();
    }
    // The move and the button going up fall in the same step. Releasing at a new point therefore
    // also counts as movement in that frame, which a drag in progress reports before it ends.
    void release(Vec2 p) {
        game.rt.input().pointer_move(p);
        game.rt.input().pointer_button(0, false);
        game.step();
    }
    // Dereferences the component without a check, so the path must lead to an object that has a
    // LayoutRect.
    LayoutRect& rect(const std::string& path) {
        return *game.obj(path).get_component<LayoutRect>();
    }
    Game game;
};

// A canvas with a button in the middle bound to ui_probe.hit, a panel pinned to the top-right
// corner, and a full-width bar along the bottom.
const char* k_panel = R"({ "objects": [
  { "name": "logic", "components": [ { "class": "ui_probe" } ] },
  { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
    { "name": "corner", "components": [
      { "class": "LayoutRect", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
        "anchored_position": [-10, -20], "size": [200, 100] },
      { "class": "Image" } ] },
    { "name": "bar", "components": [
      { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0],
        "size": [-40, 80] } ] },
    { "name": "group", "components": [ { "class": "GroupOpacity" },
        { "class": "LayoutRect", "size": [0, 0] } ], "children": [
      { "name": "button", "components": [
        { "class": "LayoutRect", "size": [300, 120] }, { "class": "Image" },
        { "class": "Button", "on_click": [
          { "target": { "component": "ui_probe", "object": "logic" }, "operation": "hit" } ] } ],
        "children": [ { "name": "caption", "components": [
          { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0] },
          { "class": "TextLabel", "text": "GO", "raycast_target": true } ] } ] } ] } ] } ] })";

// Compares two opposite corners, c[0] as the bottom left and c[2] as the top right. That settles a
// rectangle whose sides run along the screen axes; a rotated one would need the other two as well.
void expect_corners(const std::array<Vec2, 4>& c, Vec2 lo, Vec2 hi) {
    EXPECT_NEAR(c[0].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lo.y, 1e-3f);
    EXPECT_NEAR(c[2].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[2].y, hi.y, 1e-3f);
}

} // namespace

TEST_F(Interface, HelloLayoutOnTheReferenceScreen) {
    game.load(k_panel);
    game.step();
    // The anchor is the screen's top-right corner (720, 1280). The offset (-10, -20) puts the
    // pivot, which is the panel's own top-right corner, at (710, 1260), and the size 200x100
    // reaches back to (510, 1160).
    expect_corners(rect("ui/corner").screen_corners(), {510, 1160}, {710, 1260});
    // Anchored to both sides, the bar takes its width from the parent plus its size: 720 - 40 =
    // 680. Centred on x = 360, it runs from 20 to 700.
    expect_corners(rect("ui/bar").screen_corners(), {20, 0}, {700, 80});
    // With no anchors given the button sits at the centre (360, 640), and half of 300x120 on
    // either side gives 210 to 510 and 580 to 700.
    expect_corners(rect("ui/group/button").screen_corners(), {210, 580}, {510, 700});
    EXPECT_NEAR(rect("ui/bar").width(), 680, 1e-4f);
    // World positions are screen pixels of the pivot.
    Vec3 p = game.obj("ui/corner").position();
    EXPECT_NEAR(p.x, 710, 1e-3f);
    EXPECT_NEAR(p.y, 1260, 1e-3f);
}

// Records where its object stands when it is created.
class ui_birth_probe : public Component {
public:
    static inline Vec3 seen{};
    // Runs while the scene is being created, so it catches a position that a later layout would
    // otherwise have put right unseen.
    void on_create() override { seen = object().position(); }
};
ONESCREEN_COMPONENT(ui_birth_probe);

TEST_F(Interface, ElementsStandInTheirScreenPlacesFromTheirCreation) {
    game.load(R"({"objects": [{"name": "ui", "components": [{"class": "Canvas"}], "children": [
        {"name": "panel", "components": [{"class": "LayoutRect", "anchored_position": [0, 300]}],
         "children": [{"name": "dot", "components": [
           {"class": "LayoutRect", "anchored_position": [-100, 20]},
           {"class": "ui_birth_probe"}]}]}]}]})");
    // There is deliberately no step before this check. The panel stands at (360, 640 + 300) =
    // (360, 940), and the dot's offset (-100, 20) from there gives (260, 960).
    EXPECT_NEAR(ui_birth_probe::seen.x, 260, 1e-3f) << "before the first frame's layout";
    EXPECT_NEAR(ui_birth_probe::seen.y, 960, 1e-3f);
}

TEST_F(Interface, AnchorsKeepPanelsInPlaceOnOtherScreens) {
    // The expected points are the reference offsets times the scale. In landscape 720 / 1280 =
    // 0.5625, so the bar's 80 units become 45 pixels and its right margin of 20 becomes 11.25. At
    // scale 2 the same bar ends at 1440 - 40 = 1400 and is 160 high.
    struct Case {
        const char* name;
        Vec2 screen;
        Vec2 corner_hi, bar_hi, button_centre;
    };
    // Landscape: the reference fits the height (scale 0.5625); portrait x2: scale 2.
    const Case cases[] = {
        {"landscape",
         {1280, 720},
         {1280 - 10 * 0.5625f, 720 - 20 * 0.5625f},
         {1280 - 20 * 0.5625f, 45},
         {640, 360}},
        {"double", {1440, 2560}, {1420, 2520}, {1400, 160}, {720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Game for each case rather than the fixture's, so that the screen size is set
        // before the scene loads and nothing laid out for the previous screen remains.
        Game g;
        g.rt.set_screen_size(c.screen);
        g.load(k_panel);
        g.step();
        auto corner = g.obj("ui/corner").get_component<LayoutRect>()->screen_corners();
        EXPECT_NEAR(corner[2].x, c.corner_hi.x, 1e-2f);
        EXPECT_NEAR(corner[2].y, c.corner_hi.y, 1e-2f);
        auto bar = g.obj("ui/bar").get_component<LayoutRect>()->screen_corners();
        EXPECT_NEAR(bar[2].x, c.bar_hi.x, 1e-2f);
        EXPECT_NEAR(bar[2].y, c.bar_hi.y, 1e-2f);
        Vec2 mid = g.obj("ui/group/button").get_component<LayoutRect>()->screen_center();
        EXPECT_NEAR(mid.x, c.button_centre.x, 1e-2f);
        EXPECT_NEAR(mid.y, c.button_centre.y, 1e-2f);
        // The screen changing while running moves the anchored panel with it.
        g.rt.set_screen_size({720, 1280});
        // The new size reaches the rectangles through the layout of this step. Back at 720x1280
        // the scale is 1, so both cases must end with the corner at (710, 1260).
        g.step();
        corner = g.obj("ui/corner").get_component<LayoutRect>()->screen_corners();
        EXPECT_NEAR(corner[2].x, 710, 1e-2f);
        EXPECT_NEAR(corner[2].y, 1260, 1e-2f);
    }
}

// Each frame's layout measures a rectangle against its parent's rectangle as it is then: a
// panel resized in play carries its stretched child and the corner pinned to that child along
// in the same frame. An object without a rectangle in between gives its children none.
TEST_F(Interface, NestedRectanglesFollowAParentResizedInPlay) {
    game.load(R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ],
      "children": [ { "name": "panel", "components": [
        { "class": "LayoutRect", "size": [400, 200] } ], "children": [
        { "name": "inner", "components": [
          { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1],
            "size": [-40, -40] } ], "children": [
          { "name": "pin", "components": [
            { "class": "LayoutRect", "anchor_min": [1, 1], "anchor_max": [1, 1],
              "pivot": [1, 1], "size": [50, 50] } ] },
          { "name": "holder", "children": [ { "name": "loose", "components": [
            { "class": "LayoutRect", "anchor_min": [1, 1], "anchor_max": [1, 1] } ] } ] }
        ] } ] } ] } ] })");
    struct Frame {
        Vec2 panel_size, inner_size, pin;
    };
    // The inner rectangle is the panel's size less 40 each way: 400x200 gives 360x160. Its
    // top-right corner, where the pin is held, is then (360 + 180, 640 + 80) = (540, 720). With
    // 600x400 the inner size is 560x360 and the pin moves to (640, 820).
    const Frame frames[] = {{{400, 200}, {360, 160}, {540, 720}},
                            {{600, 400}, {560, 360}, {640, 820}}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.panel_size.x);
        // A plain field write, with one step after it. The step must lay out parents before
        // children, or the pin would still follow the old inner rectangle in this frame.
        rect("ui/panel").size = f.panel_size;
        game.step();
        EXPECT_EQ(rect("ui/panel/inner").rect_size(), f.inner_size);
        Vec3 pin = game.obj("ui/panel/inner/pin").position();
        EXPECT_NEAR(pin.x, f.pin.x, 1e-3f);
        EXPECT_NEAR(pin.y, f.pin.y, 1e-3f);
        Vec3 loose = game.obj("ui/panel/inner/holder/loose").position();
        // The holder has no rectangle, so the top-right anchors of its child have no area to refer
        // to. The child stays on the holder, at the screen's centre, for both panel sizes.
        EXPECT_NEAR(loose.x, 360, 1e-3f);
        EXPECT_NEAR(loose.y, 640, 1e-3f);
    }
}

TEST_F(Interface, AnchoredPositionAndTransformStayInStep) {
    game.load(k_panel);
    game.step();
    LayoutRect& r = rect("ui/group/button");
    // Moving the object through its transform moves its anchored position...
    game.obj("ui/group/button").translate({25, 0, 0});
    // Read with no step in between: the anchored position must already reflect the transform when
    // it is asked for, not after the next layout.
    EXPECT_EQ(r.get_anchored_position(), (Vec2{25, 0}));
    // ...and setting the anchored position moves the object at once.
    r.set_anchored_position({0, -300});
    // The button's anchor is at the centre, so the offset of -300 gives 640 - 300 = 340, again
    // without a step.
    EXPECT_NEAR(game.obj("ui/group/button").position().y, 340, 1e-3f);
    // A raw field write is picked up by the next layout.
    r.anchored_position = {100, 0};
    // Writing the field directly skips the setter, so the object moves when this step runs the
    // layout: 360 + 100 = 460.
    game.step();
    EXPECT_NEAR(game.obj("ui/group/button").position().x, 460, 1e-3f);
    // Containment follows rotation and scale.
    EXPECT_TRUE(r.contains_screen_point({460 + 149, 640}));
    // The button is 300x120, so a point 149 to the side lies just inside its half width of 150.
    // Turned by 90 degrees it reaches 60 to the side and 150 up, and the same distance is inside
    // along the vertical instead.
    game.obj("ui/group/button").set_local_euler_angles({0, 0, 90});
    EXPECT_FALSE(r.contains_screen_point({460 + 149, 640}));
    EXPECT_TRUE(r.contains_screen_point({460, 640 + 149}));
    // At half scale the reach along the vertical drops from 150 to 75, so 149 is now outside and
    // 74 is just inside.
    game.obj("ui/group/button").set_local_scale({0.5f, 0.5f, 1});
    EXPECT_FALSE(r.contains_screen_point({460, 640 + 149}));
    EXPECT_TRUE(r.contains_screen_point({460, 640 + 74}));
}

TEST_F(Interface, ButtonFiresOnPressAndReleaseInside) {
    game.load(k_panel);
    game.step();
    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"inside", {360, 640}, {365, 645}, 1},
        {"on its caption", {360, 645}, {360, 645}, 1}, // the caption is a child of the button
        {"released outside", {360, 640}, {360, 900}, 0},
        {"pressed outside, released inside", {360, 900}, {360, 640}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the expected number is that case's own clicks and not a
        // running total.
        ui_probe::hits = 0;
        press(c.down);
        EXPECT_EQ(ui_probe::hits, 0); // not on the press
        release(c.up);
        EXPECT_EQ(ui_probe::hits, c.clicks);
    }
    // A group that is not interactable, or a button that is not, takes presses but no clicks.
    game.obj("ui/group").get_component<GroupOpacity>()->interactable = false;
    press({360, 640});
    release({360, 640});
    // Restored before the button's own flag is cleared, so that the second press is stopped by the
    // button alone and not still by the group.
    game.obj("ui/group").get_component<GroupOpacity>()->interactable = true;
    game.obj("ui/group/button").get_component<Button>()->interactable = false;
    press({360, 640});
    release({360, 640});
    // One check covers both blocked presses: the last case of the table expects no click, so the
    // counter was at zero before them.
    EXPECT_EQ(ui_probe::hits, 0);
}

TEST_F(Interface, ScriptedClickUsesTheSamePath) {
    game.load(k_panel);
    game.step();
    // The same hook that finds a place on screen for a click by name. It returns an optional
    // value, and the test must stop if it is empty because the point is used right after.
    auto p = platform_hooks().screen_point_of(game.rt, game.obj("ui/group/button"));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 360, 1e-3f);
    EXPECT_NEAR(p->y, 640, 1e-3f);
    press(*p);
    release(*p);
    EXPECT_EQ(ui_probe::hits, 1);

    // The runner's `click NAME`: a rectangle has a place on screen, an object with neither a
    // rectangle nor a camera to project it through does not.
    std::string dir = testing_support::temp_dir("click");
    testing_support::write_file(dir + "/s.json", R"({ "objects": [ { "name": "loose" },
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
        { "name": "b", "components": [ { "class": "LayoutRect" }, { "class": "Image" },
                                       { "class": "Button" } ] } ] } ] })");
    // Each line holds a time, the command and an object. The first click uses the path and the
    // second the bare name, so both ways of naming the button must work.
    testing_support::write_file(dir + "/ok.txt", "0.1 click ui/b\n0.2 click b\n");
    testing_support::write_file(dir + "/bad.txt", "0.1 click loose\n");
    std::string args = "--headless --scenes " + dir + " --scene s --frames 30 --input " + dir;
    auto r = testing_support::run_onescreen(args + "/ok.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    r = testing_support::run_onescreen(args + "/bad.txt");
    // An object without a place on screen must end the run with a failing status and a message
    // naming it, rather than the click being skipped quietly.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'loose' has no place on screen"), std::string::npos) << r.err;
}

TEST_F(Interface, BindingsAreCheckedWhenTheSceneLoads) {
    struct Case {
        const char* name;
        const char* binding;
        const char* error;
    };
    // The three cases fail at different points: the target exists but lacks the operation, the
    // target object is not in the scene, and the binding itself is incomplete. Each one must make
    // the load return false with its own message.
    const Case cases[] = {
        {"unknown operation",
         R"({ "target": { "component": "ui_probe", "object": "logic" }, "operation": "nope" })",
         "ui_probe has no operation 'nope'"},
        {"no such object",
         R"({ "target": { "component": "ui_probe", "object": "gone" }, "operation": "hit" })",
         "no object 'gone'"},
        {"missing operation", R"({ "target": { "component": "ui_probe", "object": "logic" } })",
         "expected {\"target\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string scene = std::string(R"({ "objects": [
          { "name": "logic", "components": [ { "class": "ui_probe" } ] },
          { "name": "b", "components": [ { "class": "Button", "on_click": [ )") +
                            c.binding + "] } ] } ] }";
        std::string err;
        EXPECT_FALSE(game.rt.load_scene_text("bad", scene, &err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

TEST_F(Interface, ClickRunsBindingsInOrderThenListenersAndSurvivesAMissingTarget) {
    game.load(R"({ "objects": [
      { "name": "logic", "components": [ { "class": "ui_probe" } ] },
      { "name": "spare", "components": [ { "class": "ui_probe" } ] },
      { "name": "b", "components": [ { "class": "Button", "on_click": [
        { "target": { "component": "ui_probe", "object": "spare" }, "operation": "other" },
        { "target": { "component": "ui_probe", "object": "logic" }, "operation": "hit" } ] } ] } ] })");
    auto* b = game.obj("b").get_component<Button>();
    int seen_hits = -1;
    // The listener copies the hit count at the moment it runs. Seeing 1 there, and not 0, proves
    // that the scene's bindings ran before it.
    b->add_listener([&] { seen_hits = ui_probe::hits; });
    b->click();
    EXPECT_EQ(ui_probe::others, 1);
    EXPECT_EQ(seen_hits, 1);
    game.rt.destroy(game.obj("spare"));
    // Destruction takes effect at the end of a frame, so without this step the first binding would
    // still find its target on the second click.
    game.step();
    b->click();
    // The first binding now has no target and logs an error, yet the second one still runs: hits
    // goes from 1 to 2.
    EXPECT_EQ(ui_probe::hits, 2);
    EXPECT_TRUE(game.log.contains("field 'on_click': the target was destroyed"));
    // The dump names the binding's target by path.
    Json dump = FieldCodec<ButtonBinding>::dump(b->on_click[1]);
    EXPECT_EQ(dump["operation"], "hit");
    EXPECT_NE(dump["target"].dump().find("logic"), std::string::npos);
}

TEST_F(Interface, PointerOverTheInterface) {
    game.load(k_panel);
    game.step();
    const Input& in = game.rt.input();
    struct Case {
        const char* name;
        Vec2 p;
        bool over;
    };
    const Case cases[] = {
        {"corner image", {600, 1200}, true},
        {"button", {360, 640}, true},
        {"bar without image", {360, 40}, false}, // a rectangle alone takes no hits
        {"empty screen", {100, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.rt.input().pointer_move(c.p);
        game.step();
        EXPECT_EQ(in.pointer_over_interface(), c.over);
    }
    // Groups that let presses through, and inactive objects, are not "over".
    game.obj("ui/group").get_component<GroupOpacity>()->blocks_pointer = false;
    // Asks about a given point directly after the field changed, with no step, so the answer has
    // to come from the groups as they are now. The caption is a raycast target too, and the group
    // must let the pointer through it as well as through the button.
    EXPECT_FALSE(in.pointer_over_interface({360, 640}));
    game.obj("ui/corner").set_active(false);
    EXPECT_FALSE(in.pointer_over_interface({600, 1200}));
}

TEST_F(Interface, GroupOpacityClampsAndMultiplies) {
    game.load(
        R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
      { "name": "outer", "components": [ { "class": "GroupOpacity", "alpha": 6 } ], "children": [
        { "name": "inner", "components": [ { "class": "GroupOpacity", "alpha": 0.5 } ] } ] } ] } ] })");
    auto* outer = game.obj("ui/outer").get_component<GroupOpacity>();
    // The scene's 6 is clamped to 1 on loading, so the inner group's 0.5 is what remains of the
    // product. With the outer group at 0.5 the product becomes 0.5 * 0.5 = 0.25.
    EXPECT_EQ(outer->alpha(), 1);
    EXPECT_EQ(GroupOpacity::effective_alpha(game.obj("ui/outer/inner")), 0.5f);
    outer->set_alpha(0.5f);
    EXPECT_EQ(GroupOpacity::effective_alpha(game.obj("ui/outer/inner")), 0.25f);
    outer->set_alpha(-3);
    EXPECT_EQ(outer->alpha(), 0);
    // The outer alpha is 0 at this point. Were the disabled group still counted, the result would
    // be 0 and not the inner group's 0.5.
    outer->set_enabled(false); // a disabled group has no effect
    EXPECT_EQ(GroupOpacity::effective_alpha(game.obj("ui/outer/inner")), 0.5f);
}

// A drop panel above the middle of the screen and a draggable icon at the middle.
const char* k_icon_over_panel =
    R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
      { "name": "panel", "components": [ { "class": "LayoutRect", "anchored_position": [0, 300],
          "size": [400, 200] }, { "class": "Image" }, { "class": "ui_drop_probe" } ] },
      { "name": "icon", "components": [ { "class": "LayoutRect", "size": [80, 80] },
          { "class": "Image" }, { "class": "ui_probe" } ] } ] } ] })";

TEST_F(Interface, DragAndDropOfAnIcon) {
    game.load(k_icon_over_panel);
    game.step();
    press({360, 640});
    // 4 across and 2 up is about 4.5 pixels from the press. The next move, 60 pixels away, starts
    // the drag, and its frame delivers both on_begin_drag and the first on_drag at the new point,
    // not at the point of the press.
    move({364, 642}); // under the threshold: no drag yet
    move({360, 700});
    move({360, 700}); // no movement, no drag event
    move({360, 940});
    release({360, 940}); // over the panel, looking through the dragged icon itself
    std::vector<std::string> want = {"down icon",
                                     "begin_drag (360.00, 700.00, 0.00)",
                                     "drag_to (360.00, 700.00, 0.00)",
                                     "drag_to (360.00, 940.00, 0.00)",
                                     "drop on panel of icon",
                                     "end_drag",
                                     "up icon"};
    // The whole sequence is compared, so the order is part of the test: the drop comes before
    // end_drag, and the release last. No "drag icon" entry appears, since an interface object with
    // a drag handler gets on_drag instead of on_pointer_drag.
    EXPECT_EQ(ui_probe::log, want);
    // The icon followed the pointer.
    EXPECT_NEAR(game.obj("ui/icon").position().y, 940, 1e-3f);

    // A drag released outside every drop handler gets no drop.
    ui_probe::log.clear();
    // The icon stayed where it was dropped, so the second drag has to start at (360, 940) to catch
    // it.
    press({360, 940});
    move({100, 100});
    release({100, 100});
    EXPECT_EQ(std::count(ui_probe::log.begin(), ui_probe::log.end(), "end_drag"), 1);
    for (auto& l : ui_probe::log) EXPECT_EQ(l.find("drop"), std::string::npos) << l;
}

TEST_F(Interface, ADragEndsOnAnObjectTheDropSwitchedOff) {
    game.load(k_icon_over_panel);
    ui_drop_probe::hides = true;
    game.step();
    press({360, 640});
    move({360, 800});
    release({360, 940});
    EXPECT_FALSE(game.obj("ui/icon").active_self());
    std::vector<std::string> tail(ui_probe::log.end() - 2, ui_probe::log.end());
    // The drop hides the icon, but its drag must still be closed, so that a handler can undo what
    // it did in on_begin_drag. The log stops there: an object that is switched off no longer gets
    // the "up" that ends an ordinary drag.
    EXPECT_EQ(tail, (std::vector<std::string>{"drop on panel of icon", "end_drag"}));
}

TEST_F(Interface, ADropTargetCatchesDropsButNotPresses) {
    game.load(R"({ "objects": [
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
        { "name": "panel", "components": [ { "class": "LayoutRect", "anchored_position": [0, 300],
            "size": [400, 200] }, { "class": "ui_drop_probe" } ], "children": [
          { "name": "catcher", "components": [ { "class": "LayoutRect", "size": [3000, 3000] },
              { "class": "Image", "raycast_target": false, "drop_target": true } ] } ] },
        { "name": "icon", "components": [ { "class": "LayoutRect", "size": [80, 80] },
            { "class": "Image" }, { "class": "ui_probe" } ] } ] } ] })");
    game.step();
    // The catcher is 3000x3000 around (360, 940) and so covers the whole screen. With
    // "raycast_target" off it must not make the pointer count as over the interface, or it would
    // block presses everywhere.
    EXPECT_FALSE(game.rt.input().pointer_over_interface({100, 100})) << "presses pass through";
    press({360, 640});
    move({100, 200});
    release({100, 200}); // far outside the panel, over its catcher only
    // The catcher has no drop handler of its own. The drop found through it goes up to the handler
    // on its parent, which is why the log names the panel.
    EXPECT_EQ(std::count(ui_probe::log.begin(), ui_probe::log.end(), "drop on panel of icon"), 1);
}

TEST_F(Interface, DraggingAButtonIsNotAClick) {
    game.load(R"({ "objects": [
      { "name": "logic", "components": [ { "class": "ui_probe" } ] },
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
      { "name": "b", "components": [ { "class": "LayoutRect", "size": [400, 400] }, { "class": "Image" },
        { "class": "ui_probe" },
        { "class": "Button", "on_click": [
          { "target": { "component": "ui_probe", "object": "logic" }, "operation": "hit" } ] } ] } ] } ] })");
    game.step();
    press({360, 640});
    move({360, 700});
    release({360, 700});
    // The release at (360, 700) is still inside the 400x400 button, so a click is ruled out by the
    // 60 pixels of dragging and not by the place of the release.
    EXPECT_EQ(ui_probe::hits, 0);
}

TEST_F(Interface, PressesOnSceneObjectsThroughAPicker) {
    // A picker that finds "target" left of x = 100: stands in for a collider under the pointer.
    static const bool added = add_scene_picker([](Runtime& rt, Vec2 p) -> SceneObject* {
        return p.x < 100 ? rt.find("target") : nullptr;
    });
    ASSERT_TRUE(added);
    game.load(R"({ "objects": [
      { "name": "target", "components": [ { "class": "ui_probe" } ] },
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
        { "name": "cover", "components": [ { "class": "LayoutRect", "anchor_min": [0, 0],
            "anchor_max": [0, 1], "pivot": [0, 0.5], "size": [50, 0] }, { "class": "Image" } ] } ] } ] })");
    game.step();
    // x = 80 is right of the cover, which spans 0 to 50, and left of the picker's limit of 100.
    // After the move to 200 the picker finds nothing, yet the drag and release still go to the
    // object that took the press.
    press({80, 500});
    move({200, 500});
    release({200, 500});
    std::vector<std::string> want = {"down target", "drag target", "up target"};
    EXPECT_EQ(ui_probe::log, want);
    // The interface in front takes the press instead.
    ui_probe::log.clear();
    // Here the picker would find the target too, since 20 is below 100, but the cover lies over
    // the point and is asked first. It has no probe, so the log stays empty.
    press({20, 500});
    release({20, 500});
    EXPECT_TRUE(ui_probe::log.empty());
}

TEST_F(Interface, PressOnAColliderSeenByTheMainCamera) {
    game.load(R"({ "objects": [
      { "name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "class": "Camera" } ] },
      { "name": "cube", "position": [0, 0, 0],
        "components": [ { "class": "BoxCollider", "size": [2, 2, 2] }, { "class": "ui_probe" } ] } ] })");
    game.step();
    // The hook projects the cube's position through the main camera. The cube lies straight ahead
    // of it, so the point is the middle of the screen, and the press there must find the collider.
    auto centre = platform_hooks().screen_point_of(game.rt, game.obj("cube"));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 360, 1e-2f);
    press(*centre);
    release(*centre);
    press({20, 20}); // beside the cube
    release({20, 20});
    std::vector<std::string> want = {"down cube", "up cube"};
    // An exact comparison: it also shows that the press at (20, 20) reached nothing.
    EXPECT_EQ(ui_probe::log, want);
}

TEST_F(Interface, EachTouchPressesDragsAndReleasesOnItsOwn) {
    // A second finger clicks a button and presses a scene object while the first drags an
    // icon; the first finger's drop still lands, and the mouse plays no part.
    static const bool added = add_scene_picker([](Runtime& rt, Vec2 p) -> SceneObject* {
        return p.x > 650 ? rt.find("target") : nullptr;
    });
    ASSERT_TRUE(added);
    game.load(R"({ "objects": [
      { "name": "logic", "components": [ { "class": "ui_probe" } ] },
      { "name": "target", "components": [ { "class": "ui_probe" } ] },
      { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
        { "name": "panel", "components": [ { "class": "LayoutRect", "anchored_position": [0, 300],
            "size": [400, 200] }, { "class": "Image" }, { "class": "ui_drop_probe" } ] },
        { "name": "icon", "components": [ { "class": "LayoutRect", "size": [80, 80] },
            { "class": "Image" }, { "class": "ui_probe" } ] },
        { "name": "b", "components": [ { "class": "LayoutRect", "anchored_position": [0, -400],
            "size": [200, 100] }, { "class": "Image" },
          { "class": "Button", "on_click": [
            { "target": { "component": "ui_probe", "object": "logic" }, "operation": "hit" } ] } ] } ] } ] })");
    game.step();
    Input& in = game.rt.input();
    in.touch_event(4, TouchPhase::began, {360, 640}); // on the icon
    game.step();
    in.touch_event(4, TouchPhase::moved, {360, 700});
    // From here two touches are down in the same frame. The button carries no probe, so the second
    // finger is seen through the hit count and leaves no entry in the log.
    in.touch_event(9, TouchPhase::began, {360, 240}); // on the button
    game.step();
    in.touch_event(9, TouchPhase::ended, {360, 240});
    in.touch_event(4, TouchPhase::moved, {360, 800});
    game.step();
    EXPECT_EQ(ui_probe::hits, 1) << "the second finger's tap clicked";
    in.touch_event(2, TouchPhase::began, {700, 100}); // a third on the scene object
    // Queued after the new touch, but logged before it: touch 4 was pressed first, so its drag to
    // 940 comes ahead of "down target" in the list below.
    in.touch_event(4, TouchPhase::moved, {360, 940});
    game.step();
    in.touch_event(4, TouchPhase::ended, {360, 940});
    // Touch 2 does not move, yet "drag target" is logged while it is held through this frame.
    // on_pointer_drag comes for a held press with or without movement, unlike on_drag, which needs
    // the pointer to move.
    game.step();
    in.touch_event(2, TouchPhase::ended, {700, 100});
    game.step();
    std::vector<std::string> want = {"down icon",
                                     "begin_drag (360.00, 700.00, 0.00)",
                                     "drag_to (360.00, 700.00, 0.00)",
                                     "drag_to (360.00, 800.00, 0.00)",
                                     "drag_to (360.00, 940.00, 0.00)", // in order of press
                                     "down target",
                                     "drop on panel of icon",
                                     "end_drag",
                                     "up icon",
                                     "drag target",
                                     "up target"};
    EXPECT_EQ(ui_probe::log, want);
    EXPECT_NEAR(game.obj("ui/icon").position().y, 940, 1e-3f);
    // down icon, down target, up icon, drag target, up target: each told whose finger it was.
    EXPECT_EQ(ui_probe::pointers, (std::vector<int>{4, 2, 4, 2, 2}));
    // Outside a delivery there is no current event, so code that asks for it at other times must
    // expect null.
    EXPECT_EQ(game.rt.module<UiModule>()->pointer_event(), nullptr);
    // One more frame after the last release, in which the ended touch leaves the list of pointers.
    game.step();
    EXPECT_TRUE(in.pointers().empty());
}

TEST_F(Interface, CanvasListFollowsTheSceneWhateverTheOrderOfCreation) {
    game.load(R"({ "objects": [
      { "name": "a", "components": [ { "class": "Canvas" } ] },
      { "name": "b", "components": [ { "class": "Canvas", "sorting_order": -1 } ] },
      { "name": "c" },
      { "name": "d", "components": [ { "class": "Canvas", "enabled": false } ] },
      { "name": "e", "active": false, "components": [ { "class": "Canvas" } ] },
      { "name": "f", "components": [ { "class": "Canvas" } ], "children": [
        { "name": "nested", "components": [ { "class": "Canvas", "sorting_order": -9 } ] } ] } ] })");
    game.step();
    auto* ui = game.rt.module<UiModule>();
    ASSERT_NE(ui, nullptr);
    // Asks for the list again on each call, so the checks below see changes made since the last
    // one, most of them with no step in between. Paths are used because a canvas may sit below
    // other objects.
    auto names = [&] {
        std::string s;
        for (Canvas* c : ui->canvases()) s += (s.empty() ? "" : " ") + c->object().path();
        return s;
    };
    // The lowest sorting order comes first, so b at -1 leads, and a and f tie in scene order. The
    // disabled d and the inactive e are left out, and so is the nested canvas: it is not a root,
    // and its -9 has no effect.
    EXPECT_EQ(names(), "b a f");

    // Created last, but it sits before f in the scene, so it draws before f on a tie.
    game.rt.create_object("late", &game.obj("c"))->add_component<Canvas>();
    game.rt.create_object("z")->add_component<Canvas>();
    EXPECT_EQ(names(), "b a c/late f z");
    game.obj("d").get_component<Canvas>()->set_enabled(true);
    game.obj("e").set_active(true);
    // Enabling d and activating e puts them at their places in the scene, between c and f, not at
    // the end as the latest to join.
    EXPECT_EQ(names(), "b a c/late d e f z");

    // Under another canvas it is a plain element; out of it, a root again.
    game.obj("z").set_parent(&game.obj("a"));
    game.obj("f/nested").set_parent(nullptr);
    game.obj("f").get_component<Canvas>()->sorting_order = -5;
    // As a root, the nested canvas now counts with its own -9 and leads, followed by f at -5 and b
    // at -1. The rest tie at 0 in scene order, and z is gone from the list because it is below a.
    EXPECT_EQ(names(), "nested f b a c/late d e");

    // Switching c off removes the canvas below it from the list at once, whereas the two destroyed
    // ones are still listed until the step.
    game.obj("c").set_active(false);
    game.rt.destroy(game.obj("a"));
    game.rt.destroy(*game.obj("d").get_component<Canvas>());
    EXPECT_EQ(names(), "nested f b a d e"); // destruction waits for the end of the frame
    game.step();
    // a and the canvas of d are gone, and z, which was below a, does not come back as a root.
    EXPECT_EQ(names(), "nested f b e");
    game.obj("c").set_active(true);
    EXPECT_EQ(names(), "nested f b c/late e");
}
