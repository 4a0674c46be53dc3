// SPDX-License-Identifier: MIT
// Tennis's class-wide flags: the stroke pattern, the final mode, the last touch, the camera.
#include "engine/core/round_state.hpp"
#include "games/tennis/tennis.hpp"

namespace game {

ONESCREEN_ROUND_STATE(tennis) {
    state.round(tennis_player::bbbb);
    state.round(tennis_bot::yoyo);
    state.round(tennis_bot::aaaa);
    state.round(tennis_ball::b);
    state.round(tennis_cam::b);
}

} // namespace game
