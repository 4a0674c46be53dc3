// SPDX-License-Identifier: MIT
// Physics2D: the Runtime's 2D world (one per Runtime) over Box2D. Each fixed step it brings
// moved objects and changed colliders into the world, steps it with the Runtime's 2D gravity,
// writes the bodies' placements back to their objects and sends the contact notifications:
// trigger enter and exit, collision begin, continue and end, to the enabled components of the
// collider's object and, if the body is elsewhere, of the body's object.
//
// Rules of the notifications: continue is sent while a pair touches and one of its bodies is
// awake; a disabled collider, or one on an inactive object, hears nothing (the other side of
// each pair it leaves gets the end or exit); an object being destroyed hears and causes
// nothing more, and pairs with it end silently.
//
// Game code includes this header for RigidBody2D, CircleCollider2D, BoxCollider2D and the
// notification types; joint_2d.hpp has the joints. Lacks: ray casts and overlap queries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics2d/collider_2d.hpp"
#include "engine/physics2d/joint_2d.hpp"
#include "engine/physics2d/rigid_body_2d.hpp"
#include "engine/physics2d/world_2d.hpp"

namespace engine {

/// One point of a 2D contact.
struct ContactPoint2D {
    Vec2 point{};
    /// Points from the other collider towards the receiving one.
    Vec2 normal{};
    /// Negative while the shapes overlap.
    float separation = 0;
};

/// What a 2D collision moment receives, seen from the receiving collider.
struct Collision2D {
    /// The other collider, its body (null when it stands alone) and its object.
    Collider2D* collider = nullptr;
    RigidBody2D* rigid_body = nullptr;
    SceneObject* object = nullptr;
    /// The receiving side's own collider.
    Collider2D* own_collider = nullptr;
    /// The receiver's velocity minus the other's (centres of mass), when the contact was seen.
    Vec2 relative_velocity{};
    /// Up to two points; none in an end moment once the shapes have parted.
    int contact_count = 0;
    ContactPoint2D contacts[2]{};

    const std::string& tag() const { return object->tag(); }
    bool compare_tag(std::string_view t) const { return object->compare_tag(t); }
};

class Physics2D : public Module {
public:
    explicit Physics2D(Runtime& runtime);
    ~Physics2D() override;

    /// After the 3D world in each fixed step.
    int order() const override { return 20; }

    /// The module of `runtime`; logs an engine error (once) and returns null when the 2D
    /// physics library was not linked in.
    static Physics2D* of(Runtime& runtime);

    physics2d::World& world() { return m_world; }
    const physics2d::World& world() const { return m_world; }

    /// Brings new colliders, moved objects and changed shapes into the world now; each
    /// physics step starts with it. Queries that depend on it (inertia, centre of mass,
    /// attached body) call it themselves.
    void sync();

    /// Whether colliders on layers `a` and `b` (0..31) touch, push each other and overlap as
    /// triggers; all layers do by default. Every scene load starts from that default and
    /// applies its file's "physics": {"ignore_layers_2d": [[a, b], ...]}. A layer outside
    /// 0..31 is refused with an engine error.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const { return m_world.layers_collide(a, b); }

    int body_count() const { return static_cast<int>(m_bodies.size()); }
    int collider_count() const { return static_cast<int>(m_colliders.size()); }

    void on_physics_step(float dt) override;
    void on_component_destroyed(Component& c) override;
    void on_component_live_changed(Component& c) override;
    void on_scene_unloaded() override;

private:
    friend class RigidBody2D;
    friend class Collider2D;
    friend class Joint2D;
    void add(Joint2D& joint);
    void remove(Joint2D& joint);
    /// Makes the joints whose bodies are in the world, anew where a field or a body changed.
    void sync_joints();
    void add(RigidBody2D& body);
    void remove(RigidBody2D& body);
    void add(Collider2D& collider);
    void remove(Collider2D& collider);
    void detach(Collider2D& collider);
    void attach(Collider2D& collider);
    void queue(Collider2D& collider);
    /// Fits the collider's shape and fixed body to its object; `told` when its fields or
    /// its body's scale changed, else only a move relative to its body is looked for.
    void refit(Collider2D& collider, bool told);
    physics2d::ShapeDef world_shape(const Collider2D& collider) const;
    void push_transforms();
    void pull_transforms();
    void dispatch();
    void deliver(Collider2D& self, Collider2D& other, const physics2d::ContactEvent& e,
                 bool self_is_a);
    template <class T> static void swap_remove(std::vector<T*>& list, T& item);

    physics2d::World m_world;
    std::vector<RigidBody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<Joint2D*> m_joints;
    /// Colliders to attach or refit at the next sync.
    std::vector<Collider2D*> m_pending;
    /// Colliders that stand alone or sit on a descendant of their body: their placement is
    /// checked every step.
    std::vector<Collider2D*> m_watched;
    std::vector<Component*> m_receivers;
    /// The runtime's placement epoch after the last step wrote its bodies back.
    std::uint64_t m_synced_epoch = ~std::uint64_t{0};
};

} // namespace engine
