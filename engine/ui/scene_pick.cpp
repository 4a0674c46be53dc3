// SPDX-License-Identifier: MIT
// Presses on scene objects: the main camera's ray through the pointer, cast into the 3D
// world. Triggers count, as for any press on a collider.
#include "engine/render/camera.hpp"
#include "engine/ui/ui_module.hpp"

#ifdef ONESCREEN_HAS_PHYSICS3D
#include "engine/physics3d/physics3d.hpp"

namespace engine {
namespace {

[[maybe_unused]] const bool picker_added = add_scene_picker([](Runtime& rt, Vec2 screen) {
    Camera* cam = Camera::main(rt);
    auto* physics = rt.module<Physics3D>();
    if (!cam || !physics) return static_cast<SceneObject*>(nullptr);
    auto hit = physics->ray_cast(cam->screen_point_to_ray(screen), cam->far_clip);
    return hit ? hit->object : nullptr;
});

} // namespace
} // namespace engine
#endif
