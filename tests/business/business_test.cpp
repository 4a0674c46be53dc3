// SPDX-License-Identifier: MIT
// Businessman and salesman: the self-drawing chart and its colours, the clock-driven rocking
// and bobbing, the key and button handlers, and the salesman's knock-swing-knock-door sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"
#include "games/business/business.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Exercises the businessman and salesman behaviours by loading small JSON scenes, stepping the
// engine a frame at a time and reading the result back from scene objects and component fields.
// The chart and hand tests run a behaviour to its end and record the frames at which objects are
// shown or hidden, while the motion test recomputes the expected pose from the same game clock the
// components use. Handlers meant for buttons or animation events are called directly, and keys go
// in as input events that take effect on the next step. Each test has its own Game, so no scene
// carries over.
template <class T> T& comp(Game& g, const std::string& path) {
    return *g.obj(path).get_component<T>();
}
// Looks the field up by name in the component's class info and dumps it as JSON. The lookup result
// is used without a check, so the name has to be one the class registers.
Json field(const Component& c, const char* name) {
    return c.class_info()->find_field(name)->dump(c);
}
// Shifts the sine from -1..1 to 0..1 so it can serve as a lerp factor: a sine of 0 gives 0.5,
// which puts the pen's lerp(1.5, 2.5) back at its start height of 2. It reads the clock at the
// moment of the call, so it has to be called after the step it is compared with.
float swing(float rate, const Game& g) {
    return (static_cast<float>(std::sin(rate * g.rt.game_time())) + 1) / 2;
}

// The marker starts at height 0 and runs through three points: up, down through its start,
// and the end level with the start.
const char* k_chart = R"({"templates": {"dot": {"name": "dot", "components": [{"class": "Image"}]}},
  "objects": [
    {"name": "p0", "position": [10, 10, 5]}, {"name": "p1", "position": [20, -10, 0]},
    {"name": "p2", "position": [30, 0, 0]},
    {"name": "dots"}, {"name": "area"}, {"name": "fail", "active": false},
    {"name": "marker", "components": [{"class": "businessman_stock", "speed": 60,
      "points": [{"object": "p0"}, {"object": "p1"}, {"object": "p2"}],
      "stock_line": {"template": "dot"}, "a": {"object": "dots"},
      "fail_panel": {"object": "fail"}, "g": {"object": "area"}}]}]})";

} // namespace

TEST(BusinessmanStock, DrawsThroughEveryPointWithColouredDotsAndFailsOnce) {
    Game g;
    g.load(k_chart);
    auto& stock = comp<game::businessman_stock>(g, "marker");
    SceneObject& dots = g.obj("dots");
    // The colours are compared exactly, so the alpha is written as the same 100/255 division
    // rather than as a rounded decimal.
    const Color green{0, 1, 0, 100.0f / 255}, red{1, 0, 0, 100.0f / 255};

    g.step();
    EXPECT_EQ(dots.child_count(), 1) << "a dot every frame";
    EXPECT_EQ(dots.child(0)->position(), g.obj("marker").position());
    // p0 has a depth of 5, so a z of 0 after moving towards it shows that the point's depth is
    // dropped.
    EXPECT_EQ(g.obj("marker").position().z, 0) << "moves in the x-y plane";
    EXPECT_EQ(dots.child(0)->get_component<Image>()->color, green)
        << "coloured before it is made: the marker already rose";

    // Starts at 1 for the step already taken. The limit of 400 frames makes a chart that never
    // ends fail at the assertion below instead of looping forever.
    int frames = 1, x_was = 0;
    std::vector<Color> colours;
    while (frames < 400 && !g.obj("fail").active_self()) {
        g.step();
        ++frames;
        EXPECT_GE(stock.x, x_was) << "points are passed in order";
        EXPECT_LE(stock.x - x_was, 1);
        x_was = stock.x;
        // The newest dot is the last child, so this records one colour for each frame in drawing
        // order.
        colours.push_back(dots.child(dots.child_count() - 1)->get_component<Image>()->color);
    }
    ASSERT_TRUE(g.obj("fail").active_self());
    // The index has gone from 0 through all three points, so it ends one past the last valid
    // index.
    EXPECT_EQ(stock.x, 3);
    EXPECT_FALSE(g.obj("area").active_self());
    EXPECT_NE(std::find(colours.begin(), colours.end(), green), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), red), colours.end());
    // The last leg climbs from -10 to 0 and is red on the way. At height 0 the marker is neither
    // above nor below its start, so no new colour is chosen.
    EXPECT_EQ(colours.back(), red) << "level with the start: the last colour stays";

    // Ended: shown once (hiding it again sticks), but a dot is still added every frame.
    g.obj("fail").set_active(false);
    // Counted after the end, so five more frames have to add exactly five dots while the hidden
    // panel stays hidden.
    int before = dots.child_count();
    g.step(5);
    EXPECT_FALSE(g.obj("fail").active_self());
    EXPECT_EQ(dots.child_count(), before + 5);
}

