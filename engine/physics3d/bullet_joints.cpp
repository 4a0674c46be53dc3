// SPDX-License-Identifier: MIT
// Joints: fixed and ball joints as Bullet constraints, rebuilt when a body's centre of mass
// moves, slack while one of their bodies is gone.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

// Keeps a definition per joint and derives a Bullet constraint from it, so the constraint can be
// dropped and rebuilt while the joint's id stays valid. build_joint first removes the old
// constraint and may stop there, which leaves the joint slack until a later build succeeds. Each
// build measures the frames from the poses the bodies have then, so that relative pose becomes the
// joint's rest pose.
void BulletWorld::Impl::rebuild_joints_of(std::uint32_t body_slot) {
    for (std::uint32_t i = 0; i < joints.size(); ++i) {
        if (!joints.alive[i]) continue;
        JointRec& j = joints.values[i];
        if (j.def.body.index == body_slot || j.def.connected.index == body_slot) build_joint(j);
    }
}

void BulletWorld::Impl::remove_joint_constraint(JointRec& j) {
    if (j.constraint) {
        // The world holds a plain pointer, so the constraint must leave it before being freed.
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
}

void BulletWorld::Impl::build_joint(JointRec& j) {
    remove_joint_constraint(j);
    BodyRec* a = bodies.get(j.def.body);
    if (!a || !a->rb) return;
    BodyRec* c = bodies.get(j.def.connected);
    // An empty id ties the body to the world, but an id that no longer resolves leaves the joint
    // slack.
    if (j.def.connected && !c) return;
    if (c == a) return;

    Vec3 axis = j.def.axis.normalized();
    if (axis == Vec3::zero()) axis = Vec3::right();
    btQuaternion axis_rot = to_bt(Quat::from_to(Vec3::right(), axis));
    btTransform local_obj(axis_rot, to_bt(j.def.anchor)); // in the object frame of a
    // Bullet measures frames from the centre of mass: unrotated, with the centre at x = 1, an
    // anchor at x = 3 lands at 2.
    btTransform frame_a = a->com.inverse() * local_obj;
    btTransform world_frame = a->rb->getWorldTransform() * frame_a;
    btRigidBody& rb_b = c ? *c->rb : btTypedConstraint::getFixedBody();
    // The same world frame seen from the other side, so the constraint starts with no error to
    // correct.
    btTransform frame_b = c ? c->rb->getWorldTransform().inverse() * world_frame : world_frame;

    if (j.def.kind == JointDef::Kind::fixed) {
        j.constraint = std::make_unique<btFixedConstraint>(*a->rb, rb_b, frame_a, frame_b);
    } else {
        float swing = clamp(j.def.swing_limit, 0.0f, 180.0f);
        float twist = clamp(j.def.twist_limit, 0.0f, 180.0f);
        // Only when both limits are this wide is the joint left free to turn: 180 and 180 pass,
        // 180 and 90 do not.
        if (swing >= 179.0f && twist >= 179.0f) {
            j.constraint = std::make_unique<btPoint2PointConstraint>(
                *a->rb, rb_b, frame_a.getOrigin(), frame_b.getOrigin());
        } else {
            // Twist about the frame's x axis, swing about y and z.
            auto g = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rb_b, frame_a,
                                                                      frame_b, RO_XYZ);
            g->setLinearLowerLimit({0, 0, 0});
            g->setLinearUpperLimit({0, 0, 0});
            // Swing stops short of 90 degrees, where the middle angle of the XYZ order becomes
            // singular: 120 turns into 89, while a twist of 120 stays.
            float sw = std::min(swing, 89.0f) * k_deg2rad, tw = twist * k_deg2rad;
            g->setAngularLowerLimit({-tw, -sw, -sw});
            g->setAngularUpperLimit({tw, sw, sw});
            // Axes 0 to 2 are linear, 3 to 5 angular.
            for (int axis = 3; axis < 6; ++axis) g->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
            j.constraint = std::move(g);
        }
    }
    j.constraint->setOverrideNumSolverIterations(j.def.solver_iterations);
    // The flag turns off collisions between the two linked bodies.
    world.addConstraint(j.constraint.get(), true);
    a->rb->activate(true);
    if (c) c->rb->activate(true);
}

// Joints ---------------------------------------------------------------------------------

JointId BulletWorld::create_joint(const JointDef& def) {
    JointRec rec;
    rec.def = def;
    JointId id = im().joints.insert<JointId>(std::move(rec));
    im().build_joint(*im().joints.get(id));
    return id;
}

void BulletWorld::destroy_joint(JointId id) {
    JointRec* j = im().joints.get(id);
    if (!j) return;
    im().remove_joint_constraint(*j);
    im().joints.erase(id.index);
}

bool BulletWorld::valid(JointId id) const { return im().joints.get(id) != nullptr; }

void BulletWorld::set_joint(JointId id, const JointDef& def) {
    JointRec* j = im().joints.get(id);
    if (!j) return;
    j->def = def;
    im().build_joint(*j);
}

void BulletWorld::set_joint_iterations(JointId id, int iterations) {
    JointRec* j = impl_->joints.get(id);
    if (!j) return;
    j->def.solver_iterations = iterations;
    // Changed in place, as a rebuild would take the present pose as the new rest pose.
    if (j->constraint) j->constraint->setOverrideNumSolverIterations(iterations);
}

bool BulletWorld::joint_active(JointId id) const {
    const JointRec* j = im().joints.get(id);
    return j && j->constraint;
}

} // namespace engine::physics3d
