// SPDX-License-Identifier: MIT
// Helix: a tower on a rigid body spun about the vertical axis by the horizontal input axis,
// blocks that freeze where they first touch something, and a steady mover.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class helix2048_main : public engine::Component {
public:
    float speed = 0;                   ///< degrees per second per unit of axis, per second of frame
    engine::Ref<engine::RigidBody> rb; ///< own body, fetched at creation
    void on_create() override;
    /// Angular velocity (0, h × speed × frame time, 0): tied to the frame time on purpose.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float h = 0; ///< last horizontal input
};

class helix_block_cube : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb; ///< own body, fetched at creation
    void on_create() override;
    /// Any first touch makes the body kinematic: the block stays where it touched.
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class move_helix_cool : public engine::Component {
public:
    float s = 1; ///< units per second along the object's own forward axis
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
