// SPDX-License-Identifier: MIT
#include "engine/services/virtual_button.hpp"

#include "engine/core/runtime.hpp"

#include <cmath>

namespace engine {

// Works out each frame whether the control is pressed and tells the input state only when that
// changes. With a positive width and height the pointers are tested against the rectangle;
// otherwise the count of pointer presses decides.
void VirtualButton::describe(ClassInfo& c) {
    c.field("button", &VirtualButton::button)
        .field("screen_position", &VirtualButton::screen_position)
        .field("size", &VirtualButton::size);
}

bool VirtualButton::inside(Vec2 p) const {
    // Points exactly on the edge count as inside.
    return std::fabs(p.x - screen_position.x) <= size.x / 2 &&
           std::fabs(p.y - screen_position.y) <= size.y / 2;
}

void VirtualButton::on_frame() {
    const Input& input = runtime().input();
    bool held = false;
    if (size.x > 0 && size.y > 0) {
        for (const Pointer& p : input.pointers()) held = held || (p.held && inside(p.position));
    } else {
        // Every press gets its release, wherever the pointer goes meanwhile.
        held = m_presses > 0;
    }
    set_held(held);
}

void VirtualButton::on_disable() {
    // Without this reset, a release missed while disabled would leave the button held after
    // enabling.
    m_presses = 0;
    set_held(false);
}

void VirtualButton::set_held(bool held) {
    if (held == m_held) return;
    m_held = held;
    runtime().input().set_virtual_button(button, held);
}

ONESCREEN_ENGINE_COMPONENT(VirtualButton);

} // namespace engine
