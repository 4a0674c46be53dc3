// SPDX-License-Identifier: MIT
#include "games/duel/flags.hpp"

namespace game {

namespace {

/// Moves `o` towards `to` by at most `speed` × frame time; true once it stands there.
bool travel(engine::SceneObject& o, const engine::SceneObject& to, float speed) {
    engine::Vec3 goal = to.position();
    o.set_position(engine::move_towards(o.position(), goal, speed * o.runtime().frame_time()));
    return o.position() == goal;
}

} // namespace

bool blue_flagz::aa = false;
bool red_flagz::aa = false;

void blue_flagz::on_create() { aa = false; }

void blue_flagz::on_frame() {
    if (!aa || !travel(object(), *blue_point, move)) return;
    // Shown first: the red flag's creation (on its first activation) clears its flag.
    red_flag_group->set_active(true);
    red_flagz::aa = true;
}

void blue_flagz::describe(engine::ClassInfo& c) {
    c.field("blue_point", &blue_flagz::blue_point)
        .field("red_flag_group", &blue_flagz::red_flag_group)
        .field("move", &blue_flagz::move)
        .static_field("aa", &blue_flagz::aa);
}

void red_flagz::on_create() { aa = false; }

void red_flagz::on_frame() {
    if (aa && travel(object(), *red_point, move)) end_screen->set_active(true);
}

void red_flagz::describe(engine::ClassInfo& c) {
    c.field("red_point", &red_flagz::red_point)
        .field("end_screen", &red_flagz::end_screen)
        .field("move", &red_flagz::move)
        .static_field("aa", &red_flagz::aa);
}

ONESCREEN_COMPONENT(blue_flagz);
ONESCREEN_COMPONENT(red_flagz);

} // namespace game
