// SPDX-License-Identifier: MIT
#include "engine/render/font.hpp"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

// Turns UTF-8 text into positioned quads over the shared atlas. load() reads the font file and its
// metrics; glyph() then bakes a character as a distance field the first time it is needed and
// caches it. layout() decodes the text, splits it into lines, and places glyphs line by line with
// kerning, while measure() runs the same advance arithmetic for a single line. Glyph metrics are
// kept at the bake size and scaled by size / k_bake_size on use.
constexpr float k_bake_size = 48; // em size of the baked distance fields, pixels
constexpr int k_sdf_padding = 6;  // pixels of distance field around each glyph
constexpr unsigned char k_on_edge = 128;

} // namespace

struct Font::Impl {
    // The fontinfo keeps pointing into these bytes, so they must stay unchanged for as long as the
    // font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float bake_scale = 1;
    int ascent = 0, descent = 0, line_gap = 0;
    float em_scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n counts the continuation bytes that follow; -1 marks a byte that cannot start a
        // character. The bytes E2 82 AC give n = 2 and cp = 2, then 130, then 0x20AC.
        int n = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) {
                n = 1, cp = c & 0x1F;
            } else if ((c >> 4) == 14) {
                n = 2, cp = c & 0x0F;
            } else if ((c >> 3) == 30) {
                n = 3, cp = c & 0x07;
            } else {
                n = -1;
            }
        }
        bool ok = n >= 0 && i + n < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only one byte, so a valid character right after a broken sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

Font::Font(Atlas& atlas) : m_impl(std::make_unique<Impl>()), m_atlas(atlas) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, Atlas& atlas, std::string& r_error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r_error = path + ": cannot open font";
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Font> f(new Font(atlas));
    f->m_impl->data.assign(std::istreambuf_iterator<char>(in), {});
    const unsigned char* d = f->m_impl->data.data();
    if (f->m_impl->data.empty() ||
        !stbtt_InitFont(&f->m_impl->info, d, stbtt_GetFontOffsetForIndex(d, 0))) {
        r_error = path + ": not a TrueType font";
        return nullptr;
    }
    Impl& m = *f->m_impl;
    m.bake_scale = m.em_scale(k_bake_size);
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.line_gap);
    return f;
}

