// SPDX-License-Identifier: MIT
// The character view panel: two arrows turn a character between four fixed views, a label
// names the view, and four buttons fire the character's idle, walk, run and bow triggers.
//
// Depends on engine/anim (AnimationController) and engine/render (TextLabel).
#pragma once

#include <string>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"

namespace game {

class UIManager : public engine::Component {
public:
    /// The four views; scene data stores them as ints.
    enum class ViewState { frontView = 0, rightView = 1, LeftView = 2, backView = 3 };

    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::AnimationController> characterAnimator;
    engine::Ref<engine::TextLabel> viewStatusText;
    float frontYRotationValue = -18; ///< yaw of each view, degrees
    float backYRotationValue = 150;
    float rightYRotationValue = 60;
    float leftYRotationValue = -100;

    /// Front -> right -> back -> left -> front.
    void LeftArrow();
    /// Front -> left -> back -> right -> front.
    void RightArrow();
    void TriggerIdle();
    void TriggerWalk();
    void TriggerRun();
    void TriggerBow();

    /// The view shown last (front until the first arrow press).
    ViewState view() const { return currentState; }

    void on_start() override;

    static void describe(engine::ClassInfo& c);

private:
    void Apply(ViewState state);

    engine::Quat characterFrontRotation, characterBackRotation;
    engine::Quat characterRightRotation, characterLeftRotation;
    std::string frontText = "Front View";
    std::string backText = "Back View";
    std::string rightText = "Right View";
    std::string leftText = "Left View";
    ViewState currentState = ViewState::frontView;
};

} // namespace game
