// SPDX-License-Identifier: MIT
// Small physics prototypes: a flapping bee, a zorb ball rolled by the horizontal axis against
// a distance meter, a drag-and-release sling, a mover pushed back to a line, a touch-dragged
// wall, a screen-space shuttle, spawners and self-removing spawned objects, and steady movers
// (a rising pole, a mixer, a turning camera, a button-driven spinner, a walking man, a
// follower of a hand).
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"

namespace engine {
class RigidBody;
class AnimationController;
} // namespace engine

namespace game {

class bee_script : public engine::Component {
public:
    static constexpr float k_forward = 4, k_flap = 10;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// Rolled by the horizontal axis; writes its distance to the kick game's meter.
class zorb_ball : public engine::Component {
public:
    float speed = 0; ///< roll torque per unit of input
    engine::Ref<engine::SceneObject> finish_line, snapshot_ui, end_wall;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// Dragged by the pointer at a fixed height, flung on release with the drag as its velocity.
class drag_boom : public engine::Component {
public:
    static constexpr float k_height = 0.715662f;
    float forcefactor = 0; ///< velocity per unit of drag
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec3 startpos{}, endpos{}, forceatplayer{};
    engine::Ref<engine::RigidBody> rb;
};

/// Moves along its own x and z and is pushed back towards x = 0.7 from either side.
class boom_script : public engine::Component {
public:
    static constexpr float k_line = 0.7f, k_push = 19;
    float x_speed = 1, z_speed = 1, force = 0;
    float minus_z_speed1 = 0, minus_z_speed2 = 0;
    float m_d = 0, m_u = 0, minus_x_speed = 0; ///< play no part
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class fire_walls_touch_move : public engine::Component {
public:
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Touch touch{};
    float speedmodifier = 0; ///< world units per pixel of finger movement
};

/// Shuttles along its own x between 95 and 320.
class h_m : public engine::Component {
public:
    static constexpr float k_low = 95, k_high = 320;
    float speed = 0.1f;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false; ///< just reversed at the low edge
};

class trajectory : public engine::Component {
public:
    static constexpr float k_interval = 0.1f;
    engine::Ref<engine::SceneObject> t; ///< template
    void on_create() override;
    static void describe(engine::ClassInfo& c);
};

/// Removes its object 10 s after its first frame.
class des_trajectory : public engine::Component {
public:
    static constexpr float k_life = 10;
    void on_frame() override;
};

class pressure_main : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball; ///< template
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class pole_forward : public engine::Component {
public:
    float s = 4;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class mixer_script : public engine::Component {
public:
    static constexpr float k_rate = 100; ///< degrees per second about its own z
    void on_frame() override;
};

class rotatecamera : public engine::Component {
public:
    static constexpr float k_rate = 20; ///< degrees per second about its own y
    void on_frame() override;
};

/// A spinner stepped by a repeating call, started at start and by `clickOn`.
class rotation : public engine::Component {
public:
    static constexpr float k_interval = 0.0167f;
    float xRotation = 0, yRotation = 0, zRotation = 0;
    void on_start() override;
    void on_disable() override;
    void rotate();
    void clickOn();
    void clickOff();
    static void describe(engine::ClassInfo& c);
};

class man_walk : public engine::Component {
public:
    float speed = 0;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class move_char_hand : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hand;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Scene helper beside a sling: it lets `sling` hear only the presses that begin on the
/// sling's own shelf (the main camera's world x and y of the press within `min` and `max`,
/// not over the interface), so a tap elsewhere in a scene of many toys neither moves the
/// ball nor flings it. It must run before the sling in each frame (an earlier component).
class sling_gate : public engine::Component {
public:
    engine::Ref<drag_boom> sling;
    engine::Vec2 min{}, max{};
    void on_frame() override;
    void on_late_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_armed = false;
};

/// Scene helper on a body that runs along z for ever (the bee): past `to_z` it is put back at
/// `from_z`, speed and height kept, so its ledge never runs out.
class bee_ledge_loop : public engine::Component {
public:
    float from_z = 0, to_z = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
