// SPDX-License-Identifier: MIT
// The planet defender's class-wide values. The best score lives in the key-value store.
#include "engine/core/round_state.hpp"
#include "games/planet/planet_score.hpp"
#include "games/planet/planet_world.hpp"

namespace game {

// Sorts the planet game's static members into two groups: values passed to `round` start over with
// a new round, while those passed to `kept` carry across it, each with its reason as text. A
// static missing from both lists has no declared treatment.
ONESCREEN_ROUND_STATE(planet) {
    state.round(planet_score::scorevalue);
    state.round(planet_new_level_text::level_number);
    state.round(planet_background_shake::b);
    state.round(planet_background_shake::x);
    state.round(planet_background_shake::a);
    state.round(planet_score_shake::b);
    state.round(planet_score_shake::x);
    state.round(planet_score_shake::a);
    state.round(planet_main::ssss);
    state.round(planet_rotator::a);
    state.round(planet_sound_manager::audiosrc);
    // `w` has to outlive a load, because resetting it would let the next one pick the same planet.
    state
        .kept(planet_main::w,
              "the look of the previous load: two loads in a row never show the same planet")
        .kept(planet_sound_manager::enemy_hit_sound, "a sound clip read from the resources")
        .kept(planet_sound_manager::hold_rotate_sound, "a sound clip read from the resources")
        .kept(planet_sound_manager::main_planet_hit_sound, "a sound clip read from the resources");
}

} // namespace game
