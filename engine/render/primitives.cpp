// SPDX-License-Identifier: MIT
#include "engine/render/primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace engine::render {

// Builds the basic shapes as indexed triangles and maps them to and from their names.
// build_primitive picks a generator, which appends vertices through add and faces through quad or
// straight into the index list, without regard to winding; orient has to run last, since it reads
// the finished normals and indices. primitive_bounds states the resulting sizes by hand, so the
// two must change together. An unknown name gives nullopt, and "cube" is an alias that
// primitive_name gives back as "box".
std::optional<PrimitiveMesh> primitive_from_name(std::string_view n) {
    if (n == "box" || n == "cube") return PrimitiveMesh::box;
    if (n == "sphere") return PrimitiveMesh::sphere;
    if (n == "capsule") return PrimitiveMesh::capsule;
    if (n == "cylinder") return PrimitiveMesh::cylinder;
    if (n == "plane") return PrimitiveMesh::plane;
    if (n == "quad") return PrimitiveMesh::quad;
    return std::nullopt;
}

std::string_view primitive_name(PrimitiveMesh m) {
    switch (m) {
    case PrimitiveMesh::box:
        return "box";
    case PrimitiveMesh::sphere:
        return "sphere";
    case PrimitiveMesh::capsule:
        return "capsule";
    case PrimitiveMesh::cylinder:
        return "cylinder";
    case PrimitiveMesh::plane:
        return "plane";
    case PrimitiveMesh::quad:
        return "quad";
    }
    return "box";
}

namespace {

constexpr int k_segments = 24; // around the y axis
constexpr int k_rings = 16;    // pole to pole

// Segments around and rings from pole to pole of each level of a rounded primitive (rings
// stay even: a capsule splits at the equator).
constexpr int k_level_segments[k_detail_levels] = {k_segments, 18, 12, 9, 8, 6};
constexpr int k_level_rings[k_detail_levels] = {k_rings, 12, 8, 6, 4, 4};
// How far, in pixels, a coarser level's outline may fall inside the full mesh's.
constexpr float k_outline_tolerance_px = 0.4f;

unsigned add(MeshData& d, Vec3 p, Vec3 n) {
    d.vertices.push_back({p, n});
    return unsigned(d.vertices.size() - 1);
}

// Corners must run around the rim, as the face is split along the diagonal from a to c; a crossed
// order would make overlapping triangles.
void quad(MeshData& d, unsigned a, unsigned b, unsigned c, unsigned e) {
    d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
}

// Generators below only care about which triangles exist; this settles the winding once.
void orient(MeshData& d) {
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const MeshVertex& a = d.vertices[d.indices[i]];
        const MeshVertex& b = d.vertices[d.indices[i + 1]];
        const MeshVertex& c = d.vertices[d.indices[i + 2]];
        Vec3 n = a.normal + b.normal + c.normal;
        // A negative dot product means the triangle faces against its summed corner normals, and
        // swapping two corners turns it round. Triangles squeezed to nothing at the top pole of a
        // sphere give zero and stay as they are.
        if (dot(cross(b.position - a.position, c.position - a.position), n) < 0)
            std::swap(d.indices[i + 1], d.indices[i + 2]);
    }
}

MeshData box() {
    MeshData d;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1). Each face adds its own four
        // corners, 24 in all, because a shared corner could carry just one of its three normals.
        Vec3 v = cross(n, u);
        Vec3 c = n * 0.5f;
        unsigned a = add(d, c - u * 0.5f - v * 0.5f, n);
        unsigned b = add(d, c + u * 0.5f - v * 0.5f, n);
        unsigned e = add(d, c + u * 0.5f + v * 0.5f, n);
        unsigned f = add(d, c - u * 0.5f + v * 0.5f, n);
        quad(d, a, b, e, f);
    }
    return d;
}

// A sphere of radius 0.5; with `stretch` > 0 the two hemispheres move apart by that much
// on each side, which makes a capsule.
MeshData rounded(float stretch, int segments = k_segments, int rings_n = k_rings) {
    MeshData d;
    int half = rings_n / 2;
    // Rings from the top pole (r = 0) to the bottom; the equator is duplicated for capsules so
    // each hemisphere keeps its own offset.
    std::vector<std::vector<unsigned>> rings;
    for (int r = 0; r <= rings_n; ++r) {
        int copies = (stretch > 0 && r == half) ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            float phi = k_pi * float(r) / float(rings_n);
            float y = std::cos(phi) * 0.5f, rad = std::sin(phi) * 0.5f;
            bool top = r < half || (r == half && k == 0);
            float off = stretch > 0 ? (top ? stretch : -stretch) : 0;
            // The mesh has no texture coordinates, so a pole is one vertex and the seam closes
            // on the ring's first: each vertex is shaded once.
            const bool pole = r == 0 || r == rings_n;
            std::vector<unsigned> ring;
            for (int s = 0; s < segments; ++s) {
                if (pole && s > 0) {
                    ring.push_back(ring.front());
                    continue;
                }
                float th = 2 * k_pi * float(s) / float(segments);
                Vec3 n{std::cos(th) * std::sin(phi), std::cos(phi), std::sin(th) * std::sin(phi)};
                ring.push_back(add(d, {std::cos(th) * rad, y + off, std::sin(th) * rad}, n));
            }
            ring.push_back(ring.front());
            rings.push_back(std::move(ring));
        }
    }
    // The quads touching a pole have two corners on it: only their other triangle covers
    // anything.
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            unsigned a = rings[r][size_t(s)], b = rings[r][size_t(s) + 1],
                     c = rings[r + 1][size_t(s) + 1], e = rings[r + 1][size_t(s)];
            if (r == 0)
                d.indices.insert(d.indices.end(), {a, c, e});
            else if (r + 2 == rings.size())
                d.indices.insert(d.indices.end(), {a, b, c});
            else
                quad(d, a, b, c, e);
        }
    return d;
}

