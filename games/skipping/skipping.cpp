// SPDX-License-Identifier: MIT
#include "games/skipping/skipping.hpp"

#include "frame/counters.hpp"

namespace game {

void p_s::on_frame() {
    if (object().position().y < k_fall_height) r->set_active(true);
}

void p_s::on_collision_begin(const engine::Collision& col) {
    if (col.object->compare_tag("ground")) ++scorescript::scorevalue;
}

void p_s::on_trigger_enter(engine::Collider& other) {
    if (other.object().compare_tag("coinzzzz"))
        runtime().instantiate(*c, object().position(), engine::Quat{});
}

void p_s::describe(engine::ClassInfo& cls) { cls.field("c", &p_s::c).field("r", &p_s::r); }

float skipping_rotate_rope::step_speed(int score) {
    switch (score) {
    case 10:
        return -250;
    case 20:
        return -275;
    case 30:
        return -300;
    case 40:
        return -325;
    case 50:
        return -350;
    default:
        return 0;
    }
}

void skipping_rotate_rope::on_frame() {
    object().rotate(engine::Vec3{1, 0, 0}, speed * runtime().frame_time());
    if (float s = step_speed(scorescript::scorevalue); s != 0) speed = s;
}

void skipping_rotate_rope::describe(engine::ClassInfo& c) {
    c.field("speed", &skipping_rotate_rope::speed);
}

ONESCREEN_COMPONENT(p_move);
ONESCREEN_COMPONENT(p_s);
ONESCREEN_COMPONENT(skipping_rotate_rope);

} // namespace game
