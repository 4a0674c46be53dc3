// SPDX-License-Identifier: MIT
#include "games/helix/disc_count_script.hpp"

namespace game {

// Holds the shared disc count and tests it each frame: exactly 28 shows n, while 27 or fewer with
// p below height -10 shows r.
int disc_count_script::a = 0;

void disc_count_script::on_frame() {
    engine::log_info(std::to_string(a));
    if (a == 28) n->set_active(true);
    if (a <= 27 && p->position().y < -10) r->set_active(true);
}

void disc_count_script::describe(engine::ClassInfo& c) {
    c.static_field("a", &disc_count_script::a)
        .field("n", &disc_count_script::n)
        .field("p", &disc_count_script::p)
        .field("r", &disc_count_script::r);
}

ONESCREEN_COMPONENT(disc_count_script);

} // namespace game
