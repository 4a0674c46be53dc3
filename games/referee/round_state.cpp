// SPDX-License-Identifier: MIT
// The referee's class-wide flags: the cart, the hit, the fling, the celebration, the camera.
#include "engine/core/round_state.hpp"
#include "games/referee/referee.hpp"

namespace game {

ONESCREEN_ROUND_STATE(referee) {
    state.round(referee_player::h);
    state.round(referee_player::i);
    state.round(referee_player::g);
    state.round(referee_car::b);
    state.round(referee_referee::b);
    state.round(referee_body::b);
    state.round(referee_cam::b);
    state.round(referee_cam::c);
}

} // namespace game
