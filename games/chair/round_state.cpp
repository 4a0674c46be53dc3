// SPDX-License-Identifier: MIT
// The chair's class-wide flags: all of one round (knock-outs, the bomb, the run).
#include "engine/core/round_state.hpp"
#include "games/chair/chair.hpp"

namespace game {

ONESCREEN_ROUND_STATE(chair) {
    state.round(chair_enemy::c);
    state.round(chair_enemy::d);
    state.round(chair_char::b);
}

} // namespace game