MeshData cylinder() {
    MeshData d;
    for (int s = 0; s < k_segments; ++s) {
        float t0 = 2 * k_pi * float(s) / k_segments, t1 = 2 * k_pi * float(s + 1) / k_segments;
        Vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        unsigned a = add(d, n0 * 0.5f + Vec3{0, 1, 0}, n0);
        unsigned b = add(d, n1 * 0.5f + Vec3{0, 1, 0}, n1);
        unsigned c = add(d, n1 * 0.5f - Vec3{0, 1, 0}, n1);
        unsigned e = add(d, n0 * 0.5f - Vec3{0, 1, 0}, n0);
        quad(d, a, b, c, e);
    }
    // The caps add rim vertices of their own, since the wall's normals point sideways and sharing
    // them would shade the sharp edge as if it were round.
    for (float y : {1.0f, -1.0f}) {
        Vec3 n{0, y, 0};
        unsigned centre = add(d, {0, y, 0}, n);
        for (int s = 0; s < k_segments; ++s) {
            float t0 = 2 * k_pi * float(s) / k_segments, t1 = 2 * k_pi * float(s + 1) / k_segments;
            unsigned a = add(d, {std::cos(t0) * 0.5f, y, std::sin(t0) * 0.5f}, n);
            unsigned b = add(d, {std::cos(t1) * 0.5f, y, std::sin(t1) * 0.5f}, n);
            d.indices.insert(d.indices.end(), {centre, a, b});
        }
    }
    return d;
}

// u and v reach from the centre to the edges, so lengths of 5 make the plane 10 wide. n must not
// lie in their plane, or orient has no side to go by.
MeshData flat(Vec3 u, Vec3 v, Vec3 n) {
    MeshData d;
    d.closed = false;
    unsigned a = add(d, -u - v, n), b = add(d, u - v, n), c = add(d, u + v, n),
             e = add(d, -u + v, n);
    quad(d, a, b, c, e);
    return d;
}

} // namespace

MeshData build_primitive(PrimitiveMesh m, int detail) {
    MeshData d;
    const auto level = std::size_t(std::clamp(detail, 0, k_detail_levels - 1));
    switch (m) {
    case PrimitiveMesh::box:
        d = box();
        break;
    case PrimitiveMesh::sphere:
        d = rounded(0, k_level_segments[level], k_level_rings[level]);
        break;
    case PrimitiveMesh::capsule:
        d = rounded(0.5f, k_level_segments[level], k_level_rings[level]);
        break;
    case PrimitiveMesh::cylinder:
        d = cylinder();
        break;
    case PrimitiveMesh::plane:
        d = flat({5, 0, 0}, {0, 0, 5}, {0, 1, 0});
        break;
    case PrimitiveMesh::quad:
        d = flat({0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        break;
    }
    orient(d);
    return d;
}

int detail_for(PrimitiveMesh m, float radius_px) {
    if (m != PrimitiveMesh::sphere && m != PrimitiveMesh::capsule) return 0;
    if (!(radius_px >= 0)) return 0;
    // The widest gap between a circle and an inscribed polygon of n sides is r (1 - cos(pi / n)):
    // round the axis with the segments, from pole to pole (half a circle) with the rings. Each
    // level's gap beyond the full mesh's, worked out once: this runs for every rounded mesh
    // drawn.
    static const std::array<float, k_detail_levels> extra_gap = [] {
        auto gap = [](int l) {
            return 1 - std::cos(k_pi / float(std::min(k_level_segments[l], 2 * k_level_rings[l])));
        };
        std::array<float, k_detail_levels> g{};
        for (int l = 0; l < k_detail_levels; ++l) g[std::size_t(l)] = gap(l) - gap(0);
        return g;
    }();
    int level = 0;
    for (int l = 1; l < k_detail_levels; ++l)
        if (radius_px * extra_gap[std::size_t(l)] <= k_outline_tolerance_px) level = l;
    return level;
}

// The second value is the full size, not half of it: the plane's 10 covers x from -5 to 5.
Bounds primitive_bounds(PrimitiveMesh m) {
    switch (m) {
    case PrimitiveMesh::box:
        return {{}, {1, 1, 1}};
    case PrimitiveMesh::sphere:
        return {{}, {1, 1, 1}};
    case PrimitiveMesh::capsule:
        return {{}, {1, 2, 1}};
    case PrimitiveMesh::cylinder:
        return {{}, {1, 2, 1}};
    case PrimitiveMesh::plane:
        return {{}, {10, 0, 10}};
    case PrimitiveMesh::quad:
        return {{}, {1, 1, 0}};
    }
    return {};
}

} // namespace engine::render
