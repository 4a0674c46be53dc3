// SPDX-License-Identifier: MIT
// Three small cup prototypes: a cannon aimed with the two axes that fires its cup with Z, a
// held cup let go when a cup bottom reaches the sensor under it (with a steady mover to push
// one there), and a cup dragged by the pointer in a plane facing the camera.
//
// Two of the toys' scenes also end their round: the falling cup caught in the cup bottom (or
// missed), the dragged cup let go on its spot.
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

/// On the held cup: once it is let go and has come to rest, it is caught when it rests on
/// `catcher` (touching it, at least `above` higher) and missed otherwise, or at once when it
/// falls below `floor_y`. A cup leaning on the catcher's side is missed.
class cup_catch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> catcher;
    engine::Ref<engine::SceneObject> won, lost;
    float above = 0.5f;    ///< how much higher than the catcher a caught cup rests
    float settle = 0.5f;   ///< seconds at rest before the catch is judged
    float floor_y = -3.0f; ///< falling below this is a miss at once

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    void on_collision_end(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    bool part_of_catcher(const engine::SceneObject* o) const;
    void end(const engine::Ref<engine::SceneObject>& panel);
    engine::Ref<engine::RigidBody> rb;
    int on_catcher = 0; ///< contacts with the catcher now
    float still = 0;    ///< seconds at rest so far
    bool ended = false;
};

/// On a dragged cup: shows `panel` when the pointer lets it go within `radius` of `spot`.
class cup_on_spot : public engine::Component {
public:
    engine::Ref<engine::SceneObject> spot, panel;
    float radius = 0.3f;
    void on_pointer_up() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
