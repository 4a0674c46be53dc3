// SPDX-License-Identifier: MIT
// Three small cup prototypes: a cannon aimed with the two axes that fires its cup with Z, a
// held cup let go when a cup bottom reaches the sensor under it (with a steady mover to push
// one there), and a cup dragged by the pointer in a plane facing the camera.
#pragma once

#include "engine/core/runtime.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class cupvscannon : public engine::Component {
public:
    float speed = 0; ///< degrees per second per unit of input
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float h = 0, g = 0; ///< last "Horizontal" and "Vertical" input
};

class cup_cannon : public engine::Component {
public:
    float force_y = 0, force_z = 0;                  ///< impulse of a shot, world axes
    engine::Ref<engine::SceneObject> smoke;          ///< template
    engine::Ref<engine::SceneObject> smoke_instance; ///< the last smoke copy

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class make_fall_bottom_touch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hitz; ///< hit effect shown on release
    engine::Ref<engine::SceneObject> hand; ///< detached on release
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class make_fall_cup : public engine::Component {
public:
    static bool b; ///< release under way; cleared at creation
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class hit_cup_fall : public engine::Component {
public:
    float x = 0, y = 0; ///< velocity factors, multiplied by the frame time
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class cup_drag : public engine::Component {
public:
    void on_pointer_down() override;
    void on_pointer_drag() override;
    static void describe(engine::ClassInfo& c);

private:
    /// The pointer's point in the world at the cup's screen depth.
    engine::Vec3 pointer_world() const;
    engine::Vec3 moffset{}; ///< cup minus the pointer's world point at the press
    float mzcoord = 0;      ///< the cup's screen depth at the press
};

} // namespace game
