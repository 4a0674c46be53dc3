// SPDX-License-Identifier: MIT
// Find it's class-wide flags: what was found and the markers rising, all of one round.
#include "engine/core/round_state.hpp"
#include "games/findit/find_it.hpp"
#include "games/findit/jungle.hpp"

namespace game {

ONESCREEN_ROUND_STATE(findit) {
    state.round(jungle_go_up::b);
    state.round(jungle_go_up_torch::b);
    state.round(find_it_football_size::a);
    state.round(find_it_football_size::b);
    state.round(find_it_guitar_size::a);
    state.round(find_it_guitar_size::b);
    state.round(find_it_gun_size::a);
    state.round(find_it_gun_size::b);
}

} // namespace game
