// SPDX-License-Identifier: MIT
#include "engine/render/projection.hpp"

#include <cmath>

namespace engine::render {

Mat4 CameraView::projection() const {
    if (orthographic) return Mat4::orthographic(orthographic_size, aspect(), near_clip, far_clip);
    return Mat4::perspective(field_of_view, aspect(), near_clip, far_clip);
}

namespace {

// Half the view's extent per unit of depth (perspective) or in world units (orthographic).
Vec2 half_extent(const CameraView& c) {
    float h = c.orthographic ? c.orthographic_size : std::tan(c.field_of_view * k_deg2rad * 0.5f);
    return {h * c.aspect(), h};
}

} // namespace

Vec3 world_to_screen(const CameraView& c, Vec3 world) {
    Vec3 local = c.rotation.inverse() * (world - c.position);
    Vec2 half = half_extent(c);
    float depth = local.z;
    Vec2 ndc;
    if (c.orthographic) {
        ndc = {local.x / half.x, local.y / half.y};
    } else {
        // A point in the camera's own plane has no projection; nudge it so the result stays
        // finite instead of poisoning later arithmetic with infinities.
        float z = std::fabs(depth) < 1e-7f ? (depth < 0 ? -1e-7f : 1e-7f) : depth;
        ndc = {local.x / (z * half.x), local.y / (z * half.y)};
    }
    return {(ndc.x + 1) * 0.5f * c.screen.x, (ndc.y + 1) * 0.5f * c.screen.y, depth};
}

Vec3 screen_to_world(const CameraView& c, Vec3 screen) {
    Vec2 half = half_extent(c);
    float nx = c.screen.x > 0 ? screen.x / c.screen.x * 2 - 1 : 0;
    float ny = c.screen.y > 0 ? screen.y / c.screen.y * 2 - 1 : 0;
    Vec3 local = c.orthographic ? Vec3{nx * half.x, ny * half.y, screen.z}
                                : Vec3{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
    return c.position + c.rotation * local;
}

Ray screen_point_to_ray(const CameraView& c, Vec2 screen) {
    Vec3 origin = screen_to_world(c, {screen.x, screen.y, c.near_clip});
    Vec3 dir = c.orthographic ? c.rotation.forward() : (origin - c.position).normalized();
    if (dir.sqr_length() == 0) dir = c.rotation.forward();
    return {origin, dir};
}

Vec3 viewport_to_screen(const CameraView& c, Vec3 v) {
    return {v.x * c.screen.x, v.y * c.screen.y, v.z};
}

Vec3 screen_to_viewport(const CameraView& c, Vec3 s) {
    return {c.screen.x > 0 ? s.x / c.screen.x : 0, c.screen.y > 0 ? s.y / c.screen.y : 0, s.z};
}

} // namespace engine::render
