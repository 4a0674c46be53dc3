// SPDX-License-Identifier: MIT
#include "engine/services/virtual_key.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

void VirtualKey::describe(ClassInfo& c) { c.field("key", &VirtualKey::key); }

void VirtualKey::on_create() {
    if (!key_from_name(key))
        log_error("engine error: " + object().path() + ": VirtualKey: no key named '" + key + "'");
}

void VirtualKey::on_frame() {
    // Every press gets its release, wherever its pointer goes meanwhile; a second finger
    // coming and going leaves it held.
    set_held(m_presses > 0);
}

void VirtualKey::on_disable() {
    m_presses = 0;
    set_held(false);
}

void VirtualKey::set_held(bool held) {
    if (held == m_held) return;
    m_held = held;
    if (auto k = key_from_name(key)) runtime().input().key_event(*k, held);
}

ONESCREEN_ENGINE_COMPONENT(VirtualKey);

} // namespace engine
