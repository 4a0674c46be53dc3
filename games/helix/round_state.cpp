// SPDX-License-Identifier: MIT
// The disc count runs on when NEXT leaves a level from "6" on for the next one; every other load
// (the restart, NEXT out of "0" to "5", the gallery, Escape) starts it at 0.
#include "engine/core/round_state.hpp"
#include "games/helix/disc_count_script.hpp"

namespace game {

ONESCREEN_ROUND_STATE(helix) {
    state.carried(disc_count_script::a, "the disc count NEXT takes along from level 6 on",
                  [](const engine::SceneLoad& load) {
                      return load.is_next_level() && engine::SceneLoad::level_of(load.from) >= 6;
                  });
}

} // namespace game
