// SPDX-License-Identifier: MIT
// VirtualKey: an on-screen control that holds a keyboard key while the pointer is pressed on
// its interface element, for scenes whose controls are keys (held keys, keys released to act,
// and the keys behind the named axes). It feeds the same raw key events the keyboard does, so
// the key goes down and up in the frame after the press and its release, and a key-driven
// axis eases as it does from the keyboard.
#pragma once

#include "engine/core/registry.hpp"

#include <string>

namespace engine {

class VirtualKey : public Component {
public:
    /// Key held, by its scripted-input name ("M", "Z", "Up", "Space", ...).
    std::string key;

    /// Held in the last frame.
    bool held() const { return m_held; }

    static void describe(ClassInfo& c);

    void on_create() override;
    void on_frame() override;
    void on_disable() override;
    void on_pointer_down() override { ++m_presses; }
    void on_pointer_up() override { m_presses = m_presses > 0 ? m_presses - 1 : 0; }

private:
    void set_held(bool held);

    int m_presses = 0; // pointers holding it
    bool m_held = false;
};

} // namespace engine
