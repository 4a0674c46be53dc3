// SPDX-License-Identifier: MIT
// 2D colliders: circles and boxes in the x-y plane, solid or trigger. A collider moves with
// the nearest RigidBody2D on its object or an ancestor; without one it stands still in the
// world where its object is (moving the object moves it). Sizes follow the object's scale.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/physics2d/world_2d.hpp"

namespace engine {

class Physics2D;
class RigidBody2D;

/// Base of the 2D colliders. A disabled collider leaves the world: pairs it was in end (the
/// other side is told) and it gets no further notifications until enabled again. Two
/// colliders meet only when one of them moves with a dynamic body: a trigger standing alone
/// notices a dynamic body, not another collider standing alone or a kinematic body.
class Collider2D : public Component {
public:
    /// A trigger reports overlaps (enter, exit) and never pushes.
    bool trigger() const { return m_trigger; }
    void set_trigger(bool trigger);
    /// Centre of the shape in the object's own space (before its scale).
    Vec2 offset() const { return m_offset; }
    void set_offset(Vec2 offset);
    /// Default 0.4; a pair uses the square root of the two frictions' product.
    float friction() const { return m_friction; }
    void set_friction(float friction);
    /// Restitution 0..1, default 0; a pair uses the larger.
    float bounciness() const { return m_bounciness; }
    void set_bounciness(float bounciness);

    /// Collision layer 0..31 (see Physics2D::set_layers_collide); -1, the default, takes its
    /// object's layer when the shape is fitted.
    int layer() const { return m_layer; }
    void set_layer(int layer);
    /// The layer the shape is on: layer(), or the object's.
    int effective_layer() const;

    /// The body this collider moves with, or null when it stands alone.
    RigidBody2D* attached_body() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    /// Registers the fields every collider has; called by the subclasses' describe().
    static void describe_common(ClassInfo& c);
    /// The shape in the object's own space, before scale.
    virtual physics2d::ShapeDef local_shape() const = 0;
    /// Geometry changed: the module refits the shape at its next sync.
    void changed();

private:
    friend class Physics2D;
    friend class RigidBody2D;

    Vec2 m_offset{};
    bool m_trigger = false;
    float m_friction = 0.4f;
    float m_bounciness = 0;
    int m_layer = -1;

    // Kept by Physics2D.
    Physics2D* m_physics = nullptr;
    int m_index = -1;
    bool m_dirty = true;
    bool m_needs_attach = true;
    bool m_queued = false;
    bool m_watched = false;
    mutable bool m_reported_unsafe = false; ///< an unusable size or offset was reported once
    physics2d::ShapeId m_shape;
    /// The fixed body a collider without a RigidBody2D stands on.
    physics2d::BodyId m_fixed_body;
    RigidBody2D* m_body = nullptr;
    /// The object's parent when the collider was attached.
    SceneObject* m_seen_parent = nullptr;
    physics2d::ShapeDef m_applied;
    /// The object's world scale when the shape was last fitted.
    Vec3 m_fitted_scale{};
    /// On a descendant of its body: the placement version (see physics_2d.cpp) last fitted.
    std::uint64_t m_fitted_version = 0;
    Vec3 m_synced_position{};
    Quat m_synced_rotation{};
};

class CircleCollider2D : public Collider2D {
public:
    /// Default 0.5; scaled by the larger of the object's x and y scale.
    float radius() const { return m_radius; }
    void set_radius(float radius);

    static void describe(ClassInfo& c);

protected:
    physics2d::ShapeDef local_shape() const override;

private:
    float m_radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    /// Full width and height, default (1, 1); scaled by the object's x and y scale.
    Vec2 size() const { return m_size; }
    void set_size(Vec2 size);

    static void describe(ClassInfo& c);

protected:
    physics2d::ShapeDef local_shape() const override;

private:
    Vec2 m_size{1, 1};
};

} // namespace engine
