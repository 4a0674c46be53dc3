// SPDX-License-Identifier: MIT
// The stack runners' class-wide values: steering, the stack, the end line, kick and camera.
#include "engine/core/round_state.hpp"
#include "games/surfer/stack_shooters.hpp"
#include "games/surfer/surfer.hpp"

namespace game {

ONESCREEN_ROUND_STATE(surfer) {
    state.round(crossy_stack::h);
    state.round(wall_shoot_main::h);
    state.round(wall_shoot_collects::oooo);
    state.round(stack_shooter_bullets::b);
    state.round(ceiling_move_stick::h);
    state.round(ceiling_collect::oooo);
    state.round(ceiling_surfer::b);
    state.round(ceiling_surfer::c);
    state.round(ceiling_char::b);
    state.round(ceiling_char::c);
    state.round(ceiling_camera::a);
    state.round(ceiling_camera::b);
    state.round(ceiling_camera::qq);
}

} // namespace game
