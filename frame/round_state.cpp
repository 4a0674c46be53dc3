// SPDX-License-Identifier: MIT
// The frame's class-wide values: the coin total is the player's; the skipping score goes along
// with NEXT out of "19" and starts again with every other load of its scene.
#include "engine/core/round_state.hpp"
#include "frame/ambient.hpp"
#include "frame/counters.hpp"
#include "frame/draw_football.hpp"
#include "frame/fly_to_camera.hpp"
#include "frame/kick_hand.hpp"
#include "frame/kick_meters.hpp"
#include "frame/level_buttons.hpp"
#include "frame/stacked_boxes.hpp"

namespace game {

ONESCREEN_ROUND_STATE(frame) {
    state.round(find_level_finish::b).round(warning_symbol::b);
    // The shared pieces of the football, kick and stack scenes.
    state.round(draw_camm::c).round(draw_camm::b).round(move_field::x);
    state.round(FlyToCamera::arrived);
    state.round(kick_hand::b).round(kick_fill::greenz).round(kick_meters::tttt);
    state.round(stacked_boxes);
    state.kept(coin_text::scorevalue, "the coin total the player has earned");
    state.carried(
        scorescript::scorevalue, "the skipping score NEXT takes along out of \"19\"",
        [](const engine::SceneLoad& load) { return load.from == "19" && load.to == "20"; });
}

} // namespace game
