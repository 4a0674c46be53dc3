// SPDX-License-Identifier: MIT
// Draw football's class-wide flags: the camera's follow and goal sequence, the field entry.
#include "engine/core/round_state.hpp"
#include "games/drawfoot/draw_football.hpp"

namespace game {

ONESCREEN_ROUND_STATE(drawfoot) {
    state.round(draw_camm::c);
    state.round(draw_camm::b);
    state.round(move_field::x);
}

} // namespace game
