// SPDX-License-Identifier: MIT
// Helpers of the showcase scenes "panels" and "character_view": a button back to the start
// screen, a spawner of floating texts, and the label of the state a figure's animation controller
// plays (its clips pose the figure).
#pragma once

#include <string>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"

namespace game {

/// Button operation `back`: loads `scene` (the start screen by default) at time scale 1, so a
/// showcase left while paused does not leave the next scene paused.
class showcase_back : public engine::Component {
public:
    std::string scene = "0";
    void back();
    static void describe(engine::ClassInfo& c);
};

/// Copies the template `model` at this object's place every `interval` seconds of game time,
/// the first after `delay`: floating texts that vanish by themselves keep coming.
class showcase_repeat : public engine::Component {
public:
    engine::Ref<engine::SceneObject> model; ///< a template
    float interval = 1.5f;
    float delay = 0;
    void on_start() override;
    static void describe(engine::ClassInfo& c);
};

/// Names the current state of a figure's controller ("Idle", "Walk", "Run", "Bow") on a label
/// and logs each change; the states' clips pose the figure.
class showcase_character : public engine::Component {
public:
    engine::Ref<engine::AnimationController> animator;
    engine::Ref<engine::TextLabel> state_label; ///< may be absent

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    std::string m_state;
};

} // namespace game
