// SPDX-License-Identifier: MIT
// The helix tower's round: the numbered blocks come down one after another and freeze where
// they first touch. It is won once every block has frozen on the tower (on a step, the pole or
// a block caught before it) and lost as soon as one freezes below `floor`, having dropped
// through a gap in the steps to the ground.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class helix_round : public engine::Component {
public:
    std::vector<engine::Ref<engine::RigidBody>> blocks;
    float floor = 0.6f; ///< a block frozen with its centre below this height was missed
    engine::Ref<engine::SceneObject> won, lost;
    bool b = false; ///< the round is over

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
