// SPDX-License-Identifier: MIT
// Scene cues: a control that counts at one moment shows at that moment (`show_while` keeps an
// on-screen button shown exactly while another object is in the state that makes it mean
// something: the door gone, the bomb gone off, the hand not yet out), and a round whose only
// end is a key ends once its goal is met (`show_when_none`: every figure of a tag cleared).
#pragma once

#include <string>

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

/// Shows `target` (a won panel) `delay` seconds after the first frame in which no active
/// object carries `tag`; once.
class show_when_none : public engine::Component {
public:
    std::string tag = "enemy";
    engine::Ref<engine::SceneObject> target;
    float delay = 2;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_done = false;
};

} // namespace game
