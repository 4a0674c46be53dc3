// SPDX-License-Identifier: MIT
// One RGBA texture page holding every picture and glyph, so that sprites, text, lines,
// particles and the whole interface can share a single texture and batch into few draws.
// CPU side only: the GL backend uploads the page when its version changes.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/bitmap.hpp"

#include <optional>

namespace engine::render {

/// Where a picture sits in the atlas, as texture coordinates of its top-left and
/// bottom-right pixels' outer edges (v grows downwards as the rows do).
struct AtlasRegion {
    Vec2 uv0{};
    Vec2 uv1{};
    int width = 0;
    int height = 0;
};

class Atlas {
public:
    /// `size` pixels square. 2048 holds the font plus a few hundred small pictures.
    explicit Atlas(int size = 2048);

    /// Copies `bitmap` in with a border of repeated edge pixels (so linear filtering never
    /// bleeds in a neighbour). Nullopt when the page is full.
    std::optional<AtlasRegion> add(const Bitmap& bitmap);
    /// A small opaque white block: untextured geometry samples its centre.
    Vec2 white_uv() const { return m_white; }

    const Bitmap& page() const { return m_page; }
    int size() const { return m_page.width; }
    /// Bumped by every add; the backend re-uploads when it differs from what it has.
    int version() const { return m_version; }

private:
    Bitmap m_page;
    int m_shelf_x = 0, m_shelf_y = 0, m_shelf_h = 0;
    int m_version = 0;
    Vec2 m_white{};
};

} // namespace engine::render
