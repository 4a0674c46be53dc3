// SPDX-License-Identifier: MIT
// A piece that comes down onto whatever lies under it: the rider of a stack whose crates were
// knocked away, a crate or figure knocked off a stack, one whose lower neighbour is gone. The
// stacks place their pieces only when they join; this keeps what stays behind from hanging in
// the air. With nothing of its layers under it, it stays where it is. A body that physics moves
// (neither kinematic nor held on y) falls by itself and is left alone, so a kicked crate flies
// as its impulse sends it.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class fall_to_rest : public engine::Component {
public:
    std::vector<int> layers; ///< the layers (0..31) of what it may rest on
    float foot = 0;          ///< from the object's origin down to its lowest point
    float gap = 0.02f;       ///< a space below at most this deep is left as it is
    float gravity = 9.81f;   ///< units per second squared while it comes down

    /// How far the probe starts above the origin, inside the piece's own collider (which a ray
    /// starting inside does not hit).
    static constexpr float k_probe_lift = 0.1f;
    static constexpr float k_probe_length = 100;
    /// Frames a gap must be seen in a row before the piece comes down: a support that a
    /// carrier swerves sideways under it is seen by the physics world a frame late in a frame
    /// that runs no physics step, and a probe can slip past it then.
    static constexpr int k_frames_seen = 2;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
    float v = 0;  ///< downward speed of the fall under way
    int seen = 0; ///< frames in a row with a gap below
};

} // namespace game
