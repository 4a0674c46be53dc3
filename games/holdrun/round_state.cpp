// SPDX-License-Identifier: MIT
// The hold-to-run course's class-wide flags: the watcher looking round and turning back.
#include "engine/core/round_state.hpp"
#include "games/holdrun/holdrun.hpp"

namespace game {

ONESCREEN_ROUND_STATE(holdrun) {
    state.round(inf_enemy::b);
    state.round(inf_enemy::turn_back);
}

} // namespace game
