// SPDX-License-Identifier: MIT
// The survival kit's class-wide value: the one game manager, whose object outlives loads.
#include "engine/core/round_state.hpp"
#include "kits/survival/player.hpp"

namespace game {

ONESCREEN_ROUND_STATE(survival) {
    state.kept(GameManager::Instance, "the one game manager, kept across loads with its object");
}

} // namespace game
