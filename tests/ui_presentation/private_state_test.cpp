// SPDX-License-Identifier: MIT
// The components' own state is in the dump of a live scene, and scene files cannot set it.
#include <gtest/gtest.h>

#include "support/test_support.hpp"

using engine::Json;
using testing_support::Game;

namespace {

// Returns a reference into the dump, so the caller must keep the dump in a variable for as long as
// it uses the fields. The first component of the class on that path wins. A miss records a failure
// without stopping the test.
const Json& fields(const Json& dump, const std::string& path, const std::string& cls) {
    for (auto& o : dump["objects"])
        if (o["path"] == path)
            for (auto& c : o["components"])
                if (c["class"] == cls) return c["fields"];
    // Static, so that the reference returned on a miss stays valid after the function ends.
    static const Json none;
    ADD_FAILURE() << path << " has no " << cls;
    return none;
}

} // namespace

TEST(PrivateState, PanelsAndImagesShowTheirOwnStateInTheDump) {
    Game g(testing_support::source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("panels", &err)) << err;
    g.run_for(1.0);
    const Json dump = g.rt.dump();
    const Json& panel = fields(dump, "ui/panel_left", "TweenMe");
    EXPECT_EQ(panel["isInited"], true);
    // A reference held by a component is dumped as the path of its object, and an empty one as
    // null.
    EXPECT_EQ(panel["rt"], "ui/panel_left");
    EXPECT_EQ(panel["cg"], nullptr);
    EXPECT_TRUE(panel["tweenId"].is_number_integer()) << panel;
    EXPECT_EQ(panel["origLocalPos"], Json({-177, 300}));
    EXPECT_EQ(panel["startingPos"][1], 300);
    EXPECT_EQ(fields(dump, "ui/panel_grow", "PlaneTweener")["isInited"], true);

    // A change needs more than 0.5 s since the last one, so the first comes just after 0.5 s and
    // the second would come just after 1 s, beyond this run.
    const Json& badge = fields(dump, "ui/top_bar/badge", "ImageBlinker");
    EXPECT_EQ(badge["img"], "ui/top_bar/badge");
    EXPECT_EQ(badge["sr"], nullptr);
    EXPECT_EQ(badge["count"], 1) << "one change in the first second at 0.5 s apart";
    EXPECT_GT(badge["lastBlinkTime"].get<float>(), 0.5f);

    const Json& rays = fields(dump, "world/rays", "RotatingBackground");
    // The rays turn at 20 degrees a second, so one second gives 20. The tolerance of 0.5 covers
    // one frame's turn of about 0.33.
    EXPECT_NEAR(rays["angleTilt"].get<float>(), 20.0f, 0.5f);
    EXPECT_EQ(rays["isIncreasing"], true);
    EXPECT_TRUE(rays.contains("initialAngle"));
}

TEST(PrivateState, CharacterViewShowsItsViewsAndTexts) {
    Game g(testing_support::source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("character_view", &err)) << err;
    g.step(2);
    g.click("ui/left_arrow");
    g.step(2);
    const Json dump = g.rt.dump();
    // The manager is found by class, so the test does not depend on which object of the scene
    // carries it. The path stays empty if there is none, and the assertion then ends the test
    // before the lookup.
    std::string manager;
    for (auto& o : dump["objects"])
        for (auto& c : o["components"])
            if (c["class"] == "UIManager") manager = o["path"];
    ASSERT_FALSE(manager.empty());
    const Json& f = fields(dump, manager, "UIManager");
    EXPECT_EQ(f["currentState"], 1) << "rightView after one left arrow";
    EXPECT_EQ(f["frontText"], "Front View");
    EXPECT_EQ(f["leftText"], "Left View");
    // Rotations are dumped as arrays, and index 1 is the yaw about y. These are the yaws the
    // arrows turn the figure to.
    EXPECT_NEAR(f["characterBackRotation"][1].get<float>(), 150, 1e-3f);
    EXPECT_NEAR(f["characterFrontRotation"][1].get<float>(), 342, 1e-3f);
}

// Each case loads a scene of one object with one component that sets one private field, and the
// whole load must be refused.
TEST(PrivateState, SceneFilesCannotSetIt) {
    struct Case {
        const char* cls;
        const char* field;
        const char* value;
    };
    // The values are raw JSON text, which is why the string value carries its own escaped quotes.
    const Case cases[] = {
        {"TweenMe", "isInited", "true"},
        {"TweenMe", "tweenId", "3"},
        {"PlaneTweener", "origLocalPos", "[0, 0]"},
        {"GlimImage", "img", "null"},
        {"ImageBlinker", "count", "2"},
        {"RotatingBackground", "angleTilt", "10"},
        {"UIManager", "currentState", "2"},
        {"UIManager", "frontText", "\"x\""},
        {"planet_enemy_generate", "t1", "1"},
        {"planet_enemy_generate", "t2", "1"},
        {"planet_enemy_generate", "m1", "1"},
        {"planet_enemy_generate", "m2", "1"},
        {"climb_control", "a", "true"},
        {"planet_rotator", "rotate_direction", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.field);
        Game g;
        std::string err;
        // The first case becomes {"objects": [{"name": "o", "components": [{"class": "TweenMe",
        // "isInited": true}]}]}.
        std::string scene =
            std::string(R"({"objects": [{"name": "o", "components": [{"class": ")") + c.cls +
            "\", \"" + c.field + "\": " + c.value + "}]}]}";
        EXPECT_FALSE(g.rt.load_scene_text("test", scene, &err));
        // The message is checked as well, so that a load failing for another reason, such as an
        // unknown class, does not count as a pass.
        EXPECT_NE(err.find(std::string("field '") + c.field + "': private"), std::string::npos)
            << err;
    }
}
