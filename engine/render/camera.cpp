// SPDX-License-Identifier: MIT
#include "engine/render/camera.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"

namespace engine {

// Combines the object's pose, the camera's own fields and the runtime's screen size into a
// CameraView, which the conversion methods pass to the projection functions. view() builds it
// afresh on each call, so a moved object or a changed field counts from the next conversion on.
ONESCREEN_ENGINE_COMPONENT(Camera);

void Camera::describe(ClassInfo& c) {
    c.field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("clear_color", &Camera::clear_color)
        .field("background", &Camera::background)
        .field("culling_mask", &Camera::culling_mask);
}

// Returns null when the runtime has no render module, so callers must check the result even before
// asking whether a scene has cameras.
Camera* Camera::main(const Runtime& runtime) {
    if (auto* m = runtime.module<render::RenderModule>()) return m->main_camera();
    return nullptr;
}

Vec2 Camera::screen_size() const { return runtime().screen_size(); }

float Camera::aspect() const { return view().aspect(); }

render::CameraView Camera::view() const {
    render::CameraView v;
    v.position = object().position();
    v.rotation = object().rotation();
    v.orthographic = orthographic;
    v.orthographic_size = orthographic_size;
    v.field_of_view = field_of_view;
    v.near_clip = near_clip;
    v.far_clip = far_clip;
    v.screen = runtime().screen_size();
    return v;
}

Vec3 Camera::world_to_screen(Vec3 world) const { return render::world_to_screen(view(), world); }

Vec3 Camera::screen_to_world(Vec3 screen) const { return render::screen_to_world(view(), screen); }

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    return render::screen_point_to_ray(view(), screen);
}

Vec3 Camera::world_to_viewport(Vec3 world) const {
    // One snapshot serves both steps, world to screen and screen to viewport, so they share the
    // same pose and screen size.
    render::CameraView v = view();
    return render::screen_to_viewport(v, render::world_to_screen(v, world));
}

Vec3 Camera::viewport_to_world(Vec3 viewport) const {
    render::CameraView v = view();
    // Runs the opposite way: viewport to pixels first, because screen_to_world() takes screen
    // coordinates.
    return render::screen_to_world(v, render::viewport_to_screen(v, viewport));
}

} // namespace engine
