// SPDX-License-Identifier: MIT
// Text through stb_truetype: glyphs baked once as signed-distance fields into the shared
// atlas (crisp at any size from one bake), and a layout that turns UTF-8 into glyph quads
// with alignment, line breaks and word wrapping. No graphics state: layouts can be measured
// headless.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/atlas.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::render {

/// The font every label uses.
inline constexpr const char* k_default_font_path =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlign { left, center, right };
enum class TextVAlign { top, middle, bottom };

/// How to lay a text out. Coordinates: a box from (0, 0) to (box_width, box_height), y up.
/// With a zero box width nothing wraps and the text is aligned about x = 0; with a zero
/// box height it is aligned about y = 0 (top: the first line hangs below it).
struct TextLayoutDef {
    float size = 36; ///< font size (em) in layout units, usually pixels
    TextAlign align = TextAlign::left;
    TextVAlign valign = TextVAlign::top;
    float box_width = 0;
    float box_height = 0;
    bool wrap = true; ///< break lines at spaces to fit box_width (when it is > 0)
    float line_spacing = 1;
};

/// One glyph's rectangle in layout units and its atlas coordinates (uv0 is top-left).
struct GlyphQuad {
    Vec2 min{};
    Vec2 max{};
    Vec2 uv0{};
    Vec2 uv1{};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    Vec2 size{}; ///< width of the widest line and height of all lines
    int lines = 0;
};

class Font {
public:
    /// Reads a TrueType file; each character is baked into `atlas` when first laid out or
    /// measured. Nullptr with `r_error` set when the file is unusable.
    static std::unique_ptr<Font> load(const std::string& path, Atlas& atlas, std::string& r_error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TextLayout layout(std::string_view utf8, const TextLayoutDef& def);
    /// Distance between baselines at `size`.
    float line_height(float size) const;
    float ascent(float size) const;
    /// Width of one line of text (no wrapping) at `size`.
    float measure(std::string_view utf8, float size);

private:
    struct Glyph {
        bool ready = false;
        bool visible = false; ///< has ink (a space has none)
        float advance = 0;    ///< at the bake size
        Vec2 offset{};        ///< top-left of the bitmap relative to the pen, y down
        Vec2 extent{};        ///< bitmap size at the bake size
        AtlasRegion region;
        int index = 0; ///< glyph index in the font
    };
    Font(Atlas& atlas);
    Glyph& glyph(char32_t cp);
    float kern(const Glyph& a, const Glyph& b) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Atlas& m_atlas;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

/// Decodes UTF-8; invalid bytes come out as U+FFFD.
std::u32string decode_utf8(std::string_view s);

} // namespace engine::render
