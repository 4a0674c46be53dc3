// SPDX-License-Identifier: MIT
#include "games/jumprace/tap_jump.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

void ball_forward_jump::on_start() {
    rb = get_component<engine::RigidBody>();
    runtime().set_gravity({0, -25, 0});
}

void ball_forward_jump::on_frame() {
    // The x part repeats the ball's present sideways velocity: a ball drifting at 2 is pushed by 2
    // further that way, while one without drift is pushed just up and forward.
    if (runtime().input().button_down("Fire1"))
        rb->add_force({rb->velocity().x, 39, 11.3f}, engine::ForceMode::force);
    // The height is tested each frame, whether or not there was a tap.
    if (object().position().y < -6.25f) r->set_active(true);
}

void ball_forward_jump::on_collision_begin(const engine::Collision& c) {
    // The two tag tests are independent of each other, and a collision with any other tag has no
    // effect here.
    if (c.object->compare_tag("finish_line")) {
        fall->set_active(true);
        f->set_active(true);
        hf->set_active(false);
    }
    if (c.object->compare_tag("pl"))
        runtime().instantiate(*sp, object().position(), engine::Quat::identity());
}

void ball_forward_jump::describe(ClassInfo& c) {
    c.private_field("rb", &ball_forward_jump::rb)
        .field("r", &ball_forward_jump::r)
        .field("fall", &ball_forward_jump::fall)
        .field("f", &ball_forward_jump::f)
        .field("hf", &ball_forward_jump::hf)
        .field("sp", &ball_forward_jump::sp);
}

void camera_tap_tap::on_frame() {
    engine::SceneObject& cam = object();
    Vec3 at = cam.position();
    // The camera keeps its own x and y and stays 4 behind the ball along z: a ball at 20 gives 16.
    cam.set_position({at.x, at.y, ball->position().z - 4});
}

void camera_tap_tap::describe(ClassInfo& c) { c.field("ball", &camera_tap_tap::ball); }

void ping_pong_platform_jumpy::on_start() { rb = get_component<engine::RigidBody>(); }

void ping_pong_platform_jumpy::on_frame() {
    // Written anew each frame, so x and y velocity picked up from gravity or a hit is wiped. At 60
    // frames per second a speed of 10 gives about 0.17 units per second.
    rb->set_velocity({0, 0, speed * runtime().frame_time()});
}

// Flips the sign alone; the body gets its new velocity at the next on_frame().
void ping_pong_platform_jumpy::on_collision_begin(const engine::Collision&) { speed = -speed; }

void ping_pong_platform_jumpy::describe(ClassInfo& c) {
    c.private_field("rb", &ping_pong_platform_jumpy::rb)
        .field("speed", &ping_pong_platform_jumpy::speed);
}

void platform_pingpong::on_frame() { object().rotate(Vec3{0, 0, speed * runtime().frame_time()}); }

void platform_pingpong::on_collision_begin(const engine::Collision& c) {
    // Other objects, the ball included, may touch the platform without changing its direction.
    if (c.object->compare_tag("wall")) speed = -speed;
}

void platform_pingpong::describe(ClassInfo& c) { c.field("speed", &platform_pingpong::speed); }

void presser_jump::on_start() { rb = get_component<engine::RigidBody>(); }

void presser_jump::on_frame() {
    // While the bouncer is above the limit its velocity is cleared in each frame, which cuts off
    // the rise given by the impulse. At 0.46 or below the body moves freely.
    if (object().position().y > 0.46f) rb->set_velocity({0, 0, 0});
}

void presser_jump::on_collision_begin(const engine::Collision&) {
    // There is no tag test, so whatever the bouncer falls back onto kicks it up again as well.
    rb->add_force({0, force, 0}, engine::ForceMode::impulse);
}

void presser_jump::describe(ClassInfo& c) {
    c.private_field("rb", &presser_jump::rb).field("force", &presser_jump::force);
}

ONESCREEN_COMPONENT(ball_forward_jump);
ONESCREEN_COMPONENT(camera_tap_tap);
ONESCREEN_COMPONENT(ping_pong_platform_jumpy);
ONESCREEN_COMPONENT(platform_pingpong);
ONESCREEN_COMPONENT(presser_jump);

} // namespace game
