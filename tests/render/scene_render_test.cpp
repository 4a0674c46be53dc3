// SPDX-License-Identifier: MIT
// Rendering scenes through the module: the main camera, renderer components, screenshots.
#include "engine/core/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/scene_order.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using testing_support::Game;

namespace {

// The channels are widened to int, so failed checks print numbers and not characters.
struct Rgb {
    int r, g, b;
};

// A small screen keeps software rendering fast; layout and projection scale with it.
class SceneRender : public ::testing::Test {
protected:
    // Set before any scene loads. With an orthographic size of 8 the 160 rows cover 16 units, so
    // several tests below work with 10 pixels per unit.
    void SetUp() override { game.rt.set_screen_size({90, 160}); }

    render::Bitmap shot() {
        render::Bitmap b;
        auto* m = game.rt.module<render::RenderModule>();
        EXPECT_NE(m, nullptr);
        if (m) {
            EXPECT_EQ(m->render_frame(&b), "");
        }
        return b;
    }
    /// One step, then the opaque meshes of the one camera's pass.
    std::vector<render::MeshInstance> opaque_after_step() {
        game.step();
        render::DrawList list;
        game.rt.module<render::RenderModule>()->build_draw_list(list);
        EXPECT_EQ(list.passes.size(), 1u);
        return list.passes.empty() ? std::vector<render::MeshInstance>{} : list.passes[0].opaque;
    }
    static Rgb at(const render::Bitmap& b, int x, int y) {
        const std::uint8_t* p = b.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    Game game;
};

// Three pure colours tell the parts apart: blue background, red box, green cover. The interface
// starts inactive, and its cover is anchored to all four corners with no extra size, so it fills
// the screen. The command line test writes the same text to a scene file.
const char* k_red_box = R"({ "objects": [
  { "name": "cam", "tag": "MainCamera", "position": [0, 0, -5],
    "components": [ { "class": "Camera", "background": [0, 0, 1] } ] },
  { "name": "box", "scale": [2, 2, 2],
    "components": [ { "class": "MeshRenderer", "mesh": "box", "color": [1, 0, 0] } ] },
  { "name": "ui", "active": false, "components": [ { "class": "Canvas" } ], "children": [
    { "name": "cover", "components": [
      { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0] },
      { "class": "Image", "color": [0, 1, 0] } ] } ] } ] })";

} // namespace

TEST_F(SceneRender, HelloCameraSeesRedBoxAndInterfaceCoversIt) {
    game.load(k_red_box);
    game.step();
    render::Bitmap b = shot();
    ASSERT_EQ(b.width, 90);
    ASSERT_EQ(b.height, 160);
    Rgb c = at(b, 45, 80);
    // Lighting dims the red, so the box is checked against bounds, while the unlit background in
    // the corner must be exact.
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g + c.b, 30);
    Rgb corner = at(b, 2, 2);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);

    // Activating the parent is enough to show the cover, which is active itself.
    game.obj("ui").set_active(true);
    game.step();
    b = shot();
    // The centre and two opposite corners together show that the cover reaches across the whole
    // screen and hides both box and background.
    for (auto [x, y] : {std::pair{45, 80}, {2, 2}, {87, 157}}) {
        Rgb g = at(b, x, y);
        EXPECT_EQ(g.g, 255);
        EXPECT_EQ(g.r + g.b, 0);
    }
}

TEST_F(SceneRender, ScreenshotGoesThroughThePlatformHook) {
    game.load(k_red_box);
    game.step();
    std::string path = testing_support::temp_dir("shot") + "/frame.png";
    // The hook has to be set before it can be called, so a missing one ends the test here.
    ASSERT_TRUE(platform_hooks().write_screenshot);
    EXPECT_EQ(platform_hooks().write_screenshot(game.rt, path), "");
    std::string err;
    // Reading the file back proves that a picture was written with the right size and content,
    // which the empty error string alone would not.
    auto png = render::load_bitmap(path, err);
    ASSERT_TRUE(png) << err;
    EXPECT_EQ(png->width, 90);
    EXPECT_GT(png->pixel(45, 80)[0], 150);
    // An unwritable path is an error message, not a crash.
    EXPECT_NE(platform_hooks().write_screenshot(game.rt, "/nonexistent/dir/x.png"), "");
}