// Callers hold the returned reference while asking for further glyphs. That works because
// unordered_map does not move its elements when it grows; a container that does would break the
// prev pointers in measure() and layout().
Font::Glyph& Font::glyph(char32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end() && it->second.ready) return it->second;
    Impl& m = *m_impl;
    int index = stbtt_FindGlyphIndex(&m.info, int(cp));
    // Exempting '?' ends the recursion: if the font lacks it too, glyph 0 is baked in its place.
    // The copy stored below shares the question mark's atlas region and takes no extra space.
    if (index == 0 && cp != '?') {
        // Characters the font lacks show as a question mark rather than vanishing.
        Glyph& q = glyph('?');
        return m_glyphs[cp] = q;
    }
    Glyph g;
    g.ready = true;
    g.index = index;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, index, &adv, &lsb);
    g.advance = float(adv) * m.bake_scale;
    int w = 0, h = 0, xo = 0, yo = 0;
    // The outline has value 128 and the field changes by 128 / 6, about 21.3, per pixel, so it
    // falls to 0 six pixels outside, just where the padding ends.
    unsigned char* sdf = stbtt_GetGlyphSDF(&m.info, m.bake_scale, index, k_sdf_padding, k_on_edge,
                                           float(k_on_edge) / k_sdf_padding, &w, &h, &xo, &yo);
    if (sdf && w > 0 && h > 0) {
        Bitmap b(w, h);
        for (int i = 0; i < w * h; ++i) {
            b.rgba[size_t(i) * 4 + 0] = b.rgba[size_t(i) * 4 + 1] = b.rgba[size_t(i) * 4 + 2] = 255;
            b.rgba[size_t(i) * 4 + 3] = sdf[i];
        }
        // If the picture gets no region, the glyph stays invisible but keeps its advance, so the
        // text around it does not shift.
        if (auto r = m_atlas.add(b)) {
            g.visible = true;
            g.region = *r;
            g.offset = {float(xo), float(yo)};
            g.extent = {float(w), float(h)};
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return m_glyphs[cp] = g;
}

float Font::kern(const Glyph& a, const Glyph& b) const {
    return float(stbtt_GetGlyphKernAdvance(&m_impl->info, a.index, b.index)) * m_impl->bake_scale;
}

float Font::line_height(float size) const {
    const Impl& m = *m_impl;
    // stb_truetype gives descent as a negative number below the baseline, so subtracting it adds
    // to the height.
    return float(m.ascent - m.descent + m.line_gap) * m.em_scale(size);
}

float Font::ascent(float size) const { return float(m_impl->ascent) * m_impl->em_scale(size); }

float Font::measure(std::string_view utf8, float size) {
    float s = size / k_bake_size, w = 0;
    const Glyph* prev = nullptr;
    for (char32_t c : decode_utf8(utf8)) {
        if (c == '\n') break;
        const Glyph& g = glyph(c);
        if (prev) w += kern(*prev, g) * s;
        w += g.advance * s;
        prev = &g;
    }
    return w;
}

TextLayout Font::layout(std::string_view utf8, const TextLayoutDef& def) {
    TextLayout out;
    if (def.size <= 0) return out;
    float s = def.size / k_bake_size;
    std::u32string text = decode_utf8(utf8);

    // Break into lines: explicit newlines, then (with a box) at spaces to fit its width.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // Adds kerning and advances just as the placement loop below does; the two must agree or
    // wrapped lines would miss the width they were fitted to.
    auto width_of = [&](size_t b, size_t e) {
        float w = 0;
        const Glyph* prev = nullptr;
        for (size_t i = b; i < e; ++i) {
            const Glyph& g = glyph(text[i]);
            if (prev) w += kern(*prev, g) * s;
            w += g.advance * s;
            prev = &g;
        }
        return w;
    };
    bool wrap = def.wrap && def.box_width > 0;
    size_t start = 0;
    // With <= rather than <, empty text yields one empty line, and "a\n" yields two.
    while (start <= text.size()) {
        size_t nl = text.find(U'\n', start);
        size_t end = nl == std::u32string::npos ? text.size() : nl;
        size_t b = start;
        while (true) {
            size_t e = end;
            if (wrap && width_of(b, end) > def.box_width) {
                // Longest prefix ending before a space that fits; a word too long for the
                // box stays whole on its own line.
                size_t best = std::u32string::npos;
                for (size_t i = b + 1; i < end; ++i)
                    if (text[i] == U' ' && width_of(b, i) <= def.box_width) best = i;
                if (best == std::u32string::npos) {
                    size_t sp = text.find(U' ', b + 1);
                    if (sp != std::u32string::npos && sp < end) best = sp;
                }
                if (best != std::u32string::npos) e = best;
            }
            lines.push_back({b, e, width_of(b, e)});
            if (e >= end) break;
            // A break always lies past b, so the loop moves forward. The spaces at the break are
            // dropped, and if nothing else remains no further line is opened.
            b = e;
            while (b < end && text[b] == U' ') ++b;
            if (b >= end) break;
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    float lh = line_height(def.size) * def.line_spacing;
    float total = lh * float(lines.size());
    float top = def.box_height;
    switch (def.valign) {
    case TextVAlign::top:
        top = def.box_height;
        break;
    case TextVAlign::middle:
        // With a box 100 high and 40 of text, top is 70 and the lines fill 70 down to 30; with
        // height 0 they straddle y = 0.
        top = def.box_height * 0.5f + total * 0.5f;
        break;
    case TextVAlign::bottom:
        top = total;
        break;
    }
    float baseline = top - ascent(def.size);
    out.lines = int(lines.size());
    out.size.y = total;
    for (const Line& line : lines) {
        out.size.x = std::max(out.size.x, line.width);
        float x = 0;
        // Negative when a word is wider than the box; centred text then sticks out equally on both
        // sides.
        float room = def.box_width - line.width;
        if (def.align == TextAlign::center)
            x = def.box_width > 0 ? room * 0.5f : -line.width * 0.5f;
        if (def.align == TextAlign::right) x = def.box_width > 0 ? room : -line.width;
        const Glyph* prev = nullptr;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyph(text[i]);
            if (prev) x += kern(*prev, g) * s;
            if (g.visible) {
                GlyphQuad q;
                // Glyph offsets run y down and the layout y up, hence the subtraction. With
                // baseline 100, s = 0.5, offset.y = -30 and extent.y = 40, the quad spans y from
                // 95 to 115.
                q.min = {x + g.offset.x * s, baseline - (g.offset.y + g.extent.y) * s};
                q.max = {q.min.x + g.extent.x * s, baseline - g.offset.y * s};
                q.uv0 = g.region.uv0;
                q.uv1 = g.region.uv1;
                out.glyphs.push_back(q);
            }
            x += g.advance * s;
            prev = &g;
        }
        baseline -= lh;
    }
    return out;
}

} // namespace engine::render
