// SPDX-License-Identifier: MIT
#include "ui/character_view.hpp"

namespace game {

// Turns a character between four fixed yaws, names the view on a label and fires animation
// triggers. Starting prepares one rotation per view and records the front view, but leaves the
// character's pose and the label as the scene set them. After that each arrow picks the next view
// from the current one and hands it to Apply, which changes state, pose and text together. The
// triggers are independent of the view.
void UIManager::on_start() {
    currentState = ViewState::frontView;
    // The yaw fields are read only here, so changing one later has no effect on the prepared
    // rotations until this runs again.
    characterFrontRotation = engine::Quat::euler(0, frontYRotationValue, 0);
    characterBackRotation = engine::Quat::euler(0, backYRotationValue, 0);
    characterRightRotation = engine::Quat::euler(0, rightYRotationValue, 0);
    characterLeftRotation = engine::Quat::euler(0, leftYRotationValue, 0);
}

// Sets an absolute rotation, so repeated presses cannot build up an error. The character and the
// label must both be assigned, since neither is checked before use.
void UIManager::Apply(ViewState state) {
    currentState = state;
    switch (state) {
    case ViewState::frontView:
        character->set_rotation(characterFrontRotation);
        viewStatusText->set_text(frontText);
        break;
    case ViewState::rightView:
        character->set_rotation(characterRightRotation);
        viewStatusText->set_text(rightText);
        break;
    case ViewState::LeftView:
        character->set_rotation(characterLeftRotation);
        viewStatusText->set_text(leftText);
        break;
    case ViewState::backView:
        character->set_rotation(characterBackRotation);
        viewStatusText->set_text(backText);
        break;
    }
}

// The order is spelled out because the enum values do not follow it: the cycle visits 0, 1, 3, 2.
// With the default yaws each press adds to the angle, by 78, 90, 110 and 82 degrees, which makes
// one full turn.
void UIManager::LeftArrow() {
    switch (currentState) {
    case ViewState::frontView:
        Apply(ViewState::rightView);
        break;
    case ViewState::rightView:
        Apply(ViewState::backView);
        break;
    case ViewState::LeftView:
        Apply(ViewState::frontView);
        break;
    case ViewState::backView:
        Apply(ViewState::LeftView);
        break;
    }
}

// The exact inverse of LeftArrow: from the back view, left leads to LeftView and right leads back
// again. A change to one table must be mirrored in the other.
void UIManager::RightArrow() {
    switch (currentState) {
    case ViewState::frontView:
        Apply(ViewState::LeftView);
        break;
    case ViewState::rightView:
        Apply(ViewState::frontView);
        break;
    case ViewState::LeftView:
        Apply(ViewState::backView);
        break;
    case ViewState::backView:
        Apply(ViewState::rightView);
        break;
    }
}

// The four trigger names must match parameters of the assigned controller. The animator reference
// is used unchecked, so it must be set.
void UIManager::TriggerIdle() { characterAnimator->set_trigger("idleTrigger"); }
void UIManager::TriggerWalk() { characterAnimator->set_trigger("walkTrigger"); }
void UIManager::TriggerRun() { characterAnimator->set_trigger("runTrigger"); }
void UIManager::TriggerBow() { characterAnimator->set_trigger("bowTrigger"); }

void UIManager::describe(engine::ClassInfo& c) {
    // The quoted names are registered separately from the C++ identifiers, so renaming a member
    // does not rename its entry here.
    c.field("character", &UIManager::character)
        .field("characterAnimator", &UIManager::characterAnimator)
        .field("viewStatusText", &UIManager::viewStatusText)
        .field("frontYRotationValue", &UIManager::frontYRotationValue)
        .field("backYRotationValue", &UIManager::backYRotationValue)
        .field("rightYRotationValue", &UIManager::rightYRotationValue)
        .field("leftYRotationValue", &UIManager::leftYRotationValue)
        .private_field("characterFrontRotation", &UIManager::characterFrontRotation)
        .private_field("characterBackRotation", &UIManager::characterBackRotation)
        .private_field("characterRightRotation", &UIManager::characterRightRotation)
        .private_field("characterLeftRotation", &UIManager::characterLeftRotation)
        .private_field("frontText", &UIManager::frontText)
        .private_field("backText", &UIManager::backText)
        .private_field("rightText", &UIManager::rightText)
        .private_field("leftText", &UIManager::leftText)
        .private_field("currentState", &UIManager::currentState)
        .operation("LeftArrow", &UIManager::LeftArrow)
        .operation("RightArrow", &UIManager::RightArrow)
        .operation("TriggerIdle", &UIManager::TriggerIdle)
        .operation("TriggerWalk", &UIManager::TriggerWalk)
        .operation("TriggerRun", &UIManager::TriggerRun)
        .operation("TriggerBow", &UIManager::TriggerBow);
}

ONESCREEN_COMPONENT(UIManager);

} // namespace game
