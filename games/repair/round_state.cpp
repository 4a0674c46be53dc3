// SPDX-License-Identifier: MIT
// The road repair's class-wide values: the tool picked, the bars, the roller and the camera.
#include "engine/core/round_state.hpp"
#include "games/repair/repair.hpp"

namespace game {

ONESCREEN_ROUND_STATE(repair) {
    state.round(filler_bar::greenz);
    state.round(roll_filler::greenz);
    state.round(click_asphalt::tttt);
    state.round(click_asphalt::xp1);
    state.round(click_asphalt::zp1);
    state.round(roller_detect::aaaa);
    state.round(roller_detect::q);
    state.round(cam_repair::b);
    state.round(cam_repair::c);
    state.round(cam_repair::d);
}

} // namespace game
