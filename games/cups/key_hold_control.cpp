// SPDX-License-Identifier: MIT
#include "games/cups/key_hold_control.hpp"

namespace game {

void key_hold_control::send(bool down) {
    auto k = engine::key_from_name(key);
    if (!k) {
        engine::log_error(object().path() + ": key_hold_control: no key named '" + key + "'");
        return;
    }
    // A release without a press (the control vanished unpressed) must not lift a key that
    // the keyboard holds.
    if (down == held) return;
    held = down;
    runtime().input().key_event(*k, down);
}

void key_hold_control::describe(engine::ClassInfo& c) {
    c.field("key", &key_hold_control::key)
        .field("held", &key_hold_control::held)
        .operation("press", &key_hold_control::press)
        .operation("release", &key_hold_control::release);
}

ONESCREEN_COMPONENT(key_hold_control);

} // namespace game
