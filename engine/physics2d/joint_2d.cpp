// SPDX-License-Identifier: MIT
#include "engine/physics2d/joint_2d.hpp"

#include "engine/physics2d/physics_2d.hpp"

namespace engine {

// Enters enabled joints in the Physics2D module's list and takes them out on disable or
// destruction; enabling creates no world joint, since sync_joints later calls joint_def() and
// compares the result with what the joint was made from.
void Joint2D::describe_base(ClassInfo& c) {
    c.field("connected_body", &Joint2D::connected_body)
        .field("anchor", &Joint2D::anchor)
        .field("collide_connected", &Joint2D::collide_connected);
}

// Asks the world because removing a body leaves m_joint set here.
bool Joint2D::linked() const { return m_physics && m_physics->world().is_valid(m_joint); }

void Joint2D::on_enable() {
    if (!m_physics) m_physics = Physics2D::of(runtime());
    if (m_physics) m_physics->add(*this);
}

void Joint2D::on_disable() {
    if (m_physics) m_physics->remove(*this);
}

void Joint2D::on_destroy() {
    // Physics2D::on_component_destroyed handles only bodies and colliders, so the joint leaves the
    // list here; after on_disable m_index is already -1 and the list stays untouched.
    if (m_physics) m_physics->remove(*this);
}

void HingeJoint2D::describe(ClassInfo& c) {
    describe_base(c);
    c.field("use_limits", &HingeJoint2D::use_limits)
        .field("lower_angle", &HingeJoint2D::lower_angle)
        .field("upper_angle", &HingeJoint2D::upper_angle);
}
ONESCREEN_ENGINE_COMPONENT(HingeJoint2D);

physics2d::JointDef HingeJoint2D::joint_def() const {
    physics2d::JointDef d;
    d.kind = physics2d::JointDef::Kind::hinge;
    d.use_limits = use_limits;
    // Non-finite limits become 0: a NaN never equals itself, so sync_joints would remake the joint
    // every step.
    d.lower = std::isfinite(lower_angle) ? lower_angle : 0.0f;
    d.upper = std::isfinite(upper_angle) ? upper_angle : 0.0f;
    return d;
}

float HingeJoint2D::joint_angle() const {
    return physics() ? physics()->world().joint_angle(joint_id()) : 0.0f;
}

void WeldJoint2D::describe(ClassInfo& c) { describe_base(c); }
ONESCREEN_ENGINE_COMPONENT(WeldJoint2D);

physics2d::JointDef WeldJoint2D::joint_def() const {
    physics2d::JointDef d;
    d.kind = physics2d::JointDef::Kind::weld;
    return d;
}

} // namespace engine
