// SPDX-License-Identifier: MIT
#include "engine/render/atlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine::render {

namespace {
// Packs pictures into one square page, left to right in shelves, and hands back the texture
// coordinates of each one without its border. The constructor puts a white block in through the
// same add(), so that block takes the first slot. Shelf position and version change only inside
// add(), and space is never given back.
constexpr int k_border = 2;
}

Atlas::Atlas(int size) : m_page(size, size) {
    Bitmap white(4, 4);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t(255));
    if (auto r = add(white)) m_white = (r->uv0 + r->uv1) * 0.5f;
}

std::optional<AtlasRegion> Atlas::add(const Bitmap& b) {
    int w = b.width + 2 * k_border, h = b.height + 2 * k_border;
    int size = m_page.width;
    if (b.empty() || w > size || h > size) return std::nullopt;
    // Shelf packing: fill rows left to right, open a new row when this one is full.
    if (m_shelf_x + w > size) {
        m_shelf_y += m_shelf_h;
        m_shelf_x = 0;
        m_shelf_h = 0;
    }
    if (m_shelf_y + h > size) return std::nullopt;
    int x0 = m_shelf_x, y0 = m_shelf_y;
    m_shelf_x += w;
    m_shelf_h = std::max(m_shelf_h, h);

    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge pixels outwards: for a picture 4 wide, x = 0..7 reads source
        // columns 0 0 0 1 2 3 3 3.
        int sy = std::clamp(y - k_border, 0, b.height - 1);
        for (int x = 0; x < w; ++x) {
            int sx = std::clamp(x - k_border, 0, b.width - 1);
            std::memcpy(m_page.pixel(x0 + x, y0 + y), b.pixel(sx, sy), 4);
        }
    }
    ++m_version;
    float inv = 1.0f / float(size);
    AtlasRegion r;
    r.uv0 = {float(x0 + k_border) * inv, float(y0 + k_border) * inv};
    r.uv1 = {float(x0 + k_border + b.width) * inv, float(y0 + k_border + b.height) * inv};
    r.width = b.width;
    r.height = b.height;
    return r;
}

} // namespace engine::render
