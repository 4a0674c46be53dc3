// SPDX-License-Identifier: MIT
// The helix tower's round: the numbered blocks come down one after another and freeze where
// they first touch. It is lost as soon as one freezes above `floor` (on a step of the tower)
// and won once every block has frozen below it, having dropped through a gap in the steps.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class helix_round : public engine::Component {
public:
    std::vector<engine::Ref<engine::RigidBody>> blocks;
    float floor = 0; ///< a block frozen with its centre below this height went through
    engine::Ref<engine::SceneObject> won, lost;
    bool b = false; ///< the round is over

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