TEST_F(SceneRender, MainCameraIsTheTaggedEnabledOneElseTheFirst) {
    game.load(R"({ "objects": [
      { "name": "a", "components": [ { "class": "Camera" } ] },
      { "name": "b", "tag": "MainCamera", "components": [ { "class": "Camera", "enabled": false } ] },
      { "name": "c", "tag": "MainCamera", "components": [ { "class": "Camera" } ] } ] })");
    game.step();
    // The lookup gives null when no camera qualifies; the name "none" makes that case comparable
    // with the others.
    auto main_name = [&] {
        Camera* c = Camera::main(game.rt);
        return c ? c->object().name() : std::string("none");
    };
    // b is tagged and comes earlier but is disabled, so c wins, and a loses for want of the tag
    // although it is first.
    EXPECT_EQ(main_name(), "c");
    game.obj("b").get_component<Camera>()->set_enabled(true);
    // No step has run since b was enabled: the choice follows the change at once, and between two
    // tagged cameras the earlier one in the scene wins.
    EXPECT_EQ(main_name(), "b");
    game.obj("b").set_active(false);
    game.obj("c").set_active(false);
    // With both tagged objects inactive, the choice falls back to the first camera that is left.
    EXPECT_EQ(main_name(), "a");
    game.rt.destroy(game.obj("a"));
    // The destroyed camera is checked after a step, by which time the lookup must not return it.
    game.step();
    EXPECT_EQ(main_name(), "none");
}

TEST_F(SceneRender, SceneOrderIsTheOrderOfAWalkOfTheScene) {
    game.load(R"({ "objects": [
      { "name": "a", "components": [ { "class": "Camera" }, { "class": "Camera" } ], "children": [
        { "name": "p", "components": [ { "class": "Camera" } ], "children": [
          { "name": "q", "components": [ { "class": "Camera" } ] } ] },
        { "name": "r", "components": [ { "class": "Camera" } ] } ] },
      { "name": "b", "components": [ { "class": "Camera" } ] } ] })");
    // One object can hold several cameras, so the index picks among the components of the object
    // at that path.
    auto cam = [&](const char* path, int i = 0) {
        return game.obj(path).get_components<Camera>()[size_t(i)];
    };
    // xi selects the component on the left side; the right side uses the object's first camera.
    struct Case {
        const char *x, *y;
        int xi;
        bool less;
    };
    // The walk goes depth first: a parent comes before its children, and a whole subtree before
    // the next sibling, so a/p/q precedes a/r although it lies deeper. A component compared with
    // itself gives false, as a strict ordering for sorting requires.
    const Case cases[] = {
        {"a", "a", 0, false},      {"a", "b", 0, true},      {"b", "a", 0, false},
        {"a", "a", 1, false},      {"a", "a/p/q", 1, true},  {"a/p/q", "a", 0, false},
        {"a/p/q", "a/r", 0, true}, {"a/r", "a/p", 0, false}, {"a/p/q", "b", 0, true},
        {"b", "a/p/q", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + std::to_string(c.xi) + " < " + c.y);
        EXPECT_EQ(render::scene_order_less(*cam(c.x, c.xi), *cam(c.y)), c.less);
    }
    // Two components of one object keep their order; a moved object takes its new place.
    EXPECT_TRUE(render::scene_order_less(*cam("a", 0), *cam("a", 1)));
    // b becomes the last child of p, which puts it after q and still before r, the next sibling of
    // p.
    game.obj("b").set_parent(&game.obj("a/p"));
    EXPECT_TRUE(render::scene_order_less(*cam("a/p/q"), *cam("a/p/b")));
    EXPECT_TRUE(render::scene_order_less(*cam("a/p/b"), *cam("a/r")));
}

