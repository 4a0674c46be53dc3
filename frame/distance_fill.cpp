// SPDX-License-Identifier: MIT
#include "frame/distance_fill.hpp"

namespace game {

using engine::ClassInfo;

// The gap along z is measured here once and serves as the divisor for every later frame, so both
// objects must already stand at their starting places.
void inf_fill::on_create() {
    green_fill = get_component<engine::Image>();
    greenz = 0;
    max_d = enemy->position().z - player->position().z;
}

void inf_fill::on_frame() {
    d = enemy->position().z - player->position().z;
    // With a starting gap of 50 and 20 left, greenz is 1 - 20 / 50 = 0.6; a max_green of 0.8 then
    // gives a fill of 0.75.
    greenz = 1 - d / max_d;
    green_fill->set_fill_amount(greenz / max_green);
}

void inf_fill::describe(ClassInfo& c) {
    c.field("player", &inf_fill::player)
        .field("enemy", &inf_fill::enemy)
        .field("max_d", &inf_fill::max_d)
        .field("d", &inf_fill::d)
        .field("greenz", &inf_fill::greenz)
        .field("max_green", &inf_fill::max_green)
        .private_field("green_fill", &inf_fill::green_fill);
}

ONESCREEN_COMPONENT(inf_fill);

} // namespace game