TEST(BusinessmanStock, TheEndNeedsEveryPoint) {
    Game g;
    g.load(k_chart);
    // The marker is carried past the last point's x without passing the first two.
    g.obj("marker").set_position({30, 0, 0});
    g.step(30);
    EXPECT_FALSE(g.obj("fail").active_self());
    // What ends the chart is the index reaching 3, not the marker's own x.
    EXPECT_LT(comp<game::businessman_stock>(g, "marker").x, 3);
}

TEST(BusinessmanMotions, HandAndHeadRockWithTheClockAndThePenBobs) {
    Game g;
    g.load(R"({"objects": [
        {"name": "hand", "rotation": [20, 30, 0], "components": [
          {"class": "businessman_hand", "speed": 2}]},
        {"name": "head", "rotation": [0, 0, 5], "components": [
          {"class": "salesman_head", "speed": 3, "z1": -20, "z2": 20}]},
        {"name": "pen", "position": [1, 2, 3], "components": [
          {"class": "businessman_pen", "speed": 4, "y_change": 0.5}]}]})");
    // Read before any step: the pen has taken its start height from the scene by the time loading
    // is done. With a y_change of 0.5 this gives the range 1.5 to 2.5 checked below.
    EXPECT_EQ(comp<game::businessman_pen>(g, "pen").yy, 2);
    g.step(20);
    const Vec3 head_before = g.obj("head").euler_angles();
    for (int i = 0; i < 3; ++i) {
        // Three samples, seven frames apart, catch the motions at different phases, so a pose that
        // is right at only one moment does not pass.
        g.step(7);
        // The x and y angles of 20 and 30 come from the scene and have to survive; only z rocks. A
        // sine of 0 gives a z of -27.5, halfway between -45 and -10.
        Quat want = Quat::euler(20, 30, lerp(-45.0f, -10.0f, swing(2, g)));
        // Directions are compared instead of Euler angles, because different angle triples can
        // describe one rotation. Forward and up together fix the whole orientation.
        EXPECT_LT(angle_between(g.obj("hand").forward(), want * Vec3::forward()), 0.05f);
        EXPECT_LT(angle_between(g.obj("hand").up(), want * Vec3::up()), 0.05f);
        Vec3 pen = g.obj("pen").position();
        EXPECT_NEAR(pen.y, lerp(1.5f, 2.5f, swing(4, g)), 1e-4f);
        EXPECT_EQ(pen.x, 1);
        EXPECT_EQ(pen.z, 3);
        EXPECT_EQ(g.obj("head").euler_angles(), head_before) << "still until move_head";
    }
    comp<game::salesman_head>(g, "head").move_head();
    g.step(3);
    // The head now follows the clock between -20 and 20 and no longer holds the 5 degrees from the
    // scene. It turns about z alone, so comparing the up direction is enough.
    Quat want = Quat::euler(0, 0, lerp(-20.0f, 20.0f, swing(3, g)));
    EXPECT_LT(angle_between(g.obj("head").up(), want * Vec3::up()), 0.05f);
}

TEST(BusinessmanControls, SmileButtonAndTheXAndZKeys) {
    Game g;
    g.load(R"({"objects": [
        {"name": "smile", "active": false}, {"name": "final", "active": false},
        {"name": "hand", "active": false}, {"name": "s", "active": false},
        {"name": "d", "active": false}, {"name": "o", "active": false},
        {"name": "body1"}, {"name": "body2", "active": false},
        {"name": "man", "components": [{"class": "businessman_smile",
          "smile": {"object": "smile"}, "final_panel": {"object": "final"}}]},
        {"name": "seller", "components": [{"class": "salesman_control",
          "hand": {"object": "hand"}, "s": {"object": "s"}, "d": {"object": "d"},
          "o": {"object": "o"}, "body1": {"object": "body1"}, "body2": {"object": "body2"}}]}]})");
    comp<game::businessman_smile>(g, "man").smile_face();
    EXPECT_TRUE(g.obj("smile").active_self());
    EXPECT_FALSE(g.obj("final").active_self());

    // Both components react to X in the same step: the businessman's final panel and the
    // salesman's hand appear together.
    g.rt.input().key_event(Key::x, true);
    g.step();
    EXPECT_TRUE(g.obj("final").active_self());
    EXPECT_TRUE(g.obj("hand").active_self());
    EXPECT_FALSE(g.obj("s").active_self()) << "Z alone shows the three";

    // X is still held down here, so Z is tested on top of it. Z also swaps the two bodies, hiding
    // body1 as body2 appears.
    g.rt.input().key_event(Key::z, true);
    g.step();
    for (const char* n : {"s", "d", "o", "body2"}) EXPECT_TRUE(g.obj(n).active_self()) << n;
    EXPECT_FALSE(g.obj("body1").active_self());
}

