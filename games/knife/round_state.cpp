// SPDX-License-Identifier: MIT
// The knife run's class-wide values: every flag of the throw is one round's; the money stays.
#include "engine/core/round_state.hpp"
#include "games/knife/knife_run.hpp"
#include "games/knife/knife_scenery.hpp"

namespace game {

ONESCREEN_ROUND_STATE(knife) {
    state.round(knife_rotate::bbbb);
    state.round(knife_rotate::dddd);
    state.round(knife_rotate::eeee);
    state.round(knife_rotate::ffff);
    state.round(knife_rotate::yo);
    state.round(knife_rotate::yyyy);
    state.round(knife_rotate::abcd);
    state.round(knife_hand::b);
    state.round(knife_hand::c);
    state.round(knife_cam::x);
    state.round(knife_cam::y);
    state.round(knife_cam::aaaa);
    state.round(knife_cam::bbbb);
    state.round(knife_cam::cccc);
    state.round(knife_cam::dddd);
    state.round(knife_cam::hhhh);
    state.kept(knife_money_text::money_score, "the money the player has collected");
}

} // namespace game
