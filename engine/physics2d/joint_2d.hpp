// SPDX-License-Identifier: MIT
// 2D joints: a hinge (revolute, with optional angle limits) and a weld, tying the body on the
// joint's object to `connected_body`, or to the world where it is when that is empty. Enough
// for a 2D ragdoll: hinges with limits at the shoulders and knees, welds for stiff parts.
// The Physics2D module makes the Box2D joint at the next step once both bodies are in the
// world, and makes it anew when a field changes or a body comes back.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/physics2d/world_2d.hpp"

namespace engine {

class Physics2D;
class RigidBody2D;

/// Base of the 2D joints. Scene data: {"class": "HingeJoint2D", "connected_body":
/// {"component": "RigidBody2D", "object": "torso"}, "anchor": [0, 0.5], ...}.
class Joint2D : public Component {
public:
    /// The body this one is tied to; empty: the world, where the anchor is when it is made.
    Ref<RigidBody2D> connected_body;
    /// Where the bodies are pinned, in the joint object's own space (scaled with it).
    Vec2 anchor{};
    /// Whether the two tied bodies still touch each other (off: limbs overlap at the joint).
    bool collide_connected = false;

    /// Whether the joint is in the world now (both bodies there).
    bool linked() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    static void describe_base(ClassInfo& c);
    /// Kind and limits; bodies and anchor are filled in by the module.
    virtual physics2d::JointDef joint_def() const = 0;
    Physics2D* physics() const { return m_physics; }
    physics2d::JointId joint_id() const { return m_joint; }

private:
    friend class Physics2D;
    Physics2D* m_physics = nullptr;
    int m_index = -1;
    physics2d::JointId m_joint;
    // What the world's joint was made from.
    physics2d::JointDef m_made;
    Vec2 m_made_anchor{};
    RigidBody2D* m_made_to = nullptr;
};

/// Turns freely about the anchor, or within [`lower_angle`, `upper_angle`] degrees of the
/// body's angle relative to the connected body (0 where they were when linked).
class HingeJoint2D : public Joint2D {
public:
    bool use_limits = false;
    float lower_angle = 0;
    float upper_angle = 0;
    /// The body's angle relative to the connected body since linked, degrees (0 unlinked).
    float joint_angle() const;
    static void describe(ClassInfo& c);

protected:
    physics2d::JointDef joint_def() const override;
};

/// Holds the body where it is relative to the connected body.
class WeldJoint2D : public Joint2D {
public:
    static void describe(ClassInfo& c);

protected:
    physics2d::JointDef joint_def() const override;
};

} // namespace engine
