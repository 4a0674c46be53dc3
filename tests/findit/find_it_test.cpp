// SPDX-License-Identifier: MIT
// Find it: the click detectors, the items' pops and what they leave behind.
#include <gtest/gtest.h>

#include "frame/level_buttons.hpp"
#include "games/findit/find_it.hpp"
#include "games/findit/jungle.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// The flags are static and shared by all tests in the process, so a test that reads them clears
// them first; otherwise an item found earlier would still count as found.
void clear_flags() {
    game::find_it_football_size::a = game::find_it_guitar_size::a = game::find_it_gun_size::a =
        false;
    game::jungle_go_up::b = game::jungle_go_up_torch::b = false;
    game::find_level_finish::b = false;
}

// An orthographic camera looking along +z at the three items, a tagged item without a body,
// an untagged body, and the found-state objects and the effect template.
std::string clicks_scene(const std::string& detector, const std::string& fields = "") {
    // The fields are pasted directly after the class name's closing quote, so a non-empty string
    // must begin with a comma. The camera shows 8 units above and below its centre, which keeps
    // the objects at y = 4 and y = -4 in view and clickable. The "bodiless" object carries the
    // football tag to separate the need for a body from the need for a tag.
    return R"({"templates": {"fx": {"name": "fx"}}, "objects": [
        {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"class": "Camera", "orthographic": true, "orthographic_size": 8}]},
        {"name": "guitar", "tag": "guitar", "position": [-3, 4, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "gun", "tag": "gun", "position": [3, 4, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "football", "tag": "football", "position": [0, -4, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "bodiless", "tag": "football", "position": [-3, -4, 0], "components": [
            {"class": "BoxCollider"}]},
        {"name": "rock", "position": [3, -4, 0], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": true}]},
        {"name": "shown_guitar", "active": false}, {"name": "shown_gun", "active": false},
        {"name": "shown_football", "active": false},
        {"name": "detector", "components": [{"class": ")" +
           detector + "\"" + fields + "}]}]}";
}

// Begins with a comma because clicks_scene appends it to the detector's class entry. The scene
// itself holds no object called "fx", so finding one later proves that the template was spawned.
const char* k_reveal_fields = R"(, "e": {"template": "fx"}, "guitar": {"object": "shown_guitar"},
    "gun": {"object": "shown_gun"}, "football": {"object": "shown_football"})";

// The case table fills this by position, so the order of the members must match both the table and
// flags().
struct Flags {
    bool guitar, gun, football, football_marker, gun_marker;
};

Flags flags() {
    return {game::find_it_guitar_size::a, game::find_it_gun_size::a, game::find_it_football_size::a,
            game::jungle_go_up::b, game::jungle_go_up_torch::b};
}

} // namespace

// Every case compares all five flags, so a click that also sets another item's flag fails. The
// gun, for example, must give its own flag and the gun marker and leave the other three false.
TEST(FindItClick, EachTagSetsItsItemAndOnlyTheFootballAndGunStartMarkers) {
    struct Case {
        const char* click;
        Flags expect;
    };
    const Case cases[] = {
        {"guitar", {true, false, false, false, false}},
        {"gun", {false, true, false, false, true}},
        {"football", {false, false, true, true, false}},
        {"bodiless", {false, false, false, false, false}},
        {"rock", {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        // Clearing before each case keeps the flags set by the case before from passing or failing
        // this one.
        clear_flags();
        Game g;
        g.load(clicks_scene("find_it_object"));
        g.step();
        g.click(c.click);
        Flags f = flags();
        EXPECT_EQ(f.guitar, c.expect.guitar);
        EXPECT_EQ(f.gun, c.expect.gun);
        EXPECT_EQ(f.football, c.expect.football);
        EXPECT_EQ(f.football_marker, c.expect.football_marker);
        EXPECT_EQ(f.gun_marker, c.expect.gun_marker);
    }
}

TEST(FindItClick, TheStoredRayIsCastAgainEveryFrame) {
    clear_flags();
    Game g;
    g.load(clicks_scene("find_it_object"));
    // The guitar is in view during these frames, so a ray cast from some default screen point
    // could have found it.
    g.step(5);
    EXPECT_FALSE(game::find_it_guitar_size::a) << "before any click the ray hits nothing";
    g.click("rock");
    // The rock is taken away after the click, which leaves the stored ray pointing at an empty
    // place.
    g.obj("rock").set_active(false);
    g.step();
    EXPECT_FALSE(game::find_it_guitar_size::a);
    // An item moved under the old click is found without a new one.
    g.obj("guitar").set_position({3, -4, 0});
    // The guitar now stands where the rock was, at (3, -4), and no click follows. Only casting the
    // old ray again can find it.
    g.step(3);
    EXPECT_TRUE(game::find_it_guitar_size::a);
}

TEST(FindItClick, InstantRevealShowsTheTaggedObjectAndHidesWhatWasHit) {
    clear_flags();
    Game g;
    g.load(clicks_scene("cup_destroy_click", k_reveal_fields));
    g.step();
    g.click("gun");
    EXPECT_TRUE(g.obj("shown_gun").active_self());
    EXPECT_FALSE(g.obj("shown_guitar").active_self());
    EXPECT_FALSE(g.obj("gun").active_self());
    SceneObject* fx = g.rt.find("fx");
    ASSERT_NE(fx, nullptr) << "the effect is left behind";
    // The effect must appear where the gun stood, not at the origin.
    EXPECT_LT(distance(fx->position(), {3, 4, 0}), 1e-4f);
    EXPECT_FALSE(game::find_it_gun_size::a) << "no pop: the flags stay clear";

    g.click("rock");
    g.click("bodiless");
    EXPECT_TRUE(g.obj("rock").active_self()) << "another tag: nothing";
    EXPECT_TRUE(g.obj("bodiless").active_self()) << "no body: nothing";
    EXPECT_FALSE(g.obj("shown_football").active_self());
    // The gun's effect is the only one expected; a second would mean that the rock or the bodiless
    // object had set one off.
    int effects = 0;
    for (auto* o : g.rt.all_objects()) effects += o->name() == "fx";
    EXPECT_EQ(effects, 1);
}

namespace {

// The "gun" field names the object to reveal for all three item classes, and only the football
// gets a fireworks link. The item stands at (1, 2, 3) so that an effect left at the origin is
// noticed. The finished text must fit the buffer, since snprintf cuts off what is too long and the
// scene would no longer parse.
std::string item_scene(const char* cls, Vec3 scale, float xs, float ys) {
    char buf[1200];
    std::snprintf(buf, sizeof buf, R"({"templates": {"fx": {"name": "fx"}}, "objects": [
        {"name": "found", "active": false}, {"name": "fireworks", "active": false},
        {"name": "item", "position": [1, 2, 3], "scale": [%g, %g, %g], "components": [
            {"class": "%s", "e": {"template": "fx"}, "gun": {"object": "found"},
             "x_speed": %g, "y_speed": %g%s}]}]})",
                  scale.x, scale.y, scale.z, cls, xs, ys,
                  std::string(cls) == "find_it_football_size"
                      ? R"(, "fireworks": {"object": "fireworks"})"
                      : "");
    return buf;
}

struct PopTrace {
    std::vector<Vec3> scales; ///< every frame while the item was active
    bool done = false;
};

// Each scale is recorded before its step, so the first entry is the size before the pop and the
// last is the size in the item's final active frame. If the item is still active after max_frames,
// the loop ends and done stays false, so a pop that never finishes fails the test instead of
// hanging it.
PopTrace pop(Game& g, int max_frames = 600) {
    PopTrace t;
    for (int i = 0; i < max_frames && g.obj("item").active_self(); ++i) {
        t.scales.push_back(g.obj("item").local_scale());
        g.step();
    }
    t.done = !g.obj("item").active_self();
    return t;
}

} // namespace

TEST(FindItPop, EachItemStretchesOneWayThenTheOtherAndIsDone) {
    struct Case {
        const char* cls;
        bool* found;
        Vec3 start;
        float xs, ys;
        // Phase 1 narrows x and grows y (football, gun) or widens x and flattens y (guitar).
        bool narrows_first;
    };
    // Each row points at its class's static flag, so setting it through the pointer starts the pop
    // without a click or a detector in the scene.
    const Case cases[] = {
        {"find_it_football_size", &game::find_it_football_size::a, {2, 3, 1}, 4, 6, true},
        {"find_it_guitar_size",
         &game::find_it_guitar_size::a,
         {0.11f, 0.08f, 0.1f},
         0.05f,
         0.15f,
         false},
        {"find_it_gun_size", &game::find_it_gun_size::a, {0.055f, 0.06f, 0.1f}, 0.03f, 0.08f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        clear_flags();
        Game g;
        g.load(item_scene(c.cls, c.start, c.xs, c.ys));
        // Twenty frames with the flag clear must leave the size alone, which shows that the pop
        // waits for the flag and not for time.
        g.step(20);
        EXPECT_LT(distance(g.obj("item").local_scale(), c.start), 1e-6f) << "hidden: no pop";
        *c.found = true;
        PopTrace t = pop(g);
        ASSERT_TRUE(t.done);
        ASSERT_GT(t.scales.size(), 10u);
        // The frame of the widest narrowing (or flattening) splits the two phases.
        size_t turn = 0;
        // Finds the frame where the axis that grows first peaks: y for the football and gun, x for
        // the guitar. Heights of 3, 5, 7, 6 would give turn = 2. The strict comparison keeps the
        // first frame if the peak value repeats.
        for (size_t i = 0; i < t.scales.size(); ++i) {
            float v = c.narrows_first ? t.scales[i].y : t.scales[i].x;
            if (v > (c.narrows_first ? t.scales[turn].y : t.scales[turn].x)) turn = i;
        }
        // The last entry was taken while the item was still active, so it shows the second phase's
        // result before the item goes.
        Vec3 mid = t.scales[turn], end = t.scales.back();
        if (c.narrows_first) {
            EXPECT_LT(mid.x, c.start.x) << "narrowed";
            EXPECT_GT(mid.y, c.start.y) << "grew tall";
            EXPECT_GT(end.x, mid.x) << "then widened";
            EXPECT_LT(end.y, mid.y) << "and flattened";
        } else {
            EXPECT_GT(mid.x, c.start.x);
            EXPECT_LT(mid.y, c.start.y);
            EXPECT_LT(end.x, mid.x);
            EXPECT_GT(end.y, mid.y);
        }
        EXPECT_GT(mid.z, c.start.z) << "z grows in the first phase";
        EXPECT_LT(end.z, mid.z) << "and shrinks in the second";
        EXPECT_TRUE(g.obj("found").active_self());
        SceneObject* fx = g.rt.find("fx");
        ASSERT_NE(fx, nullptr);
        EXPECT_LT(distance(fx->position(), {1, 2, 3}), 1e-4f);
        // The guitar and gun go through the same checks with the opposite expectation: no
        // fireworks and no end of the level.
        bool football = std::string(c.cls) == "find_it_football_size";
        EXPECT_EQ(g.obj("fireworks").active_self(), football);
        EXPECT_EQ(game::find_level_finish::b, football) << "only the football ends the level";
    }
}

TEST(FindItPop, AClosedGateStaysClosedInBothPhases) {
    clear_flags();
    Game g;
    // y starts below 2.5: the football's y-shrinking gate v4 closes in the first frame, so
    // after growing tall in phase 1 its height never shrinks in phase 2.
    g.load(item_scene("find_it_football_size", {2, 2.4f, 1}, 4, 6));
    // Set after the load, because creating an item can clear its flag, as the guitar's does.
    game::find_it_football_size::a = true;
    PopTrace t = pop(g);
    ASSERT_TRUE(t.done);
    // The item is only inactive after its pop, not destroyed, so its component can still be read.
    auto* item = g.obj("item").get_component<game::find_it_football_size>();
    EXPECT_EQ(item->v4, 0.0f);
    EXPECT_EQ(item->v2, 0.0f);
    float top = 0;
    for (Vec3 s : t.scales) top = std::max(top, s.y);
    // Growing from 2.4 to more than 5 proves that the first phase ran; without this, a height that
    // never changed would pass the next check.
    EXPECT_GT(top, 5);
    // Exact equality is intended: the height is left untouched after its peak, and even one
    // shrinking step would make the last value smaller.
    EXPECT_EQ(t.scales.back().y, top) << "the height stopped for good when phase 1 ended";
}

// Both flags are set before the load, as a finished round would leave them, and are checked before
// any step, so the clearing must happen while the scene loads.
TEST(FindItPop, AReloadHidesWhatTheRoundBeforeFound) {
    clear_flags();
    game::find_it_guitar_size::a = true;
    game::find_it_guitar_size::b = true;
    Game g;
    g.load(item_scene("find_it_guitar_size", {0.11f, 0.08f, 0.1f}, 0.05f, 0.15f));
    EXPECT_FALSE(game::find_it_guitar_size::a) << "a new round has found nothing";
    EXPECT_FALSE(game::find_it_guitar_size::b);
    // A flag left true would start the pop within these 30 frames and move x away from 0.11.
    g.step(30);
    EXPECT_FLOAT_EQ(g.obj("item").local_scale().x, 0.11f) << "hidden until tapped";
}
