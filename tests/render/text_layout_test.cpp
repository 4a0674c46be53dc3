// SPDX-License-Identifier: MIT
// Text layout with DejaVu Sans: measuring, alignment, line breaks. No graphics.
#include "engine/render/font.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        font = Font::load(k_default_font_path, atlas, err);
        ASSERT_TRUE(font) << err;
    }
    Atlas atlas{1024};
    std::unique_ptr<Font> font;
};

} // namespace

TEST_F(TextLayoutTest, WidthScalesWithSizeAndLength) {
    float w = font->measure("SCORE : 12", 36);
    EXPECT_GT(w, 100);
    EXPECT_LT(w, 300);
    EXPECT_NEAR(font->measure("SCORE : 12", 72), 2 * w, 0.5f);
    EXPECT_GT(font->measure("SCORE : 123", 36), w);
    EXPECT_EQ(font->measure("", 36), 0);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    TextLayoutDef def;
    def.size = 30;
    def.box_width = 400;
    def.box_height = 100;
    struct Case {
        TextAlign align;
        TextVAlign valign;
        float left, top; // expected ink-free margins
    };
    float w = font->measure("Hi", 30);
    float lh = font->line_height(30);
    const Case cases[] = {
        {TextAlign::left, TextVAlign::top, 0, 0},
        {TextAlign::center, TextVAlign::middle, (400 - w) / 2, (100 - lh) / 2},
        {TextAlign::right, TextVAlign::bottom, 400 - w, 100 - lh},
    };
    for (const Case& c : cases) {
        def.align = c.align;
        def.valign = c.valign;
        TextLayout t = font->layout("Hi", def);
        ASSERT_EQ(t.glyphs.size(), 2u);
        // Glyph boxes carry a distance-field margin, so compare within a few pixels.
        EXPECT_NEAR(t.glyphs[0].min.x, c.left, 5);
        float line_top = 100 - c.top;
        EXPECT_LT(t.glyphs[0].max.y, line_top + 4);
        EXPECT_GT(t.glyphs[0].max.y, line_top - lh * 0.5f);
    }
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsAtSpaces) {
    TextLayoutDef def;
    def.size = 20;
    TextLayout two = font->layout("one\ntwo", def);
    EXPECT_EQ(two.lines, 2);
    EXPECT_NEAR(two.size.y, 2 * font->line_height(20), 1e-3f);

    float word = font->measure("word", 20);
    def.box_width = word * 2.5f; // room for two words a line
    TextLayout wrapped = font->layout("word word word word word", def);
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_LE(wrapped.size.x, def.box_width);
    def.wrap = false;
    EXPECT_EQ(font->layout("word word word word word", def).lines, 1);

    // A word longer than the box is kept whole.
    def.wrap = true;
    def.box_width = word * 0.5f;
    TextLayout longw = font->layout("word", def);
    EXPECT_EQ(longw.lines, 1);
    EXPECT_EQ(longw.glyphs.size(), 4u);
}

TEST_F(TextLayoutTest, UnknownCharactersShowAsQuestionMarks) {
    TextLayoutDef def;
    // U+E000 (private use) is not in the font; invalid UTF-8 decodes to U+FFFD.
    EXPECT_EQ(font->layout("a\xee\x80\x80"
                           "b",
                           def)
                  .glyphs.size(),
              3u);
    EXPECT_EQ(decode_utf8("\xc3\xa9\xff"), std::u32string(U"\u00e9\ufffd"));
    EXPECT_NEAR(font->measure("\xee\x80\x80", 20), font->measure("?", 20), 1e-4f);
    // Spaces advance the pen but draw nothing.
    EXPECT_EQ(font->layout("a b", def).glyphs.size(), 2u);
    EXPECT_GT(font->measure("a b", 20), font->measure("ab", 20));
}

TEST(FontLoading, ReportsUnusableFiles) {
    Atlas atlas(256);
    std::string err;
    EXPECT_FALSE(Font::load("/nonexistent/font.ttf", atlas, err));
    EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos);
}
