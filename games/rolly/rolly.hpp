// SPDX-License-Identifier: MIT
// Rolly car carriers: the player's vehicle drives on by itself and steers until it catches the
// small car ahead, which lands on its roof; then it is pushed harder, leaves skid marks and,
// at the barrier, stops dead and throws the small car on, spinning, with the camera following
// it. Three vehicles share the scheme (the bumper car, the chariot and the push car, which
// only carries); `rolly_car` is the small car in all of them.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// What the bumper car and the chariot share; each keeps its own spin of the thrown car and
/// tells its own camera to follow it.
class rolly_carrier : public engine::Component {
public:
    float speed = 0;     ///< forward units per second; 0 after the barrier
    float rot_speed = 0; ///< degrees per second at full input
    float h = 0;
    engine::Ref<engine::SceneObject> q, t; ///< templates: crash effects
    engine::Ref<engine::SceneObject> s;    ///< shown when Q is pressed
    engine::Ref<engine::SceneObject> smoke;
    engine::Ref<engine::SceneObject> screech; ///< template: skid mark
    engine::Ref<engine::SceneObject> rolly;   ///< the small car thrown at the barrier

    /// Offsets of the two skid marks, the effects, the small car on the roof; the throw.
    static constexpr engine::Vec3 k_skid_left{-1, 0, 2}, k_skid_right{1, 0, 2};
    static constexpr engine::Vec3 k_effect_offset{0, 1, 0}, k_roof_offset{0, 0.2f, 0};
    static constexpr engine::Vec3 k_throw{0, 10, 20};
    static constexpr float k_lean = -5;       ///< pitch once carrying, degrees
    static constexpr float k_push_factor = 5; ///< forward push is this × speed while carrying

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;

protected:
    template <class C> static void describe_carrier(engine::ClassInfo& c);
    /// The class's own spin of the thrown small car.
    virtual float& spin() = 0;
    /// Sets the class-wide follow flag of the camera this vehicle goes with.
    virtual void camera_follows_rolly() = 0;
    /// The bumper car's traffic groups.
    virtual void frame_extra() {}

    engine::Ref<engine::RigidBody> rb;
    bool b = false; ///< carrying
    bool c = false; ///< the small car has landed on the roof
    bool d = false; ///< the small car has been thrown
};

/// The bumper car: also shows its traffic groups as it drives on.
class b_d_car : public rolly_carrier {
public:
    engine::Ref<engine::SceneObject> cross_cars, startz_cars;
    static float rolly_rot;
    static constexpr float k_cross_z = 2, k_startz_z = -94;
    static void describe(engine::ClassInfo& c);

protected:
    float& spin() override { return rolly_rot; }
    void camera_follows_rolly() override;
    void frame_extra() override;
};

class chariot_player : public rolly_carrier {
public:
    static float rolly_rot;
    static void describe(engine::ClassInfo& c);

protected:
    float& spin() override { return rolly_rot; }
    void camera_follows_rolly() override;
};

/// The small car: drives slowly on until carried.
class rolly_car : public engine::Component {
public:
    engine::Ref<engine::SceneObject> s; ///< shown when it touches the "Player"
    static float speed;                 ///< 2 at creation, 0 once carried
    static bool q;                      ///< thrown
    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// Places the camera behind the vehicle, `Offset` back, or 8 behind the thrown small car once
/// `b` is set.
template <int Offset> class rolly_follow_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car, rolly;
    static constexpr float k_rolly_offset = 8;

protected:
    void follow(bool thrown);
};

class b_d_cam : public rolly_follow_cam<8> {
public:
    static bool b;
    void on_create() override { b = false; }
    void on_frame() override { follow(b); }
    static void describe(engine::ClassInfo& c);
};

class chariot_cam : public rolly_follow_cam<2> {
public:
    static bool b;
    void on_create() override { b = false; }
    void on_frame() override { follow(b); }
    static void describe(engine::ClassInfo& c);
};

/// The push car: flies along its forward, pitched and rolled by the two axes; it carries the
/// small car and only stops at the barrier.
class push_car : public engine::Component {
public:
    float speed = 0, rot_speed = 0;
    float h = 0, g = 0;
    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
    bool b = false, c = false, d = false;
};

class push_car_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car, car_cam_movepoint;
    float move = 0;
    float RotationSpeed = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

/// Bare steering: forward along its own z, turned by the horizontal axis.
class roller_car2 : public engine::Component {
public:
    float speed = 0, rot_speed = 0, h = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
