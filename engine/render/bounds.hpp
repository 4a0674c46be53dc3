// SPDX-License-Identifier: MIT
// Axis-aligned boxes: what a renderer reports as its world-space extent.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/matrix.hpp"

#include <algorithm>

namespace engine {

/// An axis-aligned box given by its centre and full size. Default: empty at the origin.
struct Bounds {
    Vec3 center{};
    Vec3 size{};

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    /// Inclusive on every face.
    bool contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    static Bounds from_min_max(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    /// The box around this one after transforming its eight corners by `m`.
    Bounds transformed(const render::Mat4& m) const {
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        Vec3 e = extents();
        for (int i = 0; i < 8; ++i) {
            Vec3 c = center + Vec3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z};
            Vec3 p = m.transform_point(c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        return from_min_max(lo, hi);
    }
};

} // namespace engine
