// SPDX-License-Identifier: MIT
// Path drawing's class-wide values: the ends of the line drawn in this round.
#include "engine/core/round_state.hpp"
#include "games/pathdraw/path_drawing.hpp"

namespace game {

ONESCREEN_ROUND_STATE(pathdraw) {
    state.round(pathcreator::zp);
    state.round(pathcreator::xp);
    state.round(pathcreator::zp1);
    state.round(pathcreator::xp1);
}

} // namespace game
