// SPDX-License-Identifier: MIT
// The road repair: the line painter walking its markers only while "Jump" is held and counting
// only the tagged ones up to the final scene, the self-removing markers, the roller's passes
// drying the patch, the roller's shuttle, the drawn path's asphalt pieces, shovel and press.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/camera.hpp"
#include "games/repair/repair.hpp"
#include "support/contact_helpers.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Scene for the line painter: 27 tagged markers, one untagged trigger, the two panels, the camera
// flag's owner and a painter moving at 6 units a second. The scene gives the painter no collider,
// so walking alone reports no marker; tests announce each arrival through enter().
struct Painting : Game {
    Painting() {
        std::string markers, refs;
        for (int i = 0; i < 27; ++i) {
            std::string n = "m" + std::to_string(i);
            markers += R"({"name": ")" + n + R"(", "tag": "whiteszzzz", "position": [0, 0, )" +
                       std::to_string(2 * (i + 1)) +
                       R"(], "components": [{"class": "BoxCollider", "trigger": true}]},)";
            // The references close their own array, so the comma goes before every entry except
            // the first.
            refs += std::string(i ? ", " : "") + R"({"object": ")" + n + R"("})";
        }
        load(R"({"objects": [)" + markers + R"(
              {"name": "other", "components": [{"class": "BoxCollider", "trigger": true}]},
              {"name": "cam", "components": [{"class": "cam_repair"}]},
              {"name": "paint_panel"}, {"name": "level", "active": false},
              {"name": "painter", "position": [0, 1, 0], "components": [
                {"class": "move_white", "move": 6, "draw_white": [)" +
             refs + R"(], "paint_panel": {"object": "paint_panel"},
                 "level_panel": {"object": "level"}}]}]})");
        // Both pointers are looked up after load, since the objects do not exist before it. They
        // belong to the game, not to this struct.
        painter = &obj("painter");
        mw = painter->get_component<game::move_white>();
    }
    // Calls the painter's trigger handler directly with the named object's collider, so arrivals
    // can be counted without walking 54 units. The object must have a BoxCollider, because the
    // result is dereferenced unchecked.
    void enter(const std::string& name) {
        mw->on_trigger_enter(*obj(name).get_component<BoxCollider>());
    }
    SceneObject* painter;
    game::move_white* mw;
};

} // namespace

TEST(LinePainting, ThePainterMovesOnlyWhileJumpIsHeldAndKeepsItsHeight) {
    Painting g;
    g.step(30);
    EXPECT_EQ(g.painter->position().z, 0) << "Jump not held";
    g.rt.input().set_virtual_button("Jump", true);
    g.step(10);
    EXPECT_NEAR(g.painter->position().z, 1.0f, 1e-3f) << "6 units a second for 10 frames";
    EXPECT_EQ(g.painter->position().y, 1);
    g.rt.input().set_virtual_button("Jump", false);
    g.step(10);
    EXPECT_NEAR(g.painter->position().z, 1.0f, 1e-3f) << "released: it stops where it is";
    g.rt.input().set_virtual_button("Jump", true);
    // Sixty frames would cover 6 units, but only 1 is left to the marker at z 2. The handler has
    // not been called here, so the painter's target is still m0 and the walk ends there.
    g.step(60);
    EXPECT_NEAR(g.painter->position().z, 2.0f, 1e-3f) << "it waits at the first marker";
}

TEST(LinePainting, OnlyTaggedMarkersCountAndThe27thShowsTheFinalScene) {
    Painting g;
    g.enter("other");
    EXPECT_EQ(g.mw->reached(), 0);
    // One short of the full count, so the checks below show that nothing of the ending happens
    // early.
    for (int i = 0; i < 26; ++i) g.enter("m" + std::to_string(i));
    EXPECT_EQ(g.mw->reached(), 26);
    EXPECT_FALSE(game::cam_repair::d);
    EXPECT_TRUE(g.painter->active_self());
    // Names start at 0, so m26 is the 27th marker. This single arrival switches the painter and
    // its panel off, the level panel on and the camera flag to its final view.
    g.enter("m26");
    EXPECT_FALSE(g.painter->active_self());
    EXPECT_TRUE(game::cam_repair::d) << "the final camera view";
    EXPECT_TRUE(g.obj("level").active_self());
    EXPECT_FALSE(g.obj("paint_panel").active_self());
}