TEST_F(SceneRender, CamerasAddedLaterTakeTheirPlaceInTheScene) {
    game.load(R"({ "objects": [ { "name": "a" }, { "name": "b" } ] })");
    game.step();
    auto* m = game.rt.module<render::RenderModule>();
    ASSERT_NE(m, nullptr);
    // A scene without cameras gives null, not an error.
    EXPECT_EQ(Camera::main(game.rt), nullptr);
    // Joins the paths in drawing order, so one string comparison checks both which cameras draw
    // and in what order.
    auto drawing = [&] {
        std::string s;
        for (Camera* c : m->drawing_cameras()) s += (s.empty() ? "" : " ") + c->object().path();
        return s;
    };
    // Found within the frame it appears in; one made later but placed earlier in the scene
    // comes first.
    game.rt.create_object("late", &game.obj("b"))->add_component<Camera>();
    // This runs without a step after the camera was added, so a list refreshed only at the start
    // of a frame would miss it.
    EXPECT_EQ(Camera::main(game.rt)->object().path(), "b/late");
    game.rt.create_object("early", &game.obj("a"))->add_component<Camera>();
    EXPECT_EQ(Camera::main(game.rt)->object().path(), "a/early");
    // The lower depth draws first even though this object is the last root; depth comes before
    // scene order.
    game.rt.create_object("front")->add_component<Camera>()->depth = -1;
    EXPECT_EQ(drawing(), "front a/early b/late");
    game.obj("b").set_tag("MainCamera");
    // Tagging the parent must not make its child's camera the main one.
    game.step();
    EXPECT_EQ(Camera::main(game.rt)->object().path(), "a/early"); // the tag is the object's own
    game.obj("b/late").set_tag("MainCamera");
    game.step();
    EXPECT_EQ(Camera::main(game.rt)->object().path(), "b/late");
    // Moved to the end of the roots, it draws after the others of its depth.
    game.obj("a/early").set_parent(nullptr);
    EXPECT_EQ(drawing(), "front b/late early");
    // Takes the child b/late with it, and with that the only tagged camera.
    game.rt.destroy(game.obj("b"));
    game.step();
    // With no tag left the first in the scene wins: early was moved to the end of the roots after
    // front was made, so front comes before it.
    EXPECT_EQ(Camera::main(game.rt)->object().path(), "front");
    EXPECT_EQ(drawing(), "front early");
}

TEST_F(SceneRender, CameraComponentConvertsWithItsPoseAndTheScreen) {
    game.load(R"({ "objects": [
      { "name": "cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
        "components": [ { "class": "Camera", "orthographic": true, "orthographic_size": 8 } ] } ] })");
    game.step();
    Camera* cam = Camera::main(game.rt);
    ASSERT_TRUE(cam);
    // Looking straight down: screen up is world +z, screen right is world +x.
    Vec3 s = cam->world_to_screen({0, 0, 8});
    // x = 0 is the middle column of 90. The size of 8 puts z = 8 on the top edge, and the depth of
    // 10 is the camera's height above the point.
    EXPECT_NEAR(s.x, 45, 1e-3f);
    EXPECT_NEAR(s.y, 160, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // The right edge at middle height, 10 deep, must land on the ground: half the width is 8 * 90
    // / 160 = 4.5 units.
    Vec3 w = cam->screen_to_world({90, 80, 10});
    EXPECT_NEAR(w.x, 8 * 90.0f / 160.0f, 1e-3f);
    EXPECT_NEAR(w.y, 0, 1e-3f);
    EXPECT_NEAR(w.z, 0, 1e-3f);
    Ray r = cam->screen_point_to_ray({45, 80});
    EXPECT_NEAR(r.direction.y, -1, 1e-5f);
    // The runtime's screen size is the one the conversions use.
    game.rt.set_screen_size({160, 160});
    // On a square screen the half width equals the half height of 8, so x = 8 moves to the right
    // edge. The camera itself was not touched.
    EXPECT_NEAR(cam->world_to_screen({8, 0, 0}).x, 160, 1e-3f);
}

TEST_F(SceneRender, BoundsFollowMeshAndTransform) {
    game.load(R"({ "objects": [
      { "name": "p", "position": [1, 0, 0], "scale": [2, 2, 2], "children": [
        { "name": "cap", "position": [0, 1, 0], "rotation": [0, 0, 90],
          "components": [ { "class": "MeshRenderer", "mesh": "capsule" } ] } ] },
      { "name": "odd", "components": [ { "class": "MeshRenderer", "mesh": "teapot" } ] } ] })");
    // An unknown mesh name is reported in the log, and the last check of this test shows that a
    // box stands in for it.
    EXPECT_TRUE(game.log.contains("unknown mesh 'teapot'"));
    Bounds b = game.obj("p/cap").get_component<MeshRenderer>()->bounds();
    // A capsule 1 wide and 2 tall, turned on its side and doubled by the parent.
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    // The child's offset is scaled by its parent: (1, 0, 0) + 2 * (0, 1, 0) = (1, 2, 0).
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    // The quarter turn about z lays the capsule's height along x: 2 * 2 = 4. The other two sides
    // are its width, 1 * 2 = 2.
    EXPECT_NEAR(b.size.x, 4, 1e-4f);
    EXPECT_NEAR(b.size.y, 2, 1e-4f);
    EXPECT_NEAR(b.size.z, 2, 1e-4f);
    EXPECT_EQ(game.obj("odd").get_component<MeshRenderer>()->primitive(),
              render::PrimitiveMesh::box);
}

