// SPDX-License-Identifier: MIT
#include "engine/ui/hold_button.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

// Reduces overlapping presses to one run of the press bindings, when the count leaves zero, and
// one of the release bindings, when it returns there.
void HoldButton::run(std::vector<ButtonBinding>& bindings) {
    for (auto& b : bindings) {
        Component* target = b.target.get(); // a missing target is an engine error, not a crash
        runtime().call_operation(*target, b.operation);
    }
}

void HoldButton::on_pointer_down() {
    if (m_presses++ > 0) return;
    run(on_press);
}

void HoldButton::on_pointer_up() {
    if (m_presses == 0 || --m_presses > 0) return;
    run(on_release);
}

void HoldButton::on_disable() {
    if (m_presses == 0) return;
    // However many fingers were down, a count of 1 lets the single call below reach zero and run
    // the release bindings. Later pointer-ups then find zero and do nothing.
    m_presses = 1;
    on_pointer_up();
}

void HoldButton::describe(ClassInfo& c) {
    c.field("on_press", &HoldButton::on_press).field("on_release", &HoldButton::on_release);
}

ONESCREEN_ENGINE_COMPONENT(HoldButton);

} // namespace engine