TEST(RoadRoller, TheFifthPassDriesThePatchAndThePromptWaitsForPainting) {
    Game g;
    // A leftover value is planted in the static before loading, so the zero checked after the load
    // proves a reset and not just a fresh start.
    game::roll_filler::greenz = 40;
    g.load(R"({"templates": {"steam": {"name": "steam"}}, "objects": [
      {"name": "roller", "tag": "roller", "components": [{"class": "BoxCollider"}]},
      {"name": "cone", "components": [{"class": "BoxCollider"}]},
      {"name": "wet"}, {"name": "dry", "active": false}, {"name": "prompt", "active": false},
      {"name": "bar", "components": [{"class": "Image"}, {"class": "roll_filler"}]},
      {"name": "patch", "position": [1, 0, 2], "components": [
        {"class": "BoxCollider", "trigger": true},
        {"class": "roller_detect", "rollerz": {"object": "wet"}, "dry_asphalt": {"object": "dry"},
         "e": {"template": "steam"}, "t": {"object": "prompt"}}]}]})");
    EXPECT_EQ(game::roll_filler::greenz, 0) << "reset by the bar";
    auto* det = g.obj("patch").get_component<game::roller_detect>();
    auto& roller = *g.obj("roller").get_component<BoxCollider>();
    det->on_trigger_enter(*g.obj("cone").get_component<BoxCollider>());
    EXPECT_EQ(game::roller_detect::aaaa, 0) << "only the roller counts";
    // The handler is called by hand, so each call is exactly one pass and no physics contact can
    // add another.
    for (int i = 0; i < 4; ++i) det->on_trigger_enter(roller);
    EXPECT_TRUE(g.obj("wet").active_self()) << "four passes leave it wet";
    EXPECT_FALSE(g.obj("prompt").active_self());
    EXPECT_EQ(testing_support::count_named(g, "steam"), 0);
    det->on_trigger_enter(roller);
    EXPECT_EQ(game::roller_detect::aaaa, 5);
    EXPECT_FALSE(g.obj("wet").active_self());
    EXPECT_TRUE(g.obj("dry").active_self());
    EXPECT_TRUE(g.obj("prompt").active_self());
    det->on_trigger_enter(roller);
    // The fifth and sixth passes each leave one steam object, while the switch from wet to dry
    // happened only once. The steam appears at the patch's own position.
    EXPECT_EQ(testing_support::count_named(g, "steam"), 2) << "the sixth pass steams again";
    EXPECT_EQ(g.rt.find("steam")->position(), (Vec3{1, 0, 2}));
    // The flag is set directly in place of a press on the paint control. No frame has run since
    // the load, so the ten frames below account for the whole bar value: 10 x 0.5 = 5.
    game::roller_detect::q = true;
    g.step(10);
    EXPECT_FALSE(g.obj("prompt").active_self()) << "painting has started";
    EXPECT_FLOAT_EQ(game::roll_filler::greenz, 5) << "half a point a frame";
}

