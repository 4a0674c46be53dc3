// SPDX-License-Identifier: MIT
// The character motor shared by the jump race runners, the football rival and the skipping
// rope's skipper: a rigid body placed by the motor (it sets the position and turns the object),
// made to jump with impulses, and an animation controller fed "MoveSpeed", "Grounded", "Jump"
// and "Land". Two control modes: Tank (forward input runs along the character's own forward,
// sideways input turns it) and Direct (input is read relative to the main camera and the
// character turns to run that way).
//
// Ground comes from contact normals: a contact whose normal is within 60 degrees of up makes
// the other collider ground; the grounds in contact are listed in m_collisions.
//
// A variant derives from character_motor, says when it jumps (jump_condition) and whether the
// jump also pushes back along -z (pushes_back), may read its steering elsewhere (tank_input,
// direct_input), and registers with describe_motor() plus its own fields:
//
//     class my_runner : public game::character_motor {
//         bool jump_condition() override { return true; }
//     public:
//         static void describe(engine::ClassInfo& c) { describe_motor(c); }
//     };
#pragma once

#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

enum class ControlMode : int { Tank = 0, Direct = 1 };

class character_motor : public engine::Component {
public:
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    void on_collision_continue(const engine::Collision& c) override;
    void on_collision_end(const engine::Collision& c) override;

    bool grounded() const { return m_isGrounded; }
    const std::vector<engine::Ref<engine::Collider>>& ground_colliders() const {
        return m_collisions;
    }

protected:
    /// Registers the motor's fields under their scene names.
    static void describe_motor(engine::ClassInfo& c);

    /// Checked once the interval has passed and the character is grounded.
    virtual bool jump_condition() = 0;
    /// The jump adds (0, 0, -m_jumpForce / 4) after the upward impulse.
    virtual bool pushes_back() const { return true; }
    /// Forward and sideways input for the Tank step, scaled for walking and backing.
    virtual engine::Vec2 tank_input();
    /// Forward and sideways input for the Direct step, scaled for walking.
    virtual engine::Vec2 direct_input();
    /// The axes "Vertical" and "Horizontal".
    engine::Vec2 axes() const;
    bool walking() const;
    /// Forward input scaled as the Tank step scales it (backwards and walking).
    float tank_scale(float v) const;

    float m_moveSpeed = 2;   ///< units per second
    float m_turnSpeed = 200; ///< degrees per second at full sideways input (Tank)
    float m_jumpForce = 4;   ///< impulse
    engine::Ref<engine::AnimationController> m_animator;
    engine::Ref<engine::RigidBody> m_rigidBody;
    ControlMode m_controlMode = ControlMode::Direct;

    float m_currentV = 0;
    float m_currentH = 0;
    static constexpr float m_interpolation = 10;
    static constexpr float m_walkScale = 0.33f;
    static constexpr float m_backwardsWalkScale = 0.16f;
    static constexpr float m_backwardRunScale = 0.66f;
    bool m_wasGrounded = false;
    engine::Vec3 m_currentDirection{};
    float m_jumpTimeStamp = 0; ///< game time of the last jump
    float m_minJumpInterval = 0.25f;
    bool m_isGrounded = false;
    std::vector<engine::Ref<engine::Collider>> m_collisions;

private:
    void tank_update();
    void direct_update();
    void jump_and_land();
    void smooth(engine::Vec2 input);
    void add_ground(engine::Collider* c);
    void remove_ground(engine::Collider* c);
};

} // namespace game
