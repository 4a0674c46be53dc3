// SPDX-License-Identifier: MIT
// The stretch puzzle's class-wide release flags, of one round.
#include "engine/core/round_state.hpp"
#include "games/stretch/stretch.hpp"

namespace game {

ONESCREEN_ROUND_STATE(stretch) {
    state.round(stretch_cube::yoyo);
    state.round(stretch_cube_2::yoyo);
}

} // namespace game
