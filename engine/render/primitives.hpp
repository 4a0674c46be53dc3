// SPDX-License-Identifier: MIT
// The primitive meshes, built once on the CPU. Sizes follow the usual modelling defaults so
// scenes can scale them by their transform: box 1x1x1, sphere of diameter 1, capsule and
// cylinder of height 2 and radius 0.5 along y, plane 10x10 in xz facing +y, quad 1x1 in xy
// facing -z (towards a camera that looks along +z). All centred on the origin.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/bounds.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine::render {

enum class PrimitiveMesh { box, sphere, capsule, cylinder, plane, quad };
constexpr int k_primitive_count = 6;

/// "box", "sphere", ... (the names scene files use); nullopt for anything else.
std::optional<PrimitiveMesh> primitive_from_name(std::string_view name);
std::string_view primitive_name(PrimitiveMesh mesh);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Indexed triangles. Front faces wind so that cross(b - a, c - a) points along the normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
    /// Closed meshes are drawn with back faces culled; the plane and the quad are two-sided.
    bool closed = true;
};

/// Levels of detail of the rounded primitives (sphere, capsule): 0 is the full mesh, each
/// further level has fewer segments for meshes that are small on screen. The other
/// primitives have one level.
constexpr int k_detail_levels = 6;

/// The mesh of `mesh` at level `detail` (clamped to the levels it has).
MeshData build_primitive(PrimitiveMesh mesh, int detail = 0);
/// The coarsest level whose outline stays within a small fraction of a pixel of the full
/// mesh's, for a primitive whose bounding sphere is `radius_px` pixels on screen.
int detail_for(PrimitiveMesh mesh, float radius_px);
/// Local bounds of a primitive before any transform.
Bounds primitive_bounds(PrimitiveMesh mesh);

} // namespace engine::render