TEST(RoadRoller, ShuttlesAFixedStepPerFrameScaledByTimeAndTurnsAtItsLimits) {
    Game g;
    g.load(R"({"objects": [{"name": "limit", "tag": "roll_limit"}, {"name": "cone"},
      {"name": "roller", "rotation": [0, 90, 0], "components": [
        {"class": "roller_move", "speed": 0.1}]}]})");
    SceneObject& roller = g.obj("roller");
    auto* move = roller.get_component<game::roller_move>();
    g.step(10);
    EXPECT_NEAR(roller.position().x, 1, 1e-4f) << "along world x, whatever its heading";
    // Frames twice as long still move the roller 10 x 0.1 = 1 unit, which separates a fixed step
    // per frame from a speed multiplied by the frame time.
    g.step(10, 1.0f / 30);
    EXPECT_NEAR(roller.position().x, 2, 1e-4f) << "per frame, not per second";
    g.rt.set_time_scale(0);
    g.step(10);
    EXPECT_NEAR(roller.position().x, 2, 1e-4f) << "still at time scale 0";
    g.rt.set_time_scale(0.5f);
    // The collision is made by hand with only its object filled in. The same struct is used for
    // the cone and for the limit, so the tag on the object is what decides whether the roller
    // turns.
    Collision hit;
    hit.object = &g.obj("cone");
    move->on_collision_begin(hit);
    g.step(10);
    EXPECT_NEAR(roller.position().x, 2.5f, 1e-4f) << "half a step a frame, and no turn";
    hit.object = &g.obj("limit");
    move->on_collision_begin(hit);
    // Ten half steps of 0.05 take it back from 2.5 to 2, so turning changes the direction but not
    // the pace.
    g.step(10);
    EXPECT_NEAR(roller.position().x, 2, 1e-4f) << "turned back at the limit";
    move->on_collision_begin(hit);
    EXPECT_FLOAT_EQ(move->speed, 0.1f) << "and forward again at the next";
}

// Loose asphalt pieces settle once the roller has passed four times and go at the fifth.
TEST(AsphaltPieces, TurnKinematicAtTheFourthPassAndVanishAfter) {
    Game g;
    g.load(R"({"objects": [{"name": "patch", "components": [{"class": "roller_detect"}]},
      {"name": "piece", "components": [{"class": "BoxCollider"}, {"class": "RigidBody"},
        {"class": "as_kinem"}]}]})");
    auto* rb = g.obj("piece").get_component<RigidBody>();
    // The cases run in rising order on one piece, each continuing from the state the last one
    // left. That is why the piece is still kinematic in the row where it vanishes.
    struct Case {
        int passes;
        bool kinematic, active;
    } cases[] = {{3, false, true}, {4, true, true}, {5, true, false}};
    for (const Case& c : cases) {
        // The pass count is a static that the piece looks at during its own frame, so a frame has
        // to run before the result can be checked.
        game::roller_detect::aaaa = c.passes;
        g.step(1);
        EXPECT_EQ(rb->kinematic, c.kinematic) << c.passes;
        EXPECT_EQ(g.obj("piece").active_self(), c.active) << c.passes;
    }
}

