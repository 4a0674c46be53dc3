// SPDX-License-Identifier: MIT
// The chop's class-wide flags: the swing and the failed second attack, of one round.
#include "engine/core/round_state.hpp"
#include "games/chop/chop.hpp"

namespace game {

ONESCREEN_ROUND_STATE(chop) {
    state.round(chop_player::b);
    state.round(chop_player::d);
}

} // namespace game
