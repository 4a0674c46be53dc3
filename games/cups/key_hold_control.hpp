// SPDX-License-Identifier: MIT
// An on-screen control for a game that answers only to keyboard keys: bound to a HoldButton,
// it holds its key while the control is pressed, as if the player held it on a keyboard.
#pragma once

#include <string>

#include "engine/core/runtime.hpp"

namespace game {

class key_hold_control : public engine::Component {
public:
    std::string key; ///< key name as input scripts write it ("R", "Left", "Space")

    void press() { send(true); }
    void release() { send(false); }
    static void describe(engine::ClassInfo& c);

private:
    void send(bool down);
    bool held = false; ///< this control holds its key
};

} // namespace game