TEST_F(SceneRender, SpritesLinesAndWorldTextDraw) {
    game.load(R"({ "objects": [
      { "name": "cam", "position": [0, 0, -10],
        "components": [ { "class": "Camera", "orthographic": true, "orthographic_size": 8,
                          "background": [0, 0, 0] } ] },
      { "name": "dot", "position": [0, 4, 0], "scale": [3, 3, 1],
        "components": [ { "class": "SpriteRenderer", "sprite": "circle", "color": [0, 1, 0] } ] },
      { "name": "line", "components": [ { "class": "LineRenderer", "width": 0.5, "color": [1, 0, 0],
          "points": [[-4, 0, 0], [4, 0, 0]] } ] },
      { "name": "label", "position": [0, -4, 0],
        "components": [ { "class": "TextLabel", "text": "MMM", "size": 150, "color": [1, 1, 0] } ] } ] })");
    game.step();
    render::Bitmap b = shot();
    // 10 pixels per unit: the sprite spans 3 units around y = 4 (80 + 40 from the bottom).
    Rgb sprite = at(b, 45, 160 - 120);
    // Sprites are not lit, but the bound leaves room for filtering of the texture.
    EXPECT_GT(sprite.g, 200);
    // The circle's square corner stays empty.
    EXPECT_LT(at(b, 45 - 14, 160 - 120 - 14).g, 30);
    // x = 70 is 2.5 units right of centre, well inside the line that ends at 4, and row 80 is y =
    // 0.
    Rgb line = at(b, 70, 80);
    EXPECT_GT(line.r, 200);
    // The line is 0.5 units or 5 pixels wide, so it reaches 2.5 pixels to each side; 6 pixels away
    // must be background.
    EXPECT_LT(at(b, 70, 80 - 6).r, 30);
    int yellow = 0;
    // The label sits at y = -4, which is 40 pixels from the bottom, so the scan covers 10 pixels
    // to either side of it. Counting yellow pixels avoids relying on the exact shape of the
    // glyphs.
    for (int y = 160 - 50; y < 160 - 30; ++y)
        for (int x = 20; x < 70; ++x) yellow += at(b, x, y).r > 200 && at(b, x, y).g > 200;
    EXPECT_GT(yellow, 40);
    // One draw for all the atlas geometry: sprite, line and text share the texture.
    EXPECT_EQ(game.rt.module<render::RenderModule>()->stats().draw_calls, 1);
}

