// SPDX-License-Identifier: MIT
// Disc collecting: the player body steered by the two input axes, the discs it removes and
// counts, the variant disc that sticks to a carrier on the player, and the following camera.
// The count itself and the win and lose test live in disc_count_script.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class disc_move : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb; ///< own body, fetched at creation
    void on_create() override;
    /// Velocity from the axes; the vertical velocity is zeroed every frame.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float a = 0;     ///< last horizontal velocity
    float b = 0;     ///< last vertical-axis (forward) velocity
    float speed = 4; ///< units per second at full axis
};

class disc_destroy : public engine::Component {
public:
    /// A "Player" removes the disc and adds one to the shared count.
    void on_collision_begin(const engine::Collision& c) override;
};

class collect_disc_script : public engine::Component {
public:
    engine::Ref<engine::SceneObject> t; ///< the carrier the disc sticks to
    engine::Ref<engine::RigidBody> rb;  ///< own body, fetched at creation
    int a = 0;                          ///< plays no part
    void on_create() override;
    /// A "Player" takes the disc onto `t` at (0, 5, 0); it is not counted.
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class disc_io_camera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    /// Behind the player at a fixed distance, at the camera's own height.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
