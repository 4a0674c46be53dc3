// SPDX-License-Identifier: MIT
// The rolly cars' class-wide values: the small car's speed, its throw, spins and cameras.
#include "engine/core/round_state.hpp"
#include "games/rolly/rolly.hpp"

namespace game {

ONESCREEN_ROUND_STATE(rolly) {
    state.round(b_d_car::rolly_rot);
    state.round(chariot_player::rolly_rot);
    state.round(rolly_car::speed);
    state.round(rolly_car::q);
    state.round(b_d_cam::b);
    state.round(chariot_cam::b);
}

} // namespace game
