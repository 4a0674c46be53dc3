// SPDX-License-Identifier: MIT
// What one frame draws, as plain data: built from the scene on the CPU (or by hand in tests
// and benchmarks) and handed to a backend. Meshes are instanced by primitive; everything
// textured (sprites, text, lines, particles, the interface) is triangles over the shared
// atlas, sorted and merged so runs of them go out as single draws.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/matrix.hpp"
#include "engine/render/primitives.hpp"

#include <cstdint>
#include <vector>

namespace engine::render {

/// Packs a colour as 8-bit RGBA (little-endian: r in the lowest byte).
std::uint32_t pack_color(const Color& c);

/// How the fragment stage reads the atlas for a vertex.
enum class TexelMode : std::uint8_t {
    picture = 0, ///< texel × vertex colour
    text = 1,    ///< the texel's alpha is a distance field; vertex colour where it is inside
};

struct Vertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t color;
    float mode;
};

struct MeshInstance {
    PrimitiveMesh mesh = PrimitiveMesh::box;
    Mat4 model;
    Color color;
    /// Level of detail (see detail_for): 0 the full mesh.
    std::uint8_t detail = 0;
};

/// One entry of a sorted pass: a mesh instance or a range of the pass's triangles.
struct DrawItem {
    bool is_mesh = false;
    int order = 0;   ///< sorting order: lower first
    float depth = 0; ///< view depth; farther first within one order
    unsigned mesh_instance = 0;
    unsigned first_index = 0;
    unsigned index_count = 0;
};

/// Triangles over the atlas, with the items that reference them.
struct TriangleBuffer {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;

    /// Adds a quad from four corners (counter-clockwise as seen on screen does not matter:
    /// textured geometry is two-sided) with atlas coordinates of its top-left and
    /// bottom-right. Corners: bottom-left, bottom-right, top-right, top-left.
    void add_quad(const Vec3 corners[4], Vec2 uv0, Vec2 uv1, std::uint32_t color,
                  TexelMode mode = TexelMode::picture);
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

/// One camera's view of the scene.
struct ScenePass {
    Mat4 view_projection;
    Vec3 camera_position{};
    Vec3 camera_forward{0, 0, 1};
    bool clear_color = true;
    Color background{0.19f, 0.30f, 0.47f, 1};
    /// Direction the light travels (world), and the share of light that reaches every face.
    Vec3 light_direction{-0.321f, -0.766f, 0.557f};
    float ambient = 0.45f;
    /// Normalised viewport rectangle (x, y, width, height).
    float viewport[4] = {0, 0, 1, 1};

    std::vector<MeshInstance> opaque;
    /// Transparent mesh instances, referenced by DrawItems.
    std::vector<MeshInstance> blended_meshes;
    TriangleBuffer triangles;
    std::vector<DrawItem> blended;

    /// Takes `old`'s arrays, emptied, to fill again without allocating.
    void reuse_storage(ScenePass& old) {
        opaque = std::move(old.opaque);
        blended_meshes = std::move(old.blended_meshes);
        triangles = std::move(old.triangles);
        blended = std::move(old.blended);
        opaque.clear();
        blended_meshes.clear();
        triangles.clear();
        blended.clear();
    }

    /// Adds the triangles added since `first_vertex`/`first_index` as one sorted item.
    void add_triangles_item(unsigned first_index, int order, float depth);
};

/// The interface drawn over every camera, in screen pixels, in the order given.
struct OverlayPass {
    TriangleBuffer triangles;
};

struct DrawList {
    Vec2 screen{720, 1280};
    /// Colour of screen areas no camera clears (a scene without cameras).
    Color empty_color{0, 0, 0, 1};
    std::vector<ScenePass> passes;
    OverlayPass overlay;
};

/// Counters of what the backend sent to the graphics library in the last frame.
struct RenderStats {
    int draw_calls = 0;
    int instances = 0;
    int triangles = 0;
};

} // namespace engine::render
