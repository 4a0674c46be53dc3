// SPDX-License-Identifier: MIT
// The prototypes' class-wide flags (they play no part; a round starts from their first values).
#include "engine/core/round_state.hpp"
#include "games/prototypes/followers.hpp"

namespace game {

ONESCREEN_ROUND_STATE(prototypes) {
    state.round(yo_cam::b);
    state.round(p1::b);
    state.round(p2::b);
    state.round(p3::b);
    state.round(p4::b);
}

} // namespace game
