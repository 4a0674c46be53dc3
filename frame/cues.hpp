// SPDX-License-Identifier: MIT
// A control that counts at one moment shows at that moment: `show_while` keeps an object
// (an on-screen button, mostly) shown exactly while another is in the state that makes it
// mean something (the door gone, the bomb gone off, the hand not yet out).
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// Each frame shows `target` while `watched` is active (`while_active`) or inactive (not
/// `while_active`), and hides it otherwise. It sits on an object of its own, so that hiding
/// the target does not stop it.
class show_while : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target, watched;
    bool while_active = true;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
