// SPDX-License-Identifier: MIT
// VirtualButton: an on-screen control that holds one of the named input buttons ("Jump",
// "Fire1", ...) while it is pressed, merged by the input state with the keys and the pointer.
// It is pressed either through the pointer moments of its interface element (size left at
// zero) or, with a size, by any pointer (the mouse or a touch) inside its own screen rectangle.
#pragma once

#include "engine/core/registry.hpp"

#include <string>

namespace engine {

class VirtualButton : public Component {
public:
    /// Named button it holds.
    std::string button = "Jump";
    /// Centre of its screen rectangle, pixels from the bottom-left corner.
    Vec2 screen_position{};
    /// Size of its screen rectangle in pixels; (0, 0): pressed through its interface element.
    Vec2 size{};

    /// Held in the last frame.
    bool held() const { return m_held; }

    static void describe(ClassInfo& c);

    void on_frame() override;
    void on_disable() override;
    void on_pointer_down() override { ++m_presses; }
    void on_pointer_up() override { m_presses = m_presses > 0 ? m_presses - 1 : 0; }

private:
    bool inside(Vec2 point) const;
    void set_held(bool held);

    int m_presses = 0; // pointers holding it, by the pointer moments
    bool m_held = false;
};

} // namespace engine
