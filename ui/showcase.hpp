// SPDX-License-Identifier: MIT
// Helpers of the showcase scenes "panels" and "character_view": a button back to the start
// screen, a spawner of floating texts, and a figure of primitive meshes that acts out its animation
// controller's state.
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

/// Swings the limbs and bends the torso of a figure by the current state of its controller
/// ("Idle", "Walk", "Run", "Bow"), names the state on a label and logs each change. The
/// states carry no motion of their own: this is what makes them visible.
class showcase_character : public engine::Component {
public:
    engine::Ref<engine::AnimationController> animator;
    engine::Ref<engine::TextLabel> state_label; ///< may be absent
    engine::Ref<engine::SceneObject> torso;     ///< pivots; any may be absent
    engine::Ref<engine::SceneObject> left_arm, right_arm, left_leg, right_leg;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    std::string m_state;
    float m_phase = 0;
    float m_bend = 0;
};

} // namespace game
