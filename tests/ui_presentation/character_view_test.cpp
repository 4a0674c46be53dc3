// SPDX-License-Identifier: MIT
// The character view panel: arrows through the four views, the label, and the four triggers.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "support/test_support.hpp"
#include "ui/character_view.hpp"

using namespace engine;
using game::UIManager;
using testing_support::Game;

namespace {

// A figure turned to a yaw of 5, a label the scene wrote, and a controller with the four
// triggers leading from any state to Idle, Walk, Run and Bow.
const char* k_view = R"({
  "controllers": { "figure": {
    "parameters": { "idleTrigger": "trigger", "walkTrigger": "trigger",
                    "runTrigger": "trigger", "bowTrigger": "trigger" },
    "layers": [ { "name": "Base Layer", "default": "Idle",
      "states": [ "Idle", "Walk", "Run", "Bow" ],
      "transitions": [ { "from": "*", "to": "Idle", "when": ["idleTrigger"] },
                       { "from": "*", "to": "Walk", "when": ["walkTrigger"] },
                       { "from": "*", "to": "Run", "when": ["runTrigger"] },
                       { "from": "*", "to": "Bow", "when": ["bowTrigger"] } ] } ] } },
  "objects": [
    { "name": "figure", "rotation": [0, 5, 0],
      "components": [ { "class": "AnimationController", "controller": "figure" } ] },
    { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [
      { "name": "label", "components": [ { "class": "LayoutRect" },
        { "class": "TextLabel", "text": "Character" } ] } ] },
    { "name": "view", "components": [ { "class": "UIManager",
        "character": { "object": "figure" },
        "characterAnimator": { "component": "AnimationController", "object": "figure" },
        "viewStatusText": { "component": "TextLabel", "object": "ui/label" } } ] } ] })";

// Each test gets this scene afresh, loaded and stepped once. The UIManager is owned by the scene
// in g, so the pointer is good only while g lives. Tests press through view but read the results
// off the label and the figure, which proves that a press reaches the scene and not just the
// manager's own state.
struct CharacterView : ::testing::Test {
    Game g;
    UIManager* view = nullptr;
    void SetUp() override {
        g.load(k_view);
        g.step();
        view = g.obj("view").get_component<UIManager>();
    }
    // Looks the objects up on each call and follows the component pointer unchecked, so the scene
    // must keep a TextLabel at ui/label.
    std::string label() { return g.obj("ui/label").get_component<TextLabel>()->text; }
    float yaw() { return g.obj("figure").euler_angles().y; }
};

} // namespace

// Four presses make a full round: left goes right, back, left, front, and right runs the same ring
// backwards. Both loops share one scene, so each press starts where the one before it ended.
TEST_F(CharacterView, ArrowsWalkRoundTheFourViews) {
    // Before any press the scene's label and rotation are left alone.
    EXPECT_EQ(label(), "Character");
    EXPECT_NEAR(yaw(), 5, 1e-3f);
    // The state is already the front view although the figure stands at 5 and not at 342: the two
    // agree only once an arrow has been pressed.
    EXPECT_EQ(view->view(), UIManager::ViewState::frontView);

    struct Step {
        const char* text;
        float yaw;
    };
    // The yaws are not evenly spaced (342 to 60 is 78 degrees, 60 to 150 is 90, 150 to 260 is
    // 110), so turning by a fixed amount per press would fail here.
    const Step left[] = {
        {"Right View", 60}, {"Back View", 150}, {"Left View", 260}, {"Front View", 342}};
    for (const Step& s : left) {
        SCOPED_TRACE(s.text);
        view->LeftArrow();
        EXPECT_EQ(label(), s.text);
        EXPECT_NEAR(yaw(), s.yaw, 1e-3f);
    }
    // Relies on the left round having ended at the front view. The first press right then gives
    // the left view at 260.
    const Step right[] = {
        {"Left View", 260}, {"Back View", 150}, {"Right View", 60}, {"Front View", 342}};
    for (const Step& s : right) {
        SCOPED_TRACE(s.text);
        view->RightArrow();
        EXPECT_EQ(label(), s.text);
        EXPECT_NEAR(yaw(), s.yaw, 1e-3f);
    }
}

TEST_F(CharacterView, OppositeArrowsUndoEachOtherFromEveryView) {
    // Listed in the order the left arrow visits them, so the search below needs at most one press
    // per view. A state the arrow never reached would keep that loop going for ever.
    const UIManager::ViewState views[] = {
        UIManager::ViewState::frontView, UIManager::ViewState::rightView,
        UIManager::ViewState::backView, UIManager::ViewState::LeftView};
    // Once round, so the front view's label is written too.
    for (int i = 0; i < 4; ++i) view->LeftArrow();
    for (auto start : views) {
        SCOPED_TRACE(static_cast<int>(start));
        while (view->view() != start) view->LeftArrow();
        // Taken before the two pairs of presses. The label is compared after left then right, the
        // yaw after right then left, and the state after both.
        const std::string text = label();
        const float y = yaw();
        view->LeftArrow();
        view->RightArrow();
        EXPECT_EQ(view->view(), start);
        EXPECT_EQ(label(), text);
        view->RightArrow();
        view->LeftArrow();
        EXPECT_EQ(view->view(), start);
        EXPECT_NEAR(yaw(), y, 1e-3f);
    }
}

// Uses a second Game because the fixture's scene has already started with the default yaws.
TEST_F(CharacterView, SceneYawsAreReadWhenItStarts) {
    Game other;
    std::string scene = k_view;
    // 21 is the length of the text being replaced, from the quote before class to the comma after
    // UIManager. That text must stay spelled the same in k_view, because replace throws when find
    // comes back empty-handed.
    scene.replace(scene.find(R"("class": "UIManager",)"), 21,
                  R"("class": "UIManager", "rightYRotationValue": 90, "frontYRotationValue": 0,)");
    other.load(scene);
    other.step();
    auto& v = *other.obj("view").get_component<UIManager>();
    // One press left from the front lands on the right view, now 90 instead of 60, and one press
    // right returns to the front, now 0 instead of 342.
    v.LeftArrow();
    EXPECT_NEAR(other.obj("figure").euler_angles().y, 90, 1e-3f);
    v.RightArrow();
    EXPECT_NEAR(other.obj("figure").euler_angles().y, 0, 1e-3f);
}

TEST_F(CharacterView, ButtonsFireTheirTriggers) {
    auto& anim = *g.obj("figure").get_component<AnimationController>();
    // Plain functions rather than member pointers: GCC's alignment check misreads calls
    // through pointers to members.
    struct Case {
        void (*press)(UIManager&);
        const char* state;
    };
    // Idle comes last because it is the default state: tested first, it would pass even if its
    // trigger did nothing.
    const Case cases[] = {{[](UIManager& v) { v.TriggerWalk(); }, "Walk"},
                          {[](UIManager& v) { v.TriggerRun(); }, "Run"},
                          {[](UIManager& v) { v.TriggerBow(); }, "Bow"},
                          {[](UIManager& v) { v.TriggerIdle(); }, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The press only fires the trigger; the controller is given one frame to take the
        // transition before its state is read.
        c.press(*view);
        g.step();
        EXPECT_EQ(anim.state_name(), c.state);
    }
    EXPECT_EQ(g.log.count(LogLevel::warning, ""), 0) << "every trigger name is known";
}