// A trail behind an object crossing the screen at 8 units a second, half a second long: full
// width and colour at the object, thinner and fading behind it, nothing older than its life.
TEST_F(SceneRender, TrailFadesBehindAMovingObject) {
    game.load(R"({ "objects": [
      { "name": "cam", "position": [0, 0, -10],
        "components": [ { "class": "Camera", "orthographic": true, "orthographic_size": 8,
                          "background": [0, 0, 0] } ] },
      { "name": "comet", "position": [-4, 0, 0], "components": [
          { "class": "TrailRenderer", "lifetime": 0.5, "start_width": 1, "end_width": 0,
            "start_color": [1, 0.5, 0, 1], "end_color": [1, 0, 0, 0] } ] } ] })");
    SceneObject& comet = game.obj("comet");
    auto* trail = comet.get_component<TrailRenderer>();
    // Sixty steps of 8 / 60 units carry the object from x = -4 to 4 in one second, twice the
    // trail's life, so the older half must have expired by the end.
    for (int f = 1; f <= 60; ++f) {
        comet.set_position({-4 + 8 * f / 60.0f, 0, 0});
        game.step();
    }
    std::vector<Vec3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    trail->ribbon(pts, widths, colors);
    // Half a second holds about thirty frames; the bound leaves some slack for how points are
    // spaced.
    ASSERT_GE(pts.size(), 20u);
    EXPECT_NEAR(pts.back().x, 4, 1e-4f); // ends at the object
    // Half a second at 8 units a second is 4 units, so the oldest point should be near x = 0; the
    // margin of 0.2 is about a frame and a half of travel.
    EXPECT_GT(pts.front().x, -0.2f);     // nothing older than half a second
    EXPECT_FLOAT_EQ(widths.back(), 1);
    // Points run from the oldest to the newest, so width and opacity may only grow along the list.
    for (std::size_t i = 1; i < pts.size(); ++i) {
        EXPECT_GE(widths[i], widths[i - 1]);
        EXPECT_GE(colors[i].a, colors[i - 1].a);
    }

    render::Bitmap b = shot();
    // Only with this variable set is the picture kept, in the folder it names, for looking at by
    // eye.
    if (const char* dir = std::getenv("ONESCREEN_TEST_SHOTS"))
        render::write_png(std::string(dir) + "/trail.png", b);
    // 10 pixels per unit, x = 0 at column 45, y = 0 at row 80.
    Rgb head = at(b, 80, 80); // 0.06 s old: nearly full colour, 0.9 wide
    EXPECT_GT(head.r, 180);
    EXPECT_GT(head.g, 60);
    // Three pixels off the centre line is 0.3 units, inside the half width of about 0.44 at this
    // age.
    EXPECT_GT(at(b, 80, 83).r, 150);
    EXPECT_LT(at(b, 80, 86).r, 20); // outside its width
    // Column 55 is x = 1, which the object passed 3 units earlier: 3 / 8 = 0.375 s, so a quarter
    // of the life of 0.5 s remains.
    Rgb tail = at(b, 55, 80);       // 0.375 s old: a quarter
    EXPECT_GT(tail.r, 25);
    EXPECT_LT(tail.r, 120);
    EXPECT_LT(tail.g, 20);         // the colour went from orange to red along it
    // Column 25 is x = -2, passed 6 / 8 = 0.75 s ago.
    EXPECT_EQ(at(b, 25, 80).r, 0); // older than its life: gone

    // Stopped emitting, the trail drains away within its lifetime.
    trail->emitting = false;
    // Just over the lifetime of 0.5 s, with the object standing still, so the points left behind
    // have all run out.
    game.run_for(0.55);
    trail->ribbon(pts, widths, colors);
    // A ribbon needs two points to cover any area, so fewer than two means that nothing is drawn,
    // as the pixel check confirms.
    EXPECT_LT(pts.size(), 2u);
    EXPECT_EQ(at(shot(), 80, 80).r, 0);
}

TEST_F(SceneRender, MeshesBatchByPrimitive) {
    std::string objects = R"({ "name": "cam", "position": [0, 0, -30],
        "components": [ { "class": "Camera" } ] })";
    // Boxes and spheres alternate, twenty of each, in a grid of 8 columns and 5 rows. Drawn in
    // scene order they would change mesh at every item, so only grouping by primitive gives a low
    // count.
    for (int i = 0; i < 40; ++i) {
        const char* mesh = i % 2 ? "box" : "sphere";
        // Each mesh has its own shade of blue, so different colours must not split a batch.
        objects += ", { \"name\": \"m" + std::to_string(i) + "\", \"position\": [" +
                   std::to_string(i % 8 - 4) + ", " + std::to_string(i / 8 - 2) +
                   ", 0], \"components\": [ { \"class\": \"MeshRenderer\", \"mesh\": \"" + mesh +
                   "\", \"color\": [0.5, 0.5, " + std::to_string(i / 40.0) + "] } ] }";
    }
    // Outside the view (behind the camera, far to the side): culled before drawing. The wide
    // plane reaches into view although its centre is outside it, so it is drawn.
    objects += R"(, { "name": "behind", "position": [0, 0, -40],
        "components": [ { "class": "MeshRenderer" } ] },
      { "name": "aside", "position": [60, 0, 0], "components": [ { "class": "MeshRenderer" } ] },
      { "name": "wide", "position": [16, 0, 0], "scale": [2, 2, 2], "rotation": [90, 0, 0],
        "components": [ { "class": "MeshRenderer", "mesh": "plane" } ] })";
    game.load("{ \"objects\": [" + objects + "] }");
    game.step();
    // The picture itself is not needed; drawing a frame fills in the counts read below.
    shot();
    const render::RenderStats& s = game.rt.module<render::RenderModule>()->stats();
    // One draw each for spheres, boxes and planes.
    EXPECT_EQ(s.draw_calls, 3);
    // The forty grid meshes and the wide plane; the two meshes out of view are not counted.
    EXPECT_EQ(s.instances, 41);
}