// While filling, a piece that has come to rest sleeps at once (the heap holds up what lands on
// it, and costs the solver nothing) and one still falling stays awake. Another tool keeps every
// body as it is: no body is made again and none is woken, so the change costs nothing; a piece
// then pushed, or met by the roller, moves as any sleeping body does.
TEST(AsphaltPieces, RestingPiecesSleepWhileFillingAndKeepTheirBodiesForTheOtherTools) {
    Game g;
    std::string pieces;
    constexpr int n = 10;
    // Builds a column of flat pieces, each 0.12 tall and placed 0.125 apart, so they start with
    // small gaps and drop into contact. The lowest centre is at 0.07, just above the ground's top
    // at y 0. Freezing rotation about x and z keeps the column from toppling.
    for (int i = 0; i < n; ++i)
        pieces += R"(, {"name": "p)" + std::to_string(i) + R"(", "position": [0, )" +
                  std::to_string(0.07 + 0.125 * i) + R"(, 0], "scale": [0.22, 0.12, 0.22],
          "components": [{"class": "BoxCollider"}, {"class": "RigidBody", "mass": 0.2,
            "freeze_rotation_x": true, "freeze_rotation_z": true}, {"class": "as_kinem"}]})";
    // The roller starts clear of the column, its front face at x -0.9 and the pieces' near side at
    // -0.11. The falling piece starts at y 40, so after 1.5 s it has dropped only about 11 units
    // and is still in the air.
    g.load(R"({"objects": [{"name": "patch", "components": [{"class": "roller_detect"}]},
      {"name": "ground", "position": [0, -0.5, 0], "scale": [10, 1, 10],
       "components": [{"class": "BoxCollider"}]},
      {"name": "roller", "position": [-1.5, 0.4, 0], "components": [
        {"class": "BoxCollider", "size": [1.2, 0.8, 1.2]},
        {"class": "RigidBody", "kinematic": true, "use_gravity": false}]})" +
           pieces + R"(, {"name": "falling", "position": [3, 40, 0], "components": [
        {"class": "BoxCollider"}, {"class": "RigidBody"}, {"class": "as_kinem"}]}]})");
    game::roller_detect::aaaa = 0;
    // This static selects the tool in use, and 1 is filling. It is set after the load, before the
    // first frame the pieces run.
    game::click_asphalt::tttt = 1;
    auto body = [&](int i) { return g.obj("p" + std::to_string(i)).get_component<RigidBody>(); };
    SceneObject& top = g.obj("p" + std::to_string(n - 1));
    g.run_for(1.5); // the world alone would wait 2 s at rest before a body sleeps
    float settled = top.position().y;
    // Ten stacked pieces put the top centre near 9 x 0.12 + 0.06 = 1.14, so a height above 1 shows
    // that the column is still standing.
    EXPECT_GT(settled, 1.0f);
    // The ids are kept so that a body destroyed and made again can be told from one left alone;
    // the component pointer would look the same in both cases.
    std::vector<physics3d::BodyId> ids;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(body(i)->sleeping()) << "piece " << i << " rests";
        ids.push_back(body(i)->id());
    }
    EXPECT_FALSE(g.obj("falling").get_component<RigidBody>()->sleeping())
        << "a falling piece stays awake";
    g.run_for(0.5);
    EXPECT_NEAR(top.position().y, settled, 0.005f) << "the sleeping heap still holds its top";

    game::click_asphalt::tttt = 0; // the roller
    g.step(2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(body(i)->id(), ids[std::size_t(i)]) << "piece " << i << " keeps its body";
        EXPECT_TRUE(body(i)->sleeping()) << "and its sleep, untouched";
    }
    SceneObject& roller = g.obj("roller");
    SceneObject& bottom = g.obj("p0");
    // The roller is kinematic and moves only by these steps, 0.1 a frame for 3 units in all. It
    // meets the column after about 8 frames, and stepping in between lets the physics see each
    // contact instead of one jump.
    for (int i = 0; i < 30; ++i) {
        roller.translate({0.1f, 0, 0}, Space::world);
        g.step(1);
    }
    EXPECT_FALSE(body(0)->sleeping());
    EXPECT_GT(bottom.position().x, 0.5f) << "the roller pushes the piece it meets";
    game::click_asphalt::tttt = 0;
}

TEST(LinePainting, MarkersGoWhenThePainterTagEntersThem) {
    Game g;
    g.load(R"({"objects": [{"name": "painter", "tag": "white_trig",
        "components": [{"class": "SphereCollider"}]},
      {"name": "cone", "components": [{"class": "SphereCollider"}]},
      {"name": "cover", "components": [{"class": "BoxCollider", "trigger": true},
        {"class": "white_trig"}]}]})");
    // The cone goes first because the painter's entry removes the cover, after which this pointer
    // must not be used. The frame after each call gives a removal time to take effect before the
    // lookup.
    auto* cover = g.obj("cover").get_component<game::white_trig>();
    cover->on_trigger_enter(*g.obj("cone").get_component<Collider>());
    g.step(1);
    ASSERT_NE(g.rt.find("cover"), nullptr) << "another tag leaves it";
    cover->on_trigger_enter(*g.obj("painter").get_component<Collider>());
    g.step(1);
    EXPECT_EQ(g.rt.find("cover"), nullptr);
}

