// SPDX-License-Identifier: MIT
#include "engine/nav/nav_mesh.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>

namespace engine::nav {

namespace {

// Turns boxes into a Detour navigation mesh and answers nearest-point and path queries on it.
// build() makes triangles of the boxes, marks those flat enough to walk on, voxelizes them with
// Recast, and hands the resulting polygons to Detour. The mesh and the query over it live in
// m_mesh and m_query, which release() frees together; both stay null until a build succeeds, and
// the queries then return nothing. The polygon flags set in build() matter to every query, because
// m_filter skips polygons without a flag.
constexpr int k_max_polys = 512;
constexpr unsigned short k_walk_flag = 1;

// Owns the intermediate Recast data of one build.
struct BuildData {
    // These are freed by the destructor, so each early return in build() releases them. Detour
    // gets its own copy of the polygons from dtCreateNavMeshData, so none of this has to outlive
    // the build.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~BuildData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Always returns false, so build() can report and leave in one statement; r_error may be null.
bool fail(std::string* r_error, const char* what) {
    if (r_error) *r_error = std::string("navigation mesh: ") + what;
    return false;
}

} // namespace

// Appends to both arrays instead of replacing them, so many boxes can share one vertex list. Each
// box adds 8 vertices and 36 indices.
void box_triangles(const WorldBox& box, std::vector<float>& r_vertices,
                   std::vector<int>& r_indices) {
    // Index of this box's first vertex. With two boxes already in the list it is 16, and the new
    // indices run from 16 to 23.
    const int base = static_cast<int>(r_vertices.size() / 3);
    const Vec3 h = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the positive side of x, y and z: corner 5 (binary 101) is
        // (+h.x, -h.y, +h.z).
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        const Vec3 p = box.center + box.rotation * local;
        r_vertices.insert(r_vertices.end(), {p.x, p.y, p.z});
    }
    auto corner = [&](int i) {
        const std::size_t at = static_cast<std::size_t>(base + i) * 3;
        return Vec3{r_vertices[at], r_vertices[at + 1], r_vertices[at + 2]};
    };
    // Each face: its four corners going round it (bit masks of the corner index).
    static constexpr int k_faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                          {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : k_faces) {
        const Vec3 a = corner(f[0]), b = corner(f[1]), c = corner(f[2]), d = corner(f[3]);
        // The vector from the box centre to the face centre points outwards whatever the rotation,
        // so it can judge the winding of the face table.
        const Vec3 outward = (a + b + c + d) * 0.25f - box.center;
        // Recast reads a triangle's normal as (b - a) x (c - a); it must point out of the box.
        const bool flip = dot(cross(b - a, c - a), outward) < 0;
        const int i0 = base + f[0], i1 = base + f[1], i2 = base + f[2], i3 = base + f[3];
        // Swapping the last two corners of both triangles reverses the normal. Face {0, 2, 6, 4}
        // lies at -x but winds towards +x, so it is flipped; {1, 3, 7, 5} lies at +x and is kept.
        if (flip) {
            r_indices.insert(r_indices.end(), {i0, i2, i1, i0, i3, i2});
        } else {
            r_indices.insert(r_indices.end(), {i0, i1, i2, i0, i2, i3});
        }
    }
}

NavMesh::NavMesh() : m_filter(std::make_unique<dtQueryFilter>()) {}

// Defined here because the unique_ptr needs the complete dtQueryFilter type to delete it, and the
// header only declares it.
NavMesh::~NavMesh() { release(); }

// Frees the query before the mesh it points into. Nulling both makes a second call harmless and
// makes ready() false.
void NavMesh::release() {
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
    m_query = nullptr;
    m_mesh = nullptr;
}

const dtQueryFilter& NavMesh::filter() const { return *m_filter; }

// The old mesh goes first, so a failed build leaves no mesh at all. Anything that still holds
// detour_mesh() or query(), such as a crowd, must be freed before this call.
bool NavMesh::build(const std::vector<WorldBox>& boxes, const NavMeshDef& def,
                    std::string* r_error) {
    release();
    m_def = def;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // A unit normal's y is the cosine of the slope, so the limit can be compared directly: 45
    // degrees gives about 0.707. The top of an upright box has y = 1 and passes; its sides have 0
    // and fail.
    const float min_up = std::cos(def.max_slope * k_deg2rad);
    for (const WorldBox& box : boxes) {
        const std::size_t first = tris.size();
        box_triangles(box, verts, tris);
        for (std::size_t t = first; t < tris.size(); t += 3) {
            // Triangles that are not floors keep the null area but are still rasterized, which is
            // how obstacles and steep faces block the way. areas must hold one entry per triangle,
            // in the order of tris.
            unsigned char area = RC_NULL_AREA;
            if (box.walkable) {
                auto v = [&](int i) {
                    const std::size_t at = static_cast<std::size_t>(tris[t + i]) * 3;
                    return Vec3{verts[at], verts[at + 1], verts[at + 2]};
                };
                const Vec3 n = cross(v(1) - v(0), v(2) - v(0)).normalized();
                if (n.y >= min_up) area = RC_WALKABLE_AREA;
            }
            areas.push_back(area);
        }
    }
    if (tris.empty()) return fail(r_error, "the scene has no static colliders to walk on");

    // About 4096 x 4096 cells: a few hundred megabytes of height field at the most.
    constexpr double k_max_cells = 16.8e6;
    rcConfig cfg{};
    cfg.cs = def.cell_size;
    cfg.ch = def.cell_height;
    cfg.walkableSlopeAngle = def.max_slope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // agent never gets less room or a higher step than asked. The defaults give 2.0 / 0.05 = 40,
    // 0.4 / 0.05 = 8 and 0.5 / 0.1 = 5 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(def.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(def.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(def.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: at a cell size of 0.1 the minimum of 64 cells is 0.64 square
    // units. Smaller isolated patches are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Bounds far apart would ask Recast for a height field larger than memory.
    const double cells = (double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs *
                         ((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    // Written as a negated comparison so that NaN is rejected as well. At a cell size of 0.1, 400
    // x 400 units gives 16.0 million cells and passes; 410 x 410 gives 16.81 million and fails. It
    // must come before the grid size is computed as int.
    if (!(cells <= k_max_cells))
        return fail(r_error, "the walkable colliders span too wide an area for the navigation "
                             "mesh at this cell size");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    BuildData b;
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return fail(r_error, "cannot allocate the height field");
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris,
                              *b.solid, cfg.walkableClimb))
        return fail(r_error, "cannot rasterize the colliders");
    // The filters work on the solid spans, so they must run before the compact field is built from
    // them. The first can make the top of a low obstacle walkable when it is within walkableClimb
    // of the floor; the other two remove ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    // Each step reads the result of the one before, and the chain stops at the first failure.
    // Erosion pulls the floor back by walkableRadius from every edge, so with 5 cells a floor less
    // than about 1 unit wide disappears.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid,
                                   *b.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) ||
        !rcBuildDistanceField(&ctx, *b.compact) ||
        !rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *b.contours) ||
        !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *b.detail))
        return fail(r_error, "the build failed");
    // Recast can succeed with no polygons left, for example after erosion. Testing here gives a
    // clearer message than the failure of dtCreateNavMeshData would.
    if (b.polys->npolys == 0)
        return fail(r_error, "no walkable surface is wide enough for the agents");
    // Recast leaves the flags at zero, and the query filter rejects polygons with no flag in
    // common with it. Without this loop every search would come back empty.
    for (int i = 0; i < b.polys->npolys; ++i) {
        b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? k_walk_flag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = b.polys->verts;
    params.vertCount = b.polys->nverts;
    params.polys = b.polys->polys;
    params.polyAreas = b.polys->areas;
    params.polyFlags = b.polys->flags;
    params.polyCount = b.polys->npolys;
    params.nvp = b.polys->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // Detour takes the agent's sizes in world units, unlike the cell counts in cfg.
    params.walkableHeight = def.agent_height;
    params.walkableRadius = def.agent_radius;
    params.walkableClimb = def.max_climb;
    rcVcopy(params.bmin, b.polys->bmin);
    rcVcopy(params.bmax, b.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail(r_error, "cannot create the mesh data");
    m_mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds. Until then it belongs to this
    // function, hence the dtFree on failure.
    if (!m_mesh || dtStatusFailed(m_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        release();
        return fail(r_error, "cannot start the mesh");
    }
    m_query = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool, which bounds how far one path search can spread.
    if (!m_query || dtStatusFailed(m_query->init(m_mesh, 2048))) {
        release();
        return fail(r_error, "cannot start the path queries");
    }
    return true;
}

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, Vec3 reach) const {
    if (!m_query) return std::nullopt;
    const float centre[3] = {p.x, p.y, p.z};
    const float half[3] = {reach.x, reach.y, reach.z};
    dtPolyRef ref = 0;
    float found[3];
    // The search succeeds even when no polygon is in reach, leaving ref at 0, so both have to be
    // tested. reach is measured from the centre to each side: {2, 4, 2} searches a box of 4 x 8 x
    // 4.
    if (dtStatusFailed(m_query->findNearestPoly(centre, half, m_filter.get(), &ref, found)) || !ref)
        return std::nullopt;
    return Vec3{found[0], found[1], found[2]};
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through that chain to get the corners. The result starts and ends at the snapped points,
// not at from and to.
std::vector<Vec3> NavMesh::find_path(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    if (!m_query) return out;
    const float half[3] = {2, 4, 2};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef start = 0, end = 0;
    float sa[3], sb[3];
    m_query->findNearestPoly(a, half, m_filter.get(), &start, sa);
    m_query->findNearestPoly(b, half, m_filter.get(), &end, sb);
    if (!start || !end) return out;
    dtPolyRef polys[k_max_polys];
    int npolys = 0;
    // A route longer than k_max_polys polygons is cut off, so its last polygon is not end and it
    // counts as no path below.
    if (dtStatusFailed(
            m_query->findPath(start, end, sa, sb, m_filter.get(), polys, &npolys, k_max_polys)) ||
        npolys == 0)
        return out;
    float points[k_max_polys * 3];
    int npoints = 0;
    m_query->findStraightPath(sa, sb, polys, npolys, points, nullptr, nullptr, &npoints,
                              k_max_polys);
    // A partial path (the end is unreachable) stops short of the target: no path then.
    if (polys[npolys - 1] != end) return out;
    for (int i = 0; i < npoints; ++i)
        out.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return out;
}

} // namespace engine::nav
