// SPDX-License-Identifier: MIT
// The road repair: the line painter walking its markers only while "Jump" is held and counting
// only the tagged ones up to the final scene, and the roller's passes drying the patch.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.hpp"
#include "games/repair/repair.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

struct Painting : Game {
    Painting() {
        std::string markers, refs;
        for (int i = 0; i < 27; ++i) {
            std::string n = "m" + std::to_string(i);
            markers += R"({"name": ")" + n + R"(", "tag": "whiteszzzz", "position": [0, 0, )" +
                       std::to_string(2 * (i + 1)) +
                       R"(], "components": [{"class": "BoxCollider", "trigger": true}]},)";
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
        painter = &obj("painter");
        mw = painter->get_component<game::move_white>();
    }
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
    g.step(60);
    EXPECT_NEAR(g.painter->position().z, 2.0f, 1e-3f) << "it waits at the first marker";
}

TEST(LinePainting, OnlyTaggedMarkersCountAndThe27thShowsTheFinalScene) {
    Painting g;
    g.enter("other");
    EXPECT_EQ(g.mw->reached(), 0);
    for (int i = 0; i < 26; ++i) g.enter("m" + std::to_string(i));
    EXPECT_EQ(g.mw->reached(), 26);
    EXPECT_FALSE(game::cam_repair::d);
    EXPECT_TRUE(g.painter->active_self());
    g.enter("m26");
    EXPECT_FALSE(g.painter->active_self());
    EXPECT_TRUE(game::cam_repair::d) << "the final camera view";
    EXPECT_TRUE(g.obj("level").active_self());
    EXPECT_FALSE(g.obj("paint_panel").active_self());
}

TEST(RoadRoller, TheFifthPassDriesThePatchAndThePromptWaitsForPainting) {
    Game g;
    g.load(R"({"objects": [
      {"name": "roller", "tag": "roller", "components": [{"class": "BoxCollider"}]},
      {"name": "wet"}, {"name": "dry", "active": false}, {"name": "prompt", "active": false},
      {"name": "patch", "components": [{"class": "BoxCollider", "trigger": true},
        {"class": "roller_detect", "rollerz": {"object": "wet"}, "dry_asphalt": {"object": "dry"},
         "t": {"object": "prompt"}}]}]})");
    auto* det = g.obj("patch").get_component<game::roller_detect>();
    auto& roller = *g.obj("roller").get_component<BoxCollider>();
    for (int i = 0; i < 4; ++i) det->on_trigger_enter(roller);
    EXPECT_TRUE(g.obj("wet").active_self()) << "four passes leave it wet";
    EXPECT_FALSE(g.obj("prompt").active_self());
    det->on_trigger_enter(roller);
    EXPECT_EQ(game::roller_detect::aaaa, 5);
    EXPECT_FALSE(g.obj("wet").active_self());
    EXPECT_TRUE(g.obj("dry").active_self());
    EXPECT_TRUE(g.obj("prompt").active_self());
    game::roller_detect::q = true;
    g.step();
    EXPECT_FALSE(g.obj("prompt").active_self()) << "painting has started";
}

namespace {

struct Drawing : Game {
    explicit Drawing(bool floor) {
        std::string ground = floor ? R"({"name": "floor", "position": [0, -0.5, 0],
            "scale": [20, 1, 20], "components": [{"class": "BoxCollider"}]},)"
                                   : "";
        load(R"({"templates": {"piece": {"name": "piece"}}, "objects": [)" + ground + R"(
              {"name": "cam", "tag": "MainCamera", "position": [0, 12, 0],
               "rotation": [90, 0, 0], "components": [{"class": "Camera"}]},
              {"name": "bar", "components": [{"class": "Image"}, {"class": "filler_bar"}]},
              {"name": "draw", "components": [{"class": "LineRenderer"},
                {"class": "click_asphalt", "asphalt_cube": {"template": "piece"}, "move": 3}]}]})");
        step(1);
    }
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
    for (const Case& c : cases) {
        Drawing g(c.floor);
        game::click_asphalt::tttt = 1;
        g.hold({2, 0, 3}, 300);
        EXPECT_FLOAT_EQ(game::filler_bar::greenz, c.expected_fill) << "floor " << c.floor;
        if (c.floor) {
            EXPECT_NEAR(game::click_asphalt::xp1, 2, 0.05f);
            EXPECT_NEAR(game::click_asphalt::zp1, 3, 0.05f);
            EXPECT_FLOAT_EQ(g.obj("bar").get_component<Image>()->fill_amount(), 1)
                << "past 100 the bar shows full";
        }
    }
}
