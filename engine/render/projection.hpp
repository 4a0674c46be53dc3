// SPDX-License-Identifier: MIT
// Camera projections and the conversions between world points, screen points and rays.
// Pure arithmetic with no graphics state, so headless runs and tests use the same code as
// the renderer. Screen space: pixels, origin bottom-left, y up; a screen point's z is the
// depth in world units along the camera's forward axis.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/matrix.hpp"

namespace engine::render {

/// Everything a projection needs: the camera's pose, lens and the screen it draws on.
struct CameraView {
    Vec3 position{};
    Quat rotation{};
    bool orthographic = false;
    float field_of_view = 60;    ///< vertical, degrees (perspective)
    float orthographic_size = 5; ///< half the visible height, world units (orthographic)
    float near_clip = 0.3f;      ///< world units; must be > 0 for perspective
    float far_clip = 1000;       ///< world units
    Vec2 screen{720, 1280};      ///< pixels

    float aspect() const { return screen.y > 0 ? screen.x / screen.y : 1.0f; }
    /// World to view space (camera at the origin looking along +z).
    Mat4 view() const { return rigid_inverse(position, rotation); }
    /// View space to GL clip space.
    Mat4 projection() const;
    Mat4 view_projection() const { return projection() * view(); }
};

/// World point to screen point; z of the result is the depth along the camera's forward axis
/// (negative behind the camera, where x and y mirror as the projection does).
Vec3 world_to_screen(const CameraView& camera, Vec3 world);
/// Screen point (x, y in pixels, z = depth along forward) to world point. A perspective camera
/// maps depth 0 to its own position; an orthographic one to its own plane.
Vec3 screen_to_world(const CameraView& camera, Vec3 screen);
/// Ray from the near plane through a screen point, with a unit direction.
Ray screen_point_to_ray(const CameraView& camera, Vec2 screen);
/// Viewport point (0..1 across the screen) to screen pixels, and back.
Vec3 viewport_to_screen(const CameraView& camera, Vec3 viewport);
Vec3 screen_to_viewport(const CameraView& camera, Vec3 screen);

} // namespace engine::render