// Not registered: it has no class of the scene data behind it.
class plain_mesh_renderer : public MeshRenderer {};

TEST_F(SceneRender, DrawListTakesRenderersInSceneOrderWithTheirObjectsPlacement) {
    game.load(R"({ "objects": [
      { "name": "cam", "position": [0, 0, -30], "components": [ { "class": "Camera" } ] },
      { "name": "p", "position": [1, 2, 0], "scale": [2, 2, 2], "components": [ { "class": "Camera", "enabled": false } ],
        "children": [ { "name": "q", "rotation": [0, 0, 90], "children": [
          { "name": "r", "position": [1, 0, 0], "components": [
            { "class": "MeshRenderer", "color": [0.1, 0, 0] },
            { "class": "MeshRenderer", "enabled": false },
            { "class": "MeshRenderer", "color": [0.2, 0, 0] } ] },
          { "name": "off", "active": false, "components": [ { "class": "MeshRenderer" } ] } ] } ] },
      { "name": "s", "position": [-3, 0, 0], "components": [ { "class": "MeshRenderer", "color": [0.4, 0, 0] } ] } ] })");
    game.rt.create_object("t", &game.obj("p"))->add_component<plain_mesh_renderer>()->color = {
        0.3f, 0, 0, 1};
    const auto opaque = opaque_after_step();
    ASSERT_EQ(opaque.size(), 4u);
    const float reds[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const char* objects[] = {"p/q/r", "p/q/r", "p/t", "s"};
    for (size_t i = 0; i < opaque.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(opaque[i].color.r, reds[i]);
        render::Mat4 want = render::object_matrix(game.obj(objects[i]));
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(opaque[i].model.m[k], want.m[k], 1e-5f);
    }
    // r sits at p + 2 * (q's turn of (1, 0, 0)).
    EXPECT_NEAR(opaque[0].model.m[12], 1, 1e-5f);
    EXPECT_NEAR(opaque[0].model.m[13], 4, 1e-5f);
}

TEST(ParticleEffects, BurstsLiveTheirLifetimeAndLoop) {
    Game game;
    game.load(R"({ "objects": [
      { "name": "fx", "position": [1, 2, 3], "components": [ { "class": "ParticleEffect",
          "count": 12, "lifetime": 0.5, "speed": 4, "spread": 30 } ] },
      { "name": "loop", "components": [ { "class": "ParticleEffect", "play_on_start": false,
          "loop": true, "interval": 0.25, "count": 5, "lifetime": 1 } ] } ] })");
    game.step();
    auto* fx = game.obj("fx").get_component<ParticleEffect>();
    auto* loop = game.obj("loop").get_component<ParticleEffect>();
    double now = game.rt.game_time();
    // The whole burst starts at once, so all twelve are alive after the first step.
    EXPECT_EQ(fx->alive_count(now), 12);
    EXPECT_FALSE(loop->playing());
    // Every particle stays within its top speed and inside the 30 degree cone around up.
    int seen = 0;
    // Asks for a moment 0.25 s ahead without stepping there: positions are worked out from the
    // time passed in.
    fx->for_each_particle(now + 0.25, [&](const ParticleEffect::Particle& p) {
        Vec3 d = p.position - Vec3{1, 2, 3};
        EXPECT_LE(d.length(), 4 * 0.25f + 1e-4f);
        // The slowest particles go at half the top speed, so after 0.25 s none is nearer than 2 *
        // 0.25 = 0.5 units.
        EXPECT_GE(d.length(), 2 * 0.25f - 1e-4f);
        EXPECT_LE(angle_between(d, Vec3::up()), 30.01f);
        ++seen;
    });
    // Without this count the checks above would pass even if no particle had been visited.
    EXPECT_EQ(seen, 12);
    game.run_for(0.6);
    EXPECT_FALSE(fx->playing());

    loop->play();
    game.run_for(0.6); // bursts at 0, 0.25 and 0.5 s
    // Three bursts of five, all younger than their lifetime of 1 s; the fourth is due only at 0.75
    // s.
    EXPECT_EQ(loop->alive_count(game.rt.game_time()), 15);
    // Stopping ends new bursts but leaves the particles in flight.
    loop->stop();
    // Now 1.1 s after the start: the first burst is gone, while those from 0.25 and 0.5 s last
    // until 1.25 and 1.5 s.
    game.run_for(0.5);
    EXPECT_TRUE(loop->playing()); // the last bursts still fly
    // At 1.7 s the last burst has ended as well, and only then does the effect count as finished.
    game.run_for(0.6);
    EXPECT_FALSE(loop->playing());
    // Time scale 0 freezes the effect.
    fx->play();
    game.rt.set_time_scale(0);
    // Two seconds are four times the particles' life, so any progress of game time would have
    // ended the burst.
    game.run_for(2);
    EXPECT_EQ(fx->alive_count(game.rt.game_time()), 12);
}

