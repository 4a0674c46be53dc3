// SPDX-License-Identifier: MIT
#include "engine/render/draw_list.hpp"

#include <cmath>

namespace engine::render {

// Packs colours and collects atlas triangles for a pass. A caller notes the index count, adds
// quads, then calls add_triangles_item() with that count to record the new range as one blended
// item.
std::uint32_t pack_color(const Color& c) {
    auto b = [](float v) { return std::uint32_t(std::lround(clamp01(v) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void TriangleBuffer::add_quad(const Vec3 corners[4], Vec2 uv0, Vec2 uv1, std::uint32_t color,
                              TexelMode mode) {
    unsigned base = unsigned(vertices.size());
    float m = float(mode);
    // The bottom corners take uv1.y because v grows downwards.
    vertices.push_back({corners[0], {uv0.x, uv1.y}, color, m});
    vertices.push_back({corners[1], {uv1.x, uv1.y}, color, m});
    vertices.push_back({corners[2], {uv1.x, uv0.y}, color, m});
    vertices.push_back({corners[3], {uv0.x, uv0.y}, color, m});
    // Two triangles share the diagonal from corner 0 to corner 2; base offsets them past the
    // vertices already stored.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ScenePass::add_triangles_item(unsigned first_index, int order, float depth) {
    unsigned count = unsigned(triangles.indices.size()) - first_index;
    if (count == 0) return;
    DrawItem item;
    item.order = order;
    item.depth = depth;
    item.first_index = first_index;
    item.index_count = count;
    blended.push_back(item);
}

} // namespace engine::render
