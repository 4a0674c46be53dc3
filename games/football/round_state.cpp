// SPDX-License-Identifier: MIT
// Football's class-wide flags: the turn, the attack, the kick, the keeper and the camera.
#include "engine/core/round_state.hpp"
#include "games/football/football.hpp"
#include "games/football/football_pieces.hpp"

namespace game {

ONESCREEN_ROUND_STATE(football) {
    state.round(goal::b);
    state.round(foot_footballer::aaaa);
    state.round(foot_soccer::yo);
    state.round(foot_soccer::aaaa);
    state.round(foot_soccer::bbbb);
    state.round(foot_goalchie::b);
    state.round(foot_cam::b);
}

} // namespace game
