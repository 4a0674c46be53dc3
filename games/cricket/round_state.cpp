// SPDX-License-Identifier: MIT
// The cricket shot's class-wide flags: the swing, the opening camera move and the chase.
#include "engine/core/round_state.hpp"
#include "games/cricket/cricket.hpp"

namespace game {

ONESCREEN_ROUND_STATE(cricket) {
    state.round(cricket_swipe::b);
    state.round(cricket_start_cam::b);
    state.round(cricket_hit_follow::b);
}

} // namespace game
