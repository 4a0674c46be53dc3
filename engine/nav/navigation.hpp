// SPDX-License-Identifier: MIT
// Navigation for scene objects: NavigationAgent walks its object over the scene's navigation
// mesh to a destination, steered by Detour's crowd (agents go round obstacles and each other).
// The mesh is built once per scene, when the first agent needs it, from the static colliders
// of the scene: those of objects marked with a WalkableSurface (or under one) are floors, all
// other static colliders are obstacles. Bodies that move are not part of it.
// Depends on engine/core, engine/physics3d (collider shapes) and Recast/Detour.
// Lacks: off-mesh links, areas with costs, rebuilding while agents walk.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/nav/nav_mesh.hpp"

#include <memory>
#include <optional>
#include <vector>

class dtCrowd;

namespace engine {

/// Marks the colliders of its object and of the object's children as floors to walk on.
class WalkableSurface : public Component {};

class NavigationAgent : public Component {
public:
    float speed = 3.5f;        ///< top speed, units per second
    float acceleration = 8;    ///< units per second squared
    float angular_speed = 360; ///< degrees per second the object turns towards its motion
    float radius = 0.5f;       ///< kept clear of obstacles and other agents
    float height = 2;
    float base_offset = 0;       ///< height of the object above the navigation surface
    float stopping_distance = 0; ///< it stops this close to the destination
    bool update_rotation = true; ///< turn the object to face where it walks

    static void describe(ClassInfo& c);

    /// Walks to the nearest point of the mesh to `target`; false when there is none near it.
    bool set_destination(Vec3 target);
    /// The destination on the mesh (the object's position when it has none).
    Vec3 destination() const;
    /// A destination is set and has not been reached.
    bool has_path() const { return m_has_target; }
    /// Distance left along the path; 0 once arrived or without a destination.
    float remaining_distance() const { return m_has_target ? m_remaining : 0.0f; }
    /// Forgets the destination; the agent slows to a stop.
    void reset_path();
    /// Moves the agent to a point of the mesh at once; false when there is none near it.
    bool warp(Vec3 position);
    Vec3 velocity() const { return m_velocity; }
    /// It stands on the navigation mesh (the mesh exists and it found a place on it).
    bool on_mesh() const { return m_crowd_index >= 0; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class NavigationModule;
    int m_crowd_index = -1;
    std::optional<Vec3> m_pending_target;
    Vec3 m_target{};
    bool m_has_target = false;
    float m_remaining = 0;
    Vec3 m_velocity{};
};

class NavigationModule : public Module {
public:
    explicit NavigationModule(Runtime& runtime);
    ~NavigationModule() override;

    /// The mesh of the current scene, built on first use.
    const nav::NavMesh& mesh();
    /// Builds the mesh again from the scene's colliders as they are now.
    bool rebuild(std::string* r_error = nullptr);
    /// The boxes the mesh is built from (world space), for tools and tests.
    std::vector<nav::WorldBox> collect_boxes() const;

    void on_frame_begin() override;
    void on_scene_unloaded() override;
    void on_component_destroyed(Component& component) override;

private:
    friend class NavigationAgent;
    void add(NavigationAgent& agent);
    void remove(NavigationAgent& agent);
    void join_crowd(NavigationAgent& agent);
    bool request_target(NavigationAgent& agent, Vec3 target);
    void ensure_built();
    void update_remaining(NavigationAgent& agent);

    nav::NavMesh m_mesh;
    dtCrowd* m_crowd = nullptr;
    bool m_built = false, m_build_failed = false;
    std::vector<NavigationAgent*> m_agents;
};

} // namespace engine
