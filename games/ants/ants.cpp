// SPDX-License-Identifier: MIT
#include "games/ants/ants.hpp"

#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {

/// (sin(rate × game time) + 1) / 2: the common clock's swing from 0 to 1 and back.
float swing(const engine::Runtime& rt, float rate) {
    // The sine runs from -1 to 1, so adding 1 and halving gives 0..1; at time 0 the result is 0.5,
    // halfway.
    return float((std::sin(double(rate) * rt.scene_time()) + 1) / 2);
}

} // namespace

void ant_leg_lerp::on_frame() {
    Vec3 e = object().local_euler_angles();
    // Only x is replaced; y and z are read back each frame, so turns made about them elsewhere
    // survive.
    object().set_local_euler_angles(
        engine::lerp(Vec3{start_x, e.y, e.z}, Vec3{end_x, e.y, e.z}, swing(runtime(), lerp_speed)));
}

void ant_leg_lerp::describe(ClassInfo& c) {
    c.field("lerp_speed", &ant_leg_lerp::lerp_speed)
        .field("start_x", &ant_leg_lerp::start_x)
        .field("end_x", &ant_leg_lerp::end_x);
}

// The full size must be taken before the first on_frame, which overwrites the local scale.
void ant_splash_lerp::on_create() {
    Vec3 s = object().local_scale();
    xx = s.x;
    yy = s.y;
    zz = s.z;
}

void ant_splash_lerp::on_frame() {
    // Scales from the stored size, not the current one, which would shrink further with each
    // frame.
    object().set_local_scale(engine::lerp(Vec3{}, Vec3{xx, yy, zz}, swing(runtime(), lerp_speed)));
}

void ant_splash_lerp::describe(ClassInfo& c) {
    c.field("lerp_speed", &ant_splash_lerp::lerp_speed)
        .field("xx", &ant_splash_lerp::xx)
        .field("yy", &ant_splash_lerp::yy)
        .field("zz", &ant_splash_lerp::zz);
}

ONESCREEN_COMPONENT(ant_move);
ONESCREEN_COMPONENT(ant_leg_lerp);
ONESCREEN_COMPONENT(ant_splash_lerp);

} // namespace game
