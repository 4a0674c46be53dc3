// SPDX-License-Identifier: MIT
#include "frame/cues.hpp"

namespace game {

void show_while::on_frame() { target->set_active(watched->active_self() == while_active); }

void show_while::describe(engine::ClassInfo& c) {
    c.field("target", &show_while::target)
        .field("watched", &show_while::watched)
        .field("while_active", &show_while::while_active);
}

ONESCREEN_COMPONENT(show_while);

} // namespace game
