// SPDX-License-Identifier: MIT
// Camera: a perspective or orthographic view of the scene from its object's pose. The main
// camera converts between world points, screen points and rays; all of it is arithmetic on
// the pose (engine/render/projection.hpp), so it works in headless runs with no graphics.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/render/projection.hpp"

namespace engine {

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographic_size = 5; ///< half the visible height in world units
    float field_of_view = 60;    ///< vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
    /// Cameras draw in ascending depth; the lowest enabled one clears the screen.
    float depth = 0;
    /// Clear to `background` before drawing; when false only depth is cleared, so this camera
    /// draws over the ones before it.
    bool clear_color = true;
    Color background{0.19f, 0.30f, 0.47f, 1};
    /// Bit i set: objects on layer i are drawn. Default: every layer.
    int culling_mask = -1;

    /// The first enabled camera of an active object tagged "MainCamera", else the first
    /// enabled camera of an active object; null when there is none.
    static Camera* main(const Runtime& runtime);

    /// This camera's projection for the runtime's screen size.
    render::CameraView view() const;
    /// Screen point (pixels, origin bottom-left) with z = depth in world units along forward.
    Vec3 world_to_screen(Vec3 world) const;
    Vec3 screen_to_world(Vec3 screen) const;
    Ray screen_point_to_ray(Vec2 screen) const;
    /// Viewport coordinates run 0..1 across the screen.
    Vec3 world_to_viewport(Vec3 world) const;
    Vec3 viewport_to_world(Vec3 viewport) const;
    Vec2 screen_size() const;
    float aspect() const;

    static void describe(ClassInfo& c);
};

} // namespace engine