namespace {

// Scene for drawing asphalt: a camera 12 units up looking straight down, an optional floor, the
// fill bar, and the shovel and press at z -2. Tests choose a tool through the static and then drag
// with hold().
struct Drawing : Game {
    /// With `button`, a button covering the whole screen lies over the ground.
    explicit Drawing(bool floor, bool button = false) {
        // The floor's top is at y 0 and it reaches 10 units each way from the origin, so a pointer
        // at x 15 is off the ground.
        std::string ground = floor ? R"({"name": "floor", "position": [0, -0.5, 0],
            "scale": [20, 1, 20], "components": [{"class": "BoxCollider"}]},)"
                                   : "";
        if (button)
            ground += R"({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
                {"name": "tool", "components": [{"class": "LayoutRect", "size": [720, 1280]},
                  {"class": "Image"}, {"class": "Button"}]}]},)";
        load(R"({"templates": {"piece": {"name": "piece"}}, "objects": [)" + ground + R"(
              {"name": "cam", "tag": "MainCamera", "position": [0, 12, 0],
               "rotation": [90, 0, 0], "components": [{"class": "Camera"}]},
              {"name": "bar", "components": [{"class": "Image"}, {"class": "filler_bar"}]},
              {"name": "shovel", "position": [0, 0.6, -2]}, {"name": "press", "position": [0, 0.4, -2]},
              {"name": "shovel_panel", "active": false}, {"name": "fill_panel"},
              {"name": "draw", "components": [{"class": "LineRenderer"},
                {"class": "click_asphalt", "asphalt_cube": {"template": "piece"}, "move": 3,
                 "shovel": {"object": "shovel"}, "presser": {"object": "press"},
                 "shovel_panel": {"object": "shovel_panel"}, "fill_panel": {"object": "fill_panel"}}]}]})");
        step(1);
    }
    // Presses at the screen position of a world point and leaves the button down. A second call is
    // therefore a drag within the same press, and a new press needs an explicit release first.
    void hold(Vec3 at, int frames) {
        Vec3 s = Camera::main(rt)->world_to_screen(at);
        rt.input().pointer_move({s.x, s.y});
        rt.input().pointer_button(0, true);
        step(frames);
    }
};

} // namespace

TEST(AsphaltDrawing, HoldingOverNothingDrawsNothingAndHoldingStillKeepsFilling) {
    struct Case {
        bool floor;
        float expected_fill;
    } cases[] = {{false, 0}, {true, 150}};
    // Each case loads its own scene, so neither the pieces nor the fill carry over. Over the
    // floor, 300 frames at half a point each give 150, although the pointer never moves.
    for (const Case& c : cases) {
        Drawing g(c.floor);
        game::click_asphalt::tttt = 1;
        g.hold({2, 0, 3}, 300);
        EXPECT_FLOAT_EQ(game::filler_bar::greenz, c.expected_fill) << "floor " << c.floor;
        EXPECT_EQ(testing_support::count_named(g, "piece"), c.floor ? 300 : 0)
            << "a piece a frame, floor " << c.floor;
        if (c.floor) {
            SceneObject* piece = g.rt.find("piece");
            EXPECT_NEAR(distance(piece->position(), {2, 0, 3}), 0, 0.05f) << "on the ground";
            EXPECT_EQ(piece->rotation(), Quat::identity());
            EXPECT_NEAR(game::click_asphalt::xp1, 2, 0.05f);
            EXPECT_NEAR(game::click_asphalt::zp1, 3, 0.05f);
            EXPECT_FLOAT_EQ(g.obj("bar").get_component<Image>()->fill_amount(), 1)
                << "past 100 the bar shows full";
        }
    }
}

// A press that begins on a button pours nothing and draws no stroke, even after the button has
// gone from under the finger; the next press on the ground draws.
TEST(AsphaltDrawing, APressBegunOnAButtonIsNoStroke) {
    Drawing g(true, true);
    game::click_asphalt::tttt = 1;
    g.hold({2, 0, 3}, 20);
    g.obj("Canvas/tool").set_active(false);
    g.step(20);
    EXPECT_EQ(testing_support::count_named(g, "piece"), 0);
    EXPECT_TRUE(g.rt.find("draw")->get_component<game::click_asphalt>()->path().empty());
    // The release needs a frame of its own, so that the next hold counts as a new press and not as
    // more of the one that began on the button.
    g.rt.input().pointer_button(0, false);
    g.step(1);
    g.hold({2, 0, 3}, 10);
    EXPECT_EQ(testing_support::count_named(g, "piece"), 10) << "a press on the ground";
    EXPECT_FALSE(g.rt.find("draw")->get_component<game::click_asphalt>()->path().empty());
}

