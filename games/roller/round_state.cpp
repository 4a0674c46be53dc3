// SPDX-License-Identifier: MIT
// The roller ball's class-wide camera values: the catch-up speed and the views of one run.
#include "engine/core/round_state.hpp"
#include "games/roller/roller.hpp"

namespace game {

ONESCREEN_ROUND_STATE(roller) {
    state.round(rollerball_cam::move2);
    state.round(rollerball_cam::cccc);
    state.round(rollerball_cam::dddd);
    state.round(rollerball_cam::eeee);
}

} // namespace game
