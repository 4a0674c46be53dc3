// SPDX-License-Identifier: MIT
#include "games/helix/helix_round.hpp"

namespace game {

void helix_round::on_frame() {
    if (b) return;
    std::size_t through = 0;
    for (const auto& block : blocks) {
        if (!block->kinematic) continue;
        // A block frozen exactly at floor already loses, and one such block ends the round even
        // while others still fall.
        if (block->object().position().y >= floor) {
            lost->set_active(true);
            b = true;
            return;
        }
        ++through;
    }
    // With no blocks 0 < 0 is false, so without the empty test the round would be won on its first
    // frame.
    if (blocks.empty() || through < blocks.size()) return;
    won->set_active(true);
    b = true;
}

void helix_round::describe(engine::ClassInfo& c) {
    c.field("blocks", &helix_round::blocks)
        .field("floor", &helix_round::floor)
        .field("won", &helix_round::won)
        .field("lost", &helix_round::lost)
        .field("b", &helix_round::b);
}

ONESCREEN_COMPONENT(helix_round);

} // namespace game
