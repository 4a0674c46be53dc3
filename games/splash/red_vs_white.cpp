// SPDX-License-Identifier: MIT
#include "games/splash/red_vs_white.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

/// The enemy owning the collider that `hit` met, when it is tagged "enemy".
engine::SceneObject* enemy_hit(const engine::RayHit& hit) {
    if (!hit.body) return nullptr;
    engine::SceneObject& o = hit.body->object();
    return o.compare_tag("enemy") ? &o : nullptr;
}

engine::Ray pointer_ray(engine::Runtime& rt) {
    engine::Camera* cam = engine::Camera::main(rt);
    if (!cam) throw std::runtime_error("no main camera to cast the pointer from");
    return cam->screen_point_to_ray(rt.input().pointer_position());
}

const char* swipe_name(Vec2 d) {
    const bool upright = -0.5f < d.x && d.x < 0.5f, level = -0.5f < d.y && d.y < 0.5f;
    if (d.y > 0 && upright) return "up swipe";
    if (d.y < 0 && upright) return "down swipe";
    if (d.x < 0 && level) return "left swipe";
    if (d.x > 0 && level) return "right swipe";
    return nullptr;
}

} // namespace

// redvswhite_destroy --------------------------------------------------------------------------

void redvswhite_destroy::on_frame() {
    auto& rt = runtime();
    const auto& in = rt.input();
    auto& physics = engine::Physics3D::of(rt);
    if (in.key_down(engine::Key::z)) final_panel->set_active(true);

    const bool pressed = in.mouse_button_down(0);
    if (pressed) {
        firstPressPos = in.pointer_position();
        trail_object->set_active(true);
    }
    if (in.mouse_button(0)) {
        ray1 = pointer_ray(rt);
        m_pos = in.pointer_position();
    }
    if (in.mouse_button_up(0)) {
        trail_object->set_active(false);
        Vec3 p = trail_object->position();
        trail_object->set_position({p.x, -0.5f, p.z});
        b = false;
        secondPressPos = in.pointer_position();
        currentSwipe = (secondPressPos - firstPressPos).normalized();
        if (const char* name = swipe_name(currentSwipe)) engine::log_info(name);
    }

    if (pressed) ray = pointer_ray(rt);
    hit = physics.ray_cast(ray).value_or(engine::RayHit{});
    if (engine::SceneObject* e = enemy_hit(hit)) {
        Vec3 at = e->position();
        rt.instantiate(*s, {at.x, 1, at.z}, Quat::identity());
        rt.instantiate(*splash, {at.x, 0.55f, at.z}, Quat::identity());
        e->set_active(false);
    }

    auto swiped = physics.ray_cast(ray1);
    hit = swiped.value_or(engine::RayHit{});
    if (!swiped) return;
    trail_object->set_position({hit.point.x, 0.6f, hit.point.z});
    engine::SceneObject* e = enemy_hit(hit);
    if (e && !b) knock_over(*e);
}

void redvswhite_destroy::knock_over(engine::SceneObject& enemy) {
    auto* body = enemy.get_component<engine::RigidBody>();
    body->freeze_all(false);
    if (auto* walker = enemy.get_component<redvswhite_enemy>()) walker->set_enabled(false);
    if (auto* a = enemy.get_component<engine::AnimationController>()) a->set_trigger("death");
    const Vec3 e = enemy.position(), m1 = box1->position(), m2 = box2->position();
    // Each test on its own, in this order; a figure exactly on a marker's z gets none.
    const bool between = m2.z < e.z && e.z < m1.z;
    if (e.z > m1.z) body->add_force({0, 2, 6}, engine::ForceMode::impulse);
    if (between && e.x > m1.x) body->add_force({6, 2, 4}, engine::ForceMode::impulse);
    if (between && e.x < m1.x) body->add_force({-6, 2, 4}, engine::ForceMode::impulse);
    if (between && e.x == m1.x) body->add_force({0, 2, 6}, engine::ForceMode::impulse);
    if (e.z < m2.z) body->add_force({0, 2, -6}, engine::ForceMode::impulse);
    runtime().destroy(enemy, 1.5f);
    b = true;
}

void redvswhite_destroy::describe(ClassInfo& c) {
    c.field("splash", &redvswhite_destroy::splash)
        .field("s", &redvswhite_destroy::s)
        .field("box1", &redvswhite_destroy::box1)
        .field("box2", &redvswhite_destroy::box2)
        .field("final_panel", &redvswhite_destroy::final_panel)
        .field("trail_object", &redvswhite_destroy::trail_object)
        .private_field("ray", &redvswhite_destroy::ray)
        .private_field("ray1", &redvswhite_destroy::ray1)
        .private_field("hit", &redvswhite_destroy::hit)
        .private_field("b", &redvswhite_destroy::b)
        .private_field("firstPressPos", &redvswhite_destroy::firstPressPos)
        .private_field("secondPressPos", &redvswhite_destroy::secondPressPos)
        .private_field("m_pos", &redvswhite_destroy::m_pos)
        .private_field("currentSwipe", &redvswhite_destroy::currentSwipe);
}

// Splash pieces -------------------------------------------------------------------------------

void redvswhite_splash::on_create() { runtime().destroy(object(), t); }

void redvswhite_splash::describe(ClassInfo& c) { c.field("t", &redvswhite_splash::t); }

void splash_detect::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    Vec3 p = object().position();
    runtime().instantiate(*splash, {p.x, p.y, p.z + 1}, Quat::identity());
    runtime().instantiate(*splash, {p.x - 1, p.y, p.z + 1.2f}, Quat::identity());
}

void splash_detect::describe(ClassInfo& c) { c.field("splash", &splash_detect::splash); }

void splsh::on_create() { runtime().destroy(object(), 1); }
void splsh::on_frame() { object().set_euler_angles(k_angles); }

void splash_blob_2d::on_create() { rb = get_component<engine::RigidBody2D>(); }
void splash_blob_2d::describe(ClassInfo& c) { c.private_field("rb", &splash_blob_2d::rb); }

void splash_colour::on_frame() {
    const float dt = runtime().frame_time();
    rb->set_velocity({220, rb->velocity().y});
    object().rotate({0, -100 * dt, -240 * dt});
}

void splash_colour2::on_frame() {
    rb->set_velocity({-220, rb->velocity().y});
    object().rotate({0, 0, 240 * runtime().frame_time()});
}

void color_splash::on_create() {
    rb = get_component<engine::RigidBody>();
    tr = get_component<engine::TrailRenderer>();
    start_pos = object().position();
}

void color_splash::on_frame() {
    const float dt = runtime().frame_time();
    object().rotate({rot_speed * dt, 0, 0});
    object().translate({x_speed * dt, y_speed * dt, 0});
}

void color_splash::describe(ClassInfo& c) {
    c.field("x_speed", &color_splash::x_speed)
        .field("y_speed", &color_splash::y_speed)
        .field("rot_speed", &color_splash::rot_speed)
        .private_field("rb", &color_splash::rb)
        .private_field("tr", &color_splash::tr)
        .private_field("start_pos", &color_splash::start_pos);
}

ONESCREEN_COMPONENT(redvswhite_destroy);
ONESCREEN_COMPONENT(redvswhite_enemy);
ONESCREEN_COMPONENT(redvswhite_splash);
ONESCREEN_COMPONENT(splash_detect);
ONESCREEN_COMPONENT(splsh);
ONESCREEN_COMPONENT(splash_colour);
ONESCREEN_COMPONENT(splash_colour2);
ONESCREEN_COMPONENT(color_splash);

} // namespace game