// The shovel and the press go to the path's end at their speed, keeping their height; a
// pointer that has moved off the ground leaves them heading for the last point drawn.
TEST(AsphaltDrawing, ShovelAndPressGoToThePathsEndEvenAfterThePointerLeavesTheGround) {
    Drawing g(true);
    game::click_asphalt::tttt = 2;
    const Vec3 end{2, 0, 3};
    // Measures how far a tool has gone from its start at (0, y, -2), where y is the tool's own
    // starting height. A change of height would show up as extra distance.
    auto gone = [&](const char* name, float y) {
        return distance(g.obj(name).position(), Vec3{0, y, -2});
    };
    g.hold(end, 30);
    EXPECT_NEAR(gone("shovel", 0.6f), 1.5f, 1e-3f) << "3 units a second";
    EXPECT_TRUE(g.obj("shovel_panel").active_self());
    EXPECT_FALSE(g.obj("fill_panel").active_self());
    // Off the floor no new point can be drawn, so the target stays at (2, 3) in x and z. That is
    // about 5.39 units from the start, so after 60 frames and 3 units the shovel is still on its
    // way.
    g.hold({15, 0, 0}, 30);
    EXPECT_NEAR(gone("shovel", 0.6f), 3, 1e-3f) << "on to the last point drawn";
    EXPECT_EQ(g.obj("shovel").position().y, 0.6f);
    EXPECT_EQ(gone("press", 0.4f), 0) << "not its tool";

    // The tool changes while the button is still down and the pointer is still off the floor, so
    // the press can only be following the path drawn earlier.
    game::click_asphalt::tttt = 3;
    g.hold({15, 0, 0}, 30);
    EXPECT_NEAR(gone("press", 0.4f), 1.5f, 1e-3f);
    Vec3 p = g.obj("press").position(), towards = (Vec3{2, 0.4f, 3} - Vec3{0, 0.4f, -2});
    // Compares directions only: a dot product above 0.9999 means within about 0.8 degrees of the
    // line to the path's end.
    EXPECT_GT(dot((p - Vec3{0, 0.4f, -2}).normalized(), towards.normalized()), 0.9999f);
    EXPECT_EQ(game::filler_bar::greenz, 0) << "no filling without the fill tool";
    g.rt.input().pointer_button(0, false);
    g.step(30);
    EXPECT_NEAR(gone("press", 0.4f), 1.5f, 1e-3f) << "only while held";
}

TEST(RepairTools, TheShovelTurnsTowardsThePotholeByItsRate) {
    Game g;
    g.load(R"({"objects": [{"name": "centre", "position": [10, 0, 0]},
      {"name": "shovel", "components": [{"class": "shovel_repair",
        "pothole_centre": {"object": "centre"}, "RotationSpeed": 3}]}]})");
    SceneObject& shovel = g.obj("shovel");
    g.step(1);
    // A twentieth of the way from facing +z to facing +x: 4.5 of the 90 degrees.
    Vec3 f = shovel.rotation() * Vec3{0, 0, 1};
    // Taking x over z gives the heading from +z towards +x in degrees, so the check covers the
    // direction of the turn as well as its size.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 4.5f, 0.05f);
    g.run_for(3);
    f = shovel.rotation() * Vec3{0, 0, 1};
    // If each frame closes a twentieth of the angle left, 181 frames leave about 0.008 of the 90
    // degrees, well inside the 0.8 or so that this bound allows.
    EXPECT_GT(dot(f, Vec3{1, 0, 0}), 0.9999f);
}
