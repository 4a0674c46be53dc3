// SPDX-License-Identifier: MIT
// The sword duel's class-wide values: beaten opponents, the door, the final view, the flags.
#include "engine/core/round_state.hpp"
#include "games/duel/duel.hpp"
#include "games/duel/flags.hpp"

namespace game {

ONESCREEN_ROUND_STATE(duel) {
    state.round(blue_flagz::aa);
    state.round(red_flagz::aa);
    state.round(move_duel_click::b);
    state.round(move_duel_click::c);
    state.round(head_duel::b);
    state.round(rotate_duel_door_hinge::b);
    state.round(cam_duel::w);
    state.round(balck_sword::greenz);
}

} // namespace game
