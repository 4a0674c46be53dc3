// SPDX-License-Identifier: MIT
// The frame's class-wide values: the coin total is the player's; the skipping score goes along
// with NEXT out of "19" and starts again with every other load of its scene.
#include "engine/core/round_state.hpp"
#include "frame/ambient.hpp"
#include "frame/counters.hpp"
#include "frame/level_buttons.hpp"

namespace game {

ONESCREEN_ROUND_STATE(frame) {
    state.round(find_level_finish::b).round(warning_symbol::b);
    state.kept(coin_text::scorevalue, "the coin total the player has earned");
    state.carried(
        scorescript::scorevalue, "the skipping score NEXT takes along out of \"19\"",
        [](const engine::SceneLoad& load) { return load.from == "19" && load.to == "20"; });
}

} // namespace game
