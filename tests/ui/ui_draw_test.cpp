// SPDX-License-Identifier: MIT
// How the interface draws: fill amounts, group opacity, pressed buttons, text in its
// rectangle.
#include "engine/render/render_module.hpp"
#include "engine/ui/image.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using testing_support::Game;

namespace {

struct Rgb {
    int r, g, b;
};

// A 72x128 screen: the canvas scale is 0.1, so reference units are tenths of pixels.
std::unique_ptr<Game> game_with(const std::string& children, Vec2 screen = {72, 128}) {
    auto g = std::make_unique<Game>();
    g->rt.set_screen_size(screen);
    g->load(R"({ "objects": [ { "name": "ui", "components": [ { "class": "Canvas" } ],
      "children": [ )" +
            children + "] } ] }");
    g->step();
    return g;
}

std::string full_image(const std::string& fields) {
    return R"({ "name": "img", "components": [
        { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0] },
        { "class": "Image", "color": [1, 1, 1] )" +
           fields + " } ] }";
}

render::Bitmap shot(Game& g) {
    render::Bitmap b;
    EXPECT_EQ(g.rt.module<render::RenderModule>()->render_frame(&b), "");
    return b;
}

// Pixel at screen coordinates (origin bottom-left).
Rgb at(const render::Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.pixel(x, b.height - 1 - y);
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(InterfaceDrawing, FillAmountShowsPartOfTheImage) {
    struct Case {
        const char* name;
        const char* fields;
        Vec2 lit, dark;
    };
    const Case cases[] = {
        {"horizontal half", R"(, "fill_amount": 0.5)", {10, 64}, {60, 64}},
        {"vertical quarter",
         R"(, "fill_method": "vertical", "fill_amount": 0.25)",
         {36, 10},
         {36, 60}},
        // Clockwise from straight up: a quarter covers the top-right quadrant only.
        {"radial quarter", R"(, "fill_method": "radial", "fill_amount": 0.25)", {54, 96}, {18, 96}},
        {"radial three quarters",
         R"(, "fill_method": "radial", "fill_amount": 0.75)",
         {18, 32},
         {18, 96}},
        {"empty", R"(, "fill_amount": -1)", {-1, -1}, {36, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = game_with(full_image(c.fields));
        render::Bitmap b = shot(*g);
        if (c.lit.x >= 0) {
            EXPECT_EQ(at(b, int(c.lit.x), int(c.lit.y)).r, 255);
        }
        EXPECT_EQ(at(b, int(c.dark.x), int(c.dark.y)).r, 0);
    }
    auto g = game_with(full_image(R"(, "fill_amount": 3)"));
    EXPECT_EQ(g->obj("ui/img").get_component<Image>()->fill_amount(), 1);
}

TEST(InterfaceDrawing, OpacityAndPressedButtonsTintTheImage) {
    auto g =
        game_with(R"({ "name": "group", "components": [ { "class": "GroupOpacity", "alpha": 0.5 },
        { "class": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0] } ],
        "children": [ )" +
                  full_image(R"(, "color": [1, 0, 0])") +
                  R"(, { "name": "b", "components": [ { "class": "LayoutRect", "size": [200, 200] },
          { "class": "Image", "color": [0, 1, 0] }, { "class": "Button" } ] } ] })");
    render::Bitmap b = shot(*g);
    // Half of red over the black screen.
    EXPECT_NEAR(at(b, 5, 5).r, 128, 2);
    // The button drawn half-transparent over the half-transparent red.
    Rgb mid = at(b, 36, 64);
    EXPECT_NEAR(mid.g, 128, 2);
    EXPECT_NEAR(mid.r, 64, 2);
    // Held down, the button darkens by its pressed tint.
    g->rt.input().pointer_move({36, 64});
    g->rt.input().pointer_button(0, true);
    g->step();
    EXPECT_NEAR(shot(*g).pixel(36, 63)[1], std::lround(0.78 * 255 * 0.5), 2);
}

TEST(InterfaceDrawing, TextStaysInItsRectangleAndFollowsAlignment) {
    auto g = game_with(R"({ "name": "t", "components": [
        { "class": "LayoutRect", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
          "size": [0, 300] },
        { "class": "TextLabel", "text": "SCORE 1", "size": 100, "alignment": "left" } ] })");
    render::Bitmap b = shot(*g);
    int ink_top = 0, ink_below = 0, ink_right = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 72; ++x) {
            bool lit = at(b, x, y).r > 100;
            if (!lit) continue;
            (y >= 128 - 30 ? ink_top : ink_below)++;
            if (x > 62) ++ink_right;
        }
    EXPECT_GT(ink_top, 20);
    EXPECT_EQ(ink_below, 0);
    // Left-aligned and short enough: nothing reaches the right edge.
    EXPECT_EQ(ink_right, 0);
}

TEST(InterfaceDrawing, BorderKeepsCornersAtTheirSize) {
    auto sample = [](const char* border) {
        // A wide bar of the built-in rounded picture along the top of a 360x640 screen (scale
        // 0.5): 360x150 pixels.
        auto g = game_with(std::string(R"({ "name": "bar", "components": [
            { "class": "LayoutRect", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
              "size": [0, 300] },
            { "class": "Image", "sprite": "rounded", "color": [1, 1, 1])") +
                               border + " } ] }",
                           {360, 640});
        render::Bitmap b = shot(*g);
        return std::pair{at(b, 20, 639).r, at(b, 0, 639).r};
    };
    // Stretched, the corner's curve spans 54 pixels of the top edge; with a 16-pixel border it
    // is drawn 8 pixels wide and 20 pixels in is plain edge.
    auto [stretched, stretched_corner] = sample("");
    auto [bordered, bordered_corner] = sample(R"(, "border": 16)");
    EXPECT_LT(stretched, 100);
    EXPECT_GT(bordered, 200);
    EXPECT_LT(stretched_corner, 60);
    EXPECT_LT(bordered_corner, 60);
}
