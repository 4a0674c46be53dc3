// SPDX-License-Identifier: MIT
// Picture helpers: setting a picture on an interface image and a world sprite, blinking on real
// time, and a background that turns or rocks, also at time scale 0.
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.hpp"
#include "ui/image_effects.hpp"

using namespace engine;
using game::GlimImage;
using game::ImageBlinker;
using testing_support::Game;

namespace {

// An object under a canvas carrying `components`.
std::string on_canvas(const std::string& components) {
    return R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ],
      "children": [ { "name": "pic", "components": [ { "class": "LayoutRect" }, )" +
           components + " ] } ] } ] }";
}

// The turn about z, in degrees, unwrapped to (-180, 180] around `near`.
float angle_near(const SceneObject& o, float near) {
    return near + delta_angle(near, o.euler_angles().z);
}

} // namespace

TEST(GlimImage, SetsAndReadsThePictureOnWhateverTheObjectDraws) {
    struct Case {
        const char* name;
        const char* components;
        bool image, sprite;
    };
    const Case cases[] = {
        {"image", R"({ "class": "Image", "sprite": "a" }, )", true, false},
        {"sprite", R"({ "class": "SpriteRenderer", "sprite": "b" }, )", false, true},
        {"both",
         R"({ "class": "Image", "sprite": "a" }, { "class": "SpriteRenderer", "sprite": "b" }, )",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.load(on_canvas(std::string(c.components) + R"({ "class": "GlimImage" })"));
        SceneObject& o = g.obj("ui/pic");
        auto& glim = *o.get_component<GlimImage>();
        EXPECT_TRUE(glim.enabled());
        // The interface image's picture wins when there are both.
        EXPECT_EQ(glim.Get(), c.image ? "a" : "b");
        glim.Set("star");
        if (c.image) {
            EXPECT_EQ(o.get_component<Image>()->sprite, "star");
        }
        if (c.sprite) {
            EXPECT_EQ(o.get_component<SpriteRenderer>()->sprite, "star");
        }
        EXPECT_EQ(glim.Get(), "star");
    }
}

TEST(GlimImage, AnObjectWithNothingToDrawIsRefused) {
    Game g;
    g.load(R"({ "objects": [ { "name": "bare", "components": [ { "class": "ImageBlinker",
        "images": ["a", "b"], "blinkTime": 0.1 } ] } ] })");
    auto& blink = *g.obj("bare").get_component<ImageBlinker>();
    EXPECT_EQ(g.log.count(LogLevel::error, "bare must have image or sprite"), 1);
    EXPECT_FALSE(blink.enabled());
    EXPECT_EQ(blink.Get(), "");
    blink.Set("a"); // nothing to set it on, and no fault
    g.run_for(0.5);
    EXPECT_EQ(g.log.count(LogLevel::error, ""), 1);
}

TEST(ImageBlinker, CyclesFromTheSecondPictureOnRealTime) {
    Game g;
    g.load(on_canvas(R"({ "class": "Image", "sprite": "a" },
        { "class": "ImageBlinker", "images": ["a", "b", "c"], "blinkTime": 0.5 })"));
    Image& img = *g.obj("ui/pic").get_component<Image>();
    // Paused: real time still drives it.
    g.rt.set_time_scale(0);
    std::vector<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        g.step();
        if (seen.empty() || seen.back() != img.sprite) seen.push_back(img.sprite);
    }
    // Changes come after more than 0.5 s of real time each: at frames 31, 62 and 93.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a"}));

    // Re-enabling while "b" shows starts the count again: the next change shows "b", not "c".
    g.step(30);
    ASSERT_EQ(img.sprite, "b");
    auto& blink = *g.obj("ui/pic").get_component<ImageBlinker>();
    blink.set_enabled(false);
    blink.set_enabled(true);
    g.step(40);
    EXPECT_EQ(img.sprite, "b");
    EXPECT_EQ(blink.Get(), "b");
}

TEST(ImageBlinker, OnePictureIsSetAgainAndNoPicturesIsLeftAlone) {
    Game g;
    g.load(on_canvas(R"({ "class": "Image", "sprite": "x" },
        { "class": "ImageBlinker", "images": ["only"], "blinkTime": 0.2 })"));
    Image& img = *g.obj("ui/pic").get_component<Image>();
    g.run_for(0.25);
    EXPECT_EQ(img.sprite, "only");
    img.sprite = "other";
    g.run_for(0.25);
    EXPECT_EQ(img.sprite, "only") << "set again at the next change";

    Game empty;
    empty.load(on_canvas(R"({ "class": "Image", "sprite": "x" },
        { "class": "ImageBlinker", "blinkTime": 0.1 })"));
    empty.run_for(0.5);
    EXPECT_EQ(empty.obj("ui/pic").get_component<Image>()->sprite, "x");
}

TEST(RotatingBackground, TurnsFromItsStartingAngleWithoutAJumpAtTheWrap) {
    Game g;
    g.load(R"({ "objects": [ { "name": "bg", "rotation": [0, 0, 30],
        "components": [ { "class": "RotatingBackground", "rotationSpeed": 120 } ] } ] })");
    SceneObject& bg = g.obj("bg");
    float last = 30;
    float largest_step = 0;
    // 4 s at 120 degrees a second passes the 360 wrap of the offset once.
    for (int i = 0; i < 240; ++i) {
        g.step();
        float now = angle_near(bg, last);
        largest_step = std::max(largest_step, std::fabs(now - last));
        last = now;
    }
    EXPECT_NEAR(largest_step, 2.0f, 1e-2f) << "every frame turns 120/60 degrees";
    EXPECT_NEAR(wrap_degrees(last), wrap_degrees(30 + 480), 0.05f);
}

TEST(RotatingBackground, RunsOnRealFrameTimeOnlyWhenTheGameIsStopped) {
    struct Case {
        const char* name;
        float time_scale;
        float degrees_after_one_second;
    };
    const Case cases[] = {{"running", 1, 10}, {"slow motion", 0.5f, 5}, {"paused", 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.load(R"({ "objects": [ { "name": "bg",
            "components": [ { "class": "RotatingBackground" } ] } ] })");
        g.rt.set_time_scale(c.time_scale);
        g.step(60);
        EXPECT_NEAR(angle_near(g.obj("bg"), 0), c.degrees_after_one_second, 0.05f);
    }
}

TEST(RotatingBackground, FlipRocksBackAcrossTheRange) {
    Game g;
    // One degree a frame over a 30 degree range: the offset climbs for 30 frames, falls back by
    // the range, runs down for 30, falls back up by the range, and climbs again.
    g.load(R"({ "objects": [ { "name": "bg", "components": [ { "class": "RotatingBackground",
        "rotationSpeed": 60, "flip": true, "maxAngleTilt": 30 } ] } ] })");
    struct Sample {
        int frame;
        float offset;
    };
    const Sample samples[] = {{15, 15}, {27, 27}, {45, -15}, {57, -27}, {75, 15}, {105, -15}};
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        g.step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(angle_near(g.obj("bg"), 0), s.offset, 0.05f);
    }
}
