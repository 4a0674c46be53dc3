// SPDX-License-Identifier: MIT
#include "frame/cues.hpp"

namespace game {

// The equality covers both modes: with while_active false, an inactive watched object gives false
// == false, so the target is shown.
void show_while::on_frame() { target->set_active(watched->active_self() == while_active); }

void show_while::describe(engine::ClassInfo& c) {
    c.field("target", &show_while::target)
        .field("watched", &show_while::watched)
        .field("while_active", &show_while::while_active);
}

// The flag is set before the delayed call is scheduled, so later frames schedule no second one. An
// object that gains the tag during the delay does not cancel the panel.
void show_when_none::on_frame() {
    if (m_done || runtime().find_with_tag(tag)) return;
    m_done = true;
    call_later("show", delay, [this] { target->set_active(true); });
}

void show_when_none::describe(engine::ClassInfo& c) {
    c.field("tag", &show_when_none::tag)
        .field("target", &show_when_none::target)
        .field("delay", &show_when_none::delay)
        .private_field("m_done", &show_when_none::m_done);
}

ONESCREEN_COMPONENT(show_while);
ONESCREEN_COMPONENT(show_when_none);

} // namespace game
