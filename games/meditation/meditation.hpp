// SPDX-License-Identifier: MIT
// Meditation walk: the figure walks to its waypoints in turn while the pointer (or "Jump") is
// held, collecting orbs with a splash and showing the final panel at the end target; enemies
// slide sideways across the path and turn back at walls.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

class meditation_player : public engine::Component {
public:
    static constexpr int k_last_waypoint = 6;

    std::vector<engine::Ref<engine::SceneObject>> p; ///< waypoints; 0 to 6 are walked
    engine::Ref<engine::SceneObject> splash;         ///< effect template for a collected orb
    engine::Ref<engine::SceneObject> final;          ///< final panel
    float move = 0;                                  ///< units per second
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    int x = 0; ///< index of the waypoint aimed at
};

class meditation_enemies : public engine::Component {
public:
    float speed = 0; ///< signed; the velocity is speed × right × frame time
    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

} // namespace game
