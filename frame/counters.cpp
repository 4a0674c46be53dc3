// SPDX-License-Identifier: MIT
#include "frame/counters.hpp"

#include "engine/render/text_label.hpp"

namespace game {

// Each component finds the TextLabel on its own object once at start, then rewrites its text every
// frame from a class-wide integer, so other code changes the display just by assigning that
// static.
int scorescript::scorevalue = -1;
int coin_text::scorevalue = 2020;

// Must run before on_frame, which uses the label without a check.
void scorescript::on_start() { score = get_component<engine::TextLabel>(); }
void scorescript::on_frame() { score->set_text(std::to_string(scorevalue)); }
void scorescript::describe(engine::ClassInfo& c) {
    c.static_field("scorevalue", &scorescript::scorevalue)
        .private_field("score", &scorescript::score);
}

void coin_text::on_start() { score = get_component<engine::TextLabel>(); }
void coin_text::on_frame() { score->set_text(std::to_string(scorevalue)); }
void coin_text::describe(engine::ClassInfo& c) {
    c.static_field("scorevalue", &coin_text::scorevalue).private_field("score", &coin_text::score);
}

ONESCREEN_COMPONENT(scorescript);
ONESCREEN_COMPONENT(coin_text);

} // namespace game
