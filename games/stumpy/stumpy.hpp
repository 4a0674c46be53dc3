// SPDX-License-Identifier: MIT
// Stumpy: a ball that runs sideways on its own and turns back at every wall, lifted while the
// "Jump" input is held; enemies that run between walls the same way; a camera that keeps a
// fixed height above the ball.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// Runs sideways along its own x at `speed` (the sign is the direction) and reverses when a
/// collision with a "wall" begins.
class stumpy_runner : public engine::Component {
public:
    float speed = 0; ///< units per second
    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;

protected:
    template <class C> static void describe_runner(engine::ClassInfo& c);
    engine::Ref<engine::RigidBody> rb;
};

/// The player's ball: a runner that rises while "Jump" is held, whatever its physics does.
class stumpy_ball : public stumpy_runner {
public:
    static constexpr float k_lift = 5; ///< units per second while "Jump" is held
    stumpy_ball() { speed = 6; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class stumpy_enemy : public stumpy_runner {
public:
    stumpy_enemy() { speed = 2; }
    static void describe(engine::ClassInfo& c);
};

/// Keeps its x and z and stands 1.09 above the ball.
class camera_stumpy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    static constexpr float k_height = 1.09f;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The scene's own end of the climb: a trigger at the top of the shaft that shows `panel`
/// when an object tagged "Player" enters it, so a round ends by climbing.
class stumpy_goal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// Holds a ball template; it has no behaviour.
class ball_spawn_stumpy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ballzz;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
