// SPDX-License-Identifier: MIT
// Wax crowd runner: a runner goes forward by himself and is steered with the horizontal axis;
// neutral figures he touches take his colour and are stacked on top of him, one level each
// (the shared counter `aaaa` of `ceiling_position`); an enemy takes one figure and is then
// harmless, an obstacle knocks a figure off. The camera follows, and Z flies it to a viewpoint
// whose arrival sets `yoyo` of `foot_footballer`.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/renderers.hpp"

namespace game {

class wax_men : public engine::Component {
public:
    float speed = 0;     ///< forward, units per second
    float rot_speed = 0; ///< degrees per second at full input
    float h = 0;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::AnimationController> a;
};

class wax_neutrals : public engine::Component {
public:
    engine::Color m; ///< the runner's colour, given on joining
    float rot_speed = 0;
    float h = 0;
    float y_offset = 0; ///< height of one stack level
    engine::Ref<engine::SceneObject> defender;
    bool b = false; ///< joined
    bool c = false; ///< knocked off

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Renderer> r;
    engine::Ref<engine::AnimationController> a;
};

class wax_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> footballer, cam_point, cam_point2;
    float z_offset = 0;
    float move = 0; ///< fly-to speed, units per second
    float RotationSpeed = 0;
    static bool b; ///< the fly-to shot is on

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

} // namespace game