TEST(LineRenderers, PointEditing) {
    Game game;
    game.load(R"({ "objects": [ { "name": "l", "position": [0, 1, 0],
        "components": [ { "class": "LineRenderer", "world_space": false, "width": 0.2,
                          "points": [[0, 0, 0], [2, 0, 0]] } ] } ] })");
    auto* l = game.obj("l").get_component<LineRenderer>();
    // Growing the list repeats the last point, so the line keeps its shape until the new point is
    // set.
    l->set_point_count(3);
    EXPECT_EQ(l->point(2), (Vec3{2, 0, 0}));
    l->set_point(2, {2, 2, 0});
    // An index past the end is logged and changes nothing; the size check below still finds three
    // points.
    l->set_point(5, {9, 9, 9});
    EXPECT_TRUE(game.log.contains("point 5 is outside 0..2"));
    // The points are local here, so the object's position (0, 1, 0) is added: (2, 2, 0) becomes
    // (2, 3, 0).
    std::vector<Vec3> w = l->world_points();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], (Vec3{2, 3, 0}));
    Bounds b = l->bounds();
    // The bounds include half the width of 0.2 on each side: 1 - 0.1 = 0.9 at the bottom and 2 +
    // 0.1 = 2.1 at the right.
    EXPECT_NEAR(b.min().y, 0.9f, 1e-5f);
    EXPECT_NEAR(b.max().x, 2.1f, 1e-5f);
    // Zero points is a valid state for a line, not an error.
    l->set_point_count(0);
    EXPECT_EQ(l->point_count(), 0);
}

TEST(Runner, ScreenshotsFromTheCommandLine) {
    std::string dir = testing_support::temp_dir("runner-shot");
    // The file name without its extension is the scene name given to --scene.
    testing_support::write_file(dir + "/s.json", k_red_box);
    // Asks for two pictures in one run, one at a given frame and one without, so both options are
    // tested together.
    auto r = testing_support::run_onescreen("--headless --scenes " + dir +
                                            " --scene s --size 90x160 "
                                            "--frames 3 --screenshot-at 0 " +
                                            dir + "/a.png --screenshot " + dir + "/b.png");
    // Ends the test with the program's error text, since the pictures mean nothing if the run
    // failed.
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"/a.png", "/b.png"}) {
        std::string err;
        auto png = render::load_bitmap(dir + name, err);
        ASSERT_TRUE(png) << err;
        EXPECT_EQ(png->width, 90);
        EXPECT_EQ(png->height, 160);
        EXPECT_GT(png->pixel(45, 80)[0], 150);
    }
}

