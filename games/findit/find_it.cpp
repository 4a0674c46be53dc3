// SPDX-License-Identifier: MIT
#include "games/findit/find_it.hpp"

#include "engine/physics3d/ray_fields.hpp"
#include "engine/render/camera.hpp"
#include "frame/level_buttons.hpp"
#include "games/findit/jungle.hpp"

namespace game {

using engine::ClassInfo;
using engine::SceneObject;

// Click detectors ---------------------------------------------------------------------------

SceneObject* find_it_click_ray::cast() {
    // Only a click replaces the stored ray, but the cast below runs on every call. An object that
    // moves into the path of the last click is therefore still reported, without a new click.
    auto& rt = runtime();
    if (rt.input().mouse_button_down(0)) {
        engine::Camera* cam = engine::Camera::main(rt);
        if (!cam) throw std::runtime_error("no main camera to cast the click from");
        ray = cam->screen_point_to_ray(rt.input().pointer_position());
    }
    auto found = engine::Physics3D::of(rt).ray_cast(ray);
    // A miss stores a default RayHit, so the field does not keep showing the previous target.
    hit = found.value_or(engine::RayHit{});
    // A collider without a body counts as a miss for the callers, although its hit has already
    // been stored.
    if (!found || !found->body) return nullptr;
    return &found->body->object();
}

void find_it_click_ray::describe_ray(ClassInfo& c) {
    c.field("ray", &find_it_click_ray::ray).field("hit", &find_it_click_ray::hit);
}

void find_it_object::on_frame() {
    SceneObject* o = cast();
    if (!o) return;
    // The flags are static, so the items and markers need no reference to this detector. The
    // branches run again each frame while the ray still hits, which is harmless because they only
    // set flags to true.
    if (o->compare_tag("guitar")) {
        find_it_guitar_size::a = true;
    } else if (o->compare_tag("gun")) {
        find_it_gun_size::a = true;
        jungle_go_up_torch::b = true;
    } else if (o->compare_tag("football")) {
        find_it_football_size::a = true;
        jungle_go_up::b = true;
    }
}

void find_it_object::describe(ClassInfo& c) { describe_ray(c); }

void cup_destroy_click::on_frame() {
    SceneObject* o = cast();
    if (!o) return;
    if (o->compare_tag("guitar"))
        guitar->set_active(true);
    else if (o->compare_tag("gun"))
        gun->set_active(true);
    else if (o->compare_tag("football"))
        football->set_active(true);
    else
        return;
    // Only the three known tags get this far. Any other object has already returned, so it is
    // neither hidden nor given an effect.
    runtime().instantiate(*e, o->position(), engine::Quat{});
    o->set_active(false);
}

void cup_destroy_click::describe(ClassInfo& c) {
    describe_ray(c);
    c.field("e", &cup_destroy_click::e)
        .field("guitar", &cup_destroy_click::guitar)
        .field("gun", &cup_destroy_click::gun)
        .field("football", &cup_destroy_click::football);
}

// Items -------------------------------------------------------------------------------------

void find_it_item::on_create() {
    // phase() is virtual and resolves to the static b of the concrete item, so this one body
    // resets the right class.
    phase() = false;
    v1 = v2 = v3 = v4 = 1;
}

// The caller's on_frame continues after this returns, so its remaining scale step still runs in
// the finishing frame.
void find_it_item::done() {
    gun->set_active(true);
    runtime().instantiate(*e, object().position(), engine::Quat{});
    object().set_active(false);
}

// The arguments are rates per second that are added, not multiplied: dx = -2 at a frame time of
// 0.02 takes 0.04 off the x scale.
void find_it_item::grow(float dx, float dy, float dz) {
    float dt = runtime().frame_time();
    engine::Vec3 s = object().local_scale();
    object().set_local_scale({s.x + dx * dt, s.y + dy * dt, s.z + dz * dt});
}

void find_it_item::describe_item(ClassInfo& c) {
    c.field("e", &find_it_item::e)
        .field("gun", &find_it_item::gun)
        .field("x_speed", &find_it_item::x_speed)
        .field("y_speed", &find_it_item::y_speed)
        .field("v1", &find_it_item::v1)
        .field("v2", &find_it_item::v2)
        .field("v3", &find_it_item::v3)
        .field("v4", &find_it_item::v4);
}

bool find_it_football_size::a = false;
bool find_it_football_size::b = false;

void find_it_football_size::on_frame() {
    engine::Vec3 s = object().local_scale();
    // This test comes before the found flag is read, so the starting x scale must not exceed 3, or
    // the item finishes without being clicked.
    if (s.x > 3) {
        v3 = 0;
        done();
        fireworks->set_active(true);
        find_level_finish::b = true;
    }
    if (s.y > 5) {
        v2 = 0;
        b = true;
    }
    // A gate that closes stays closed until the next on_create. A y scale that starts below 2.5
    // would shut v4 early, and y would not shrink in the second phase.
    if (s.x < 1.2f) v1 = 0;
    if (s.y < 2.5f) v4 = 0;
    if (!b) {
        if (!a) return;
        // First phase: x narrows to about 1.2 while y stretches past 5, which sets b. The z rate
        // of 0.1 has no gate.
        grow(-v1 * x_speed, v2 * y_speed, 0.1f);
    } else {
        // Second phase, with the two speeds swapped: x widens at y_speed until it passes 3 and
        // ends the pop, while y sinks at x_speed.
        grow(v3 * y_speed, -v4 * x_speed, -0.1f);
    }
}

void find_it_football_size::describe(ClassInfo& c) {
    describe_item(c);
    c.field("fireworks", &find_it_football_size::fireworks)
        .static_field("a", &find_it_football_size::a)
        .static_field("b", &find_it_football_size::b);
}

bool find_it_guitar_size::a = false;
bool find_it_guitar_size::b = false;

void find_it_guitar_size::on_frame() {
    engine::Vec3 s = object().local_scale();
    // The axes trade roles compared with the football: x widens first and starts the second phase,
    // and y growing past 0.1 ends the pop.
    if (s.x > 0.125f) {
        v1 = 0;
        b = true;
    }
    if (s.y > 0.1f) {
        v4 = 0;
        done();
    }
    if (s.y < 0.02f) v2 = 0;
    if (s.x < 0.1f) v3 = 0;
    if (!b) {
        if (!a) return;
        grow(v1 * x_speed, -v2 * y_speed, 0.1f);
    } else {
        // Unlike in the football and the gun, each axis keeps its own speed here: x shrinks at
        // x_speed and y grows at y_speed.
        grow(-v3 * x_speed, v4 * y_speed, -0.1f);
    }
}

void find_it_guitar_size::describe(ClassInfo& c) {
    describe_item(c);
    c.static_field("a", &find_it_guitar_size::a).static_field("b", &find_it_guitar_size::b);
}

bool find_it_gun_size::a = false;
bool find_it_gun_size::b = false;

void find_it_gun_size::on_frame() {
    engine::Vec3 s = object().local_scale();
    // Same plan as the football on a smaller scale: x dips towards 0.05, y passes 0.1 to start the
    // second phase, then x passing 0.06 finishes.
    if (s.x > 0.06f) {
        v3 = 0;
        done();
    }
    if (s.y > 0.1f) {
        v2 = 0;
        b = true;
    }
    if (s.x < 0.05f) v1 = 0;
    if (s.y < 0.02f) v4 = 0;
    if (!b) {
        if (!a) return;
        grow(-v1 * x_speed, v2 * y_speed, 0.1f);
    } else {
        grow(v3 * y_speed, -v4 * x_speed, -0.1f);
    }
}

void find_it_gun_size::describe(ClassInfo& c) {
    describe_item(c);
    c.static_field("a", &find_it_gun_size::a).static_field("b", &find_it_gun_size::b);
}

ONESCREEN_COMPONENT(find_it_object);
ONESCREEN_COMPONENT(cup_destroy_click);
ONESCREEN_COMPONENT(find_it_football_size);
ONESCREEN_COMPONENT(find_it_guitar_size);
ONESCREEN_COMPONENT(find_it_gun_size);

} // namespace game
