// SPDX-License-Identifier: MIT
// A navigation mesh over Recast/Detour, built from world-space boxes: walkable boxes give the
// floors, the others are obstacles that agents go round. Knows nothing of scene objects.
#pragma once

#include "engine/core/math.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::nav {

/// An oriented box in world space: centre, rotation and full edge lengths.
struct WorldBox {
    Vec3 center{};
    Quat rotation{};
    Vec3 size{1, 1, 1};
    bool walkable = false; ///< its upward faces are floors; otherwise only an obstacle
};

/// Creation parameters of a mesh; distances in scene units.
struct NavMeshDef {
    float agent_radius = 0.5f; ///< clearance kept from obstacles and edges
    float agent_height = 2.0f; ///< headroom needed under anything above
    float max_climb = 0.4f;    ///< step height an agent walks up
    float max_slope = 45;      ///< degrees; steeper floors are walls
    float cell_size = 0.1f;    ///< horizontal voxel size: finer is slower and closer
    float cell_height = 0.05f; ///< vertical voxel size
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds the mesh from `boxes`; false with r_error when nothing walkable results.
    bool build(const std::vector<WorldBox>& boxes, const NavMeshDef& def, std::string* r_error);
    bool ready() const { return m_mesh != nullptr; }
    const NavMeshDef& def() const { return m_def; }

    /// The nearest point on the mesh within `reach` (horizontal and vertical), or nothing.
    std::optional<Vec3> nearest_point(Vec3 p, Vec3 reach = {2, 4, 2}) const;
    /// The corner points of the shortest path from `from` to `to` (both ends included), or an
    /// empty list when there is none.
    std::vector<Vec3> find_path(Vec3 from, Vec3 to) const;

    dtNavMesh* detour_mesh() const { return m_mesh; }
    dtNavMeshQuery* query() const { return m_query; }
    const dtQueryFilter& filter() const;

private:
    void release();

    NavMeshDef m_def;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    std::unique_ptr<dtQueryFilter> m_filter;
};

/// The 12 triangles of a box (36 floats of xyz per corner, wound so normals point outwards).
void box_triangles(const WorldBox& box, std::vector<float>& r_vertices,
                   std::vector<int>& r_indices);

} // namespace engine::nav
