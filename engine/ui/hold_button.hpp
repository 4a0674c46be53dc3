// SPDX-License-Identifier: MIT
// HoldButton: an interface element that calls one set of operations when a pointer goes
// down on it and another when the last press on it ends (released anywhere, or the element
// goes away while held), for controls that act while held. Each finger is its own pointer:
// one finger holding it stays held whatever the others do. Scene data names the bindings as
// Button's:
//
//     { "class": "HoldButton",
//       "on_press":   [ { "target": { "component": "climb_control", "object": "player" },
//                         "operation": "leftpress" } ],
//       "on_release": [ { "target": { "component": "climb_control", "object": "player" },
//                         "operation": "leftpressup" } ] }
#pragma once

#include "engine/ui/button.hpp"

namespace engine {

class HoldButton : public Component {
public:
    std::vector<ButtonBinding> on_press;
    std::vector<ButtonBinding> on_release;

    bool held() const { return m_presses > 0; }
    void on_pointer_down() override;
    void on_pointer_up() override;
    /// A control that vanishes while held lets go, so nothing stays pressed for ever.
    void on_disable() override;

    static void describe(ClassInfo& c);

private:
    void run(std::vector<ButtonBinding>& bindings);
    int m_presses = 0; // pointers holding it
};

} // namespace engine