namespace {
// The salesman's hand at the origin: the door's knocking place at x 5, the swing between
// x 2 (point 2) and `p1_x` (point 1), the final point below.
std::string hand_scene(float p1_x) {
    // The scene is joined from two raw strings around the one value that varies. With 5, point 1
    // lies at the knocking place and the swing spans 2 to 5; with 2, both swing points coincide.
    return R"({"objects": [
        {"name": "door_point", "position": [5, 0, 0]},
        {"name": "lerp1", "position": [)" +
           std::to_string(p1_x) + R"(, 0, 0]}, {"name": "lerp2", "position": [2, 0, 0]},
        {"name": "final", "position": [3, -4, 0]},
        {"name": "knock1", "active": false}, {"name": "knock2", "active": false},
        {"name": "door"},
        {"name": "hand", "components": [{"class": "salesman_hand", "speed": 10,
          "lerp_speed": 6, "speed2": 8, "hand_point": {"object": "door_point"},
          "knock_effect": {"object": "knock1"}, "knock_effect2": {"object": "knock2"},
          "hand_lerp_point1": {"object": "lerp1"}, "hand_lerp_point2": {"object": "lerp2"},
          "final_point": {"object": "final"}, "closed_door": {"object": "door"}}]}]})";
}
bool flag(Game& g, const char* name) {
    return field(comp<game::salesman_hand>(g, "hand"), name).get<bool>();
}
} // namespace

TEST(SalesmanHand, KnocksSwingsKnocksAgainAndOpensTheDoor) {
    Game g;
    g.load(hand_scene(5));
    auto& hand = comp<game::salesman_hand>(g, "hand");
    g.step(10);
    // Ten frames at 10 units a second and 60 frames a second cover about 1.67 of the 5 units to
    // the door, so no knock may have happened yet.
    EXPECT_NEAR(g.obj("hand").position().x, 10 * 10 / 60.0f, 1e-3f) << "approaching";
    EXPECT_FALSE(g.obj("knock1").active_self());
    int frame = 10, first = -1, second = -1, opened = -1;
    // A value of -1 means "not seen yet". Each event keeps the first frame it was seen on, and the
    // loop stops once the door is hidden or at frame 1200.
    for (; frame < 1200 && opened < 0; ++frame) {
        g.step();
        if (first < 0 && g.obj("knock1").active_self()) first = frame;
        if (second < 0 && g.obj("knock2").active_self()) second = frame;
        if (opened < 0 && !g.obj("door").active_self()) opened = frame;
        // Applies only from the first knock until the second, since the approach and the final
        // drop leave the range 2 to 5. The small tolerance absorbs rounding at the ends.
        if (first >= 0 && second < 0) {
            float x = g.obj("hand").position().x;
            EXPECT_GE(x, 2 - 1e-3f) << "swinging between its two points";
            EXPECT_LE(x, 5 + 1e-3f);
        }
    }
    ASSERT_GT(first, 0);
    EXPECT_EQ(hand.x, 2);
    ASSERT_GT(second, first) << "the second knock after the swing reached point 2 and came back";
    ASSERT_GT(opened, second);
    // Exact equality: the hand lands on the final point itself and does not merely come close to
    // it.
    EXPECT_EQ(g.obj("hand").position(), g.obj("final").position());
    EXPECT_TRUE(flag(g, "f"));
    g.step(30);
    EXPECT_EQ(g.obj("hand").position(), g.obj("final").position()) << "stays at the end";
}

TEST(SalesmanHand, SwingPointsSharingTheirXKnockTwiceAtOnce) {
    Game g;
    g.load(hand_scene(2));
    int first = -1, second = -1;
    // The hand still has to travel 5 units to the door before the first knock, about 30 frames at
    // speed 10, so the limit of 300 leaves ample room.
    for (int frame = 0; frame < 300 && second < 0; ++frame) {
        g.step();
        if (first < 0 && g.obj("knock1").active_self()) first = frame;
        if (second < 0 && g.obj("knock2").active_self()) second = frame;
    }
    ASSERT_GT(first, 0);
    EXPECT_LE(second - first, 1) << "both swing tests pass as soon as the swing is at x 2";
    EXPECT_TRUE(flag(g, "e"));
}
