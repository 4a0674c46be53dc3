// SPDX-License-Identifier: MIT
// The wax crowd's class-wide flag: the camera's fly-to shot.
#include "engine/core/round_state.hpp"
#include "games/wax/wax.hpp"

namespace game {

ONESCREEN_ROUND_STATE(wax) { state.round(wax_cam::b); }

} // namespace game
