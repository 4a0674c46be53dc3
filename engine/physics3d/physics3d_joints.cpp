// SPDX-License-Identifier: MIT
// The FixedJoint and BallJoint components and their links in the world.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// Joints ---------------------------------------------------------------------------------

void Joint::describe_base(ClassInfo& c) {
    c.field("connected_body", &Joint::connected_body)
        .field("anchor", &Joint::anchor)
        .range(-limits::coordinate, limits::coordinate)
        .field("solver_iterations", &Joint::solver_iterations)
        .range(1, 100);
}
void Joint::on_enable() { physics().add_joint(*this); }
void Joint::on_disable() { physics().remove_joint(*this); }

void FixedJoint::describe(ClassInfo& c) { describe_base(c); }
ONESCREEN_ENGINE_COMPONENT(FixedJoint);

JointDef FixedJoint::joint_def() const {
    JointDef d;
    d.kind = JointDef::Kind::fixed;
    d.anchor = finite(anchor) ? anchor : Vec3{};
    return d;
}

void BallJoint::describe(ClassInfo& c) {
    describe_base(c);
    c.field("axis", &BallJoint::axis)
        .field("swing_limit", &BallJoint::swing_limit)
        .field("twist_limit", &BallJoint::twist_limit);
}
ONESCREEN_ENGINE_COMPONENT(BallJoint);

JointDef BallJoint::joint_def() const {
    JointDef d;
    d.kind = JointDef::Kind::ball;
    d.anchor = finite(anchor) ? anchor : Vec3{};
    // The axis must have a direction: a zero or non-finite one is replaced by the right vector.
    d.axis = finite(axis) && axis.normalized() != Vec3::zero() ? axis : Vec3::right();
    // A non-finite limit becomes 180, the top of the range; finite ones are clamped, so 200 gives
    // 180 and -5 gives 0.
    d.swing_limit = std::isfinite(swing_limit) ? clamp(swing_limit, 0.0f, 180.0f) : 180.0f;
    d.twist_limit = std::isfinite(twist_limit) ? clamp(twist_limit, 0.0f, 180.0f) : 180.0f;
    return d;
}

// Listed once however often it is called, then linked at once if its body is already in the world.
void Physics3D::add_joint(Joint& j) {
    if (std::find(m_joints.begin(), m_joints.end(), &j) == m_joints.end()) m_joints.push_back(&j);
    sync_joint(j);
}

void Physics3D::remove_joint(Joint& j) {
    if (j.m_id) m_world.destroy_joint(j.m_id);
    j.m_id = {};
    j.m_linked = false;
    std::erase(m_joints, &j);
}

// Creates, updates or drops the link so that it matches the component. Bodies without an id count
// as absent.
void Physics3D::sync_joint(Joint& j) {
    RigidBody* body = j.object().get_component<RigidBody>();
    if (body && !body->m_id) body = nullptr;
    RigidBody* to = j.connected_body.raw();
    if (to && !to->m_id) to = nullptr;
    if (!body) {
        if (j.m_id) m_world.destroy_joint(j.m_id);
        // The joint stays in m_joints, so a later sync can create the link once the body has an
        // id.
        j.m_id = {};
        return;
    }
    JointDef d = j.joint_def();
    d.solver_iterations = std::clamp(j.solver_iterations, 1, 100);
    d.body = body->m_id;
    // Without a usable connected body the id stays empty, and the change shows up in same() when
    // one appears.
    d.connected = to ? to->m_id : BodyId{};
    if (!j.m_id) {
        j.m_id = m_world.create_joint(d);
    } else if (!same(d, j.m_applied)) {
        // The applied definition with only the new iteration count: if it equals d, nothing else
        // changed. Going from 10 to 20 passes alone takes the light call, while a moved anchor as
        // well takes set_joint.
        JointDef passes_changed = j.m_applied;
        passes_changed.solver_iterations = d.solver_iterations;
        // More or fewer passes need no re-link, which would take the bodies' placement now.
        if (same(d, passes_changed))
            m_world.set_joint_iterations(j.m_id, d.solver_iterations);
        else
            m_world.set_joint(j.m_id, d);
    } else {
        return;
    }
    // Holds the clamped count, so a component value of 150 compares as 100 and does not cause an
    // update on each sync.
    j.m_applied = d;
    j.m_linked_body = body;
    j.m_linked_to = to;
    j.m_linked = true;
}

} // namespace engine