TEST(PictureFiles, TheFirstFolderThatHasAPictureGivesIt) {
    // Scenes from elsewhere find the shipped pictures behind their own, as sounds do.
    std::string own = testing_support::temp_dir("own_pictures");
    std::string shipped = testing_support::temp_dir("shipped_pictures");
    // Every picture gets a different size, so the size read back tells which folder it came from.
    ASSERT_EQ(engine::render::write_png(own + "/both.png", engine::render::Bitmap(2, 2)), "");
    ASSERT_EQ(engine::render::write_png(shipped + "/both.png", engine::render::Bitmap(3, 3)), "");
    ASSERT_EQ(engine::render::write_png(shipped + "/shipped.png", engine::render::Bitmap(5, 4)),
              "");
    engine::LogCapture log;
    // The order of the folders decides: the scene's own comes first, and the shipped one serves
    // what it lacks.
    engine::render::RenderResources res(std::vector<std::string>{own, shipped});
    // Both folders have this name, and 2 by 2 shows that the first one won.
    EXPECT_EQ(res.picture("both").pixel_size, (engine::Vec2{2, 2}));
    EXPECT_EQ(res.picture("shipped").pixel_size, (engine::Vec2{5, 4}));
    EXPECT_TRUE(res.picture("shipped").found);
    // A name that no folder has still gives a picture object, with found telling the caller that
    // nothing was loaded.
    EXPECT_FALSE(res.picture("nowhere").found);
}

TEST_F(SceneRender, TheLevelFollowsTheOutlineOnScreen) {
    // Spheres of diameter 1 straight ahead: on a 1280-pixel-high screen with a 60 degree view
    // the outline's radius is 554 / depth pixels (6.5 at 85, 5.5 at 100, 2.8 at 200), not the
    // radius of a sphere round the unit box (1.7 times more). Off the axis the perspective
    // widens it: at 100 but half a unit up for each unit ahead it is 6.2 pixels.
    const char* scene = R"({ "objects": [
      { "name": "cam", "components": [ { "class": "Camera" } ] },
      { "name": "a", "position": [0, 0, 85], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] },
      { "name": "b", "position": [0, 0, 100], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] },
      { "name": "c", "position": [0, 0, 200], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] },
      { "name": "d", "position": [0, 50, 100], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] } ] })";
    game.rt.set_screen_size({720, 1280});
    game.load(scene);
    const auto o = opaque_after_step();
    ASSERT_EQ(o.size(), 4u);
    std::size_t triangles[4];
    for (int i = 0; i < 4; ++i)
        triangles[i] = render::build_primitive(o[std::size_t(i)].mesh, o[std::size_t(i)].detail)
                           .indices.size() /
                       3;
    EXPECT_EQ(triangles[0], 90u) << "6.5 pixels: 9 segments by 6 rings";
    EXPECT_EQ(triangles[1], 48u) << "5.5 pixels: 8 segments by 4 rings";
    EXPECT_EQ(triangles[2], 36u) << "2.8 pixels: 6 segments by 4 rings";
    EXPECT_EQ(triangles[3], 90u) << "off the axis the outline is wider";
}

TEST_F(SceneRender, SpheresSmallOnScreenTakeACoarserLevel) {
    // The same sphere near the camera and far from it, and a far box: only the far sphere
    // goes out coarser; seen through an orthographic camera the size on screen decides too.
    const char* scene = R"({ "objects": [
      { "name": "cam", "position": [0, 0, -5], "components": [ { "class": "Camera" ORTHO } ] },
      { "name": "near", "position": [0, 0, -2], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] },
      { "name": "far", "position": [0, 0, 60], "components": [ { "class": "MeshRenderer", "mesh": "sphere" } ] },
      { "name": "box", "position": [0, 0, 60], "components": [ { "class": "MeshRenderer" } ] } ] })";
    game.rt.set_screen_size({720, 1280});
    std::string perspective = scene;
    perspective.replace(perspective.find(" ORTHO"), 6, "");
    game.load(perspective);
    const auto o = opaque_after_step();
    ASSERT_EQ(o.size(), 3u);
    // Scene order: near, far, box.
    EXPECT_EQ(o[0].detail, 0) << "3 units away a sphere is hundreds of pixels across";
    EXPECT_GT(o[1].detail, 0) << "65 units away it is about 30";
    EXPECT_EQ(o[2].detail, 0);

    std::string ortho = scene;
    ortho.replace(ortho.find(" ORTHO"), 6, R"(, "orthographic": true, "orthographic_size": 200)");
    game.load(ortho);
    for (const auto& m : opaque_after_step())
        if (m.mesh == render::PrimitiveMesh::sphere) {
            EXPECT_EQ(m.detail, render::k_detail_levels - 1) << "a few pixels across at any depth";
        }
}
