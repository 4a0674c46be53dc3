// SPDX-License-Identifier: MIT
// Tap-to-jump ball: each tap ("Fire1") pushes the ball up and forward along z over a course
// of platforms that slide along z, rock about z or bounce up when touched. The ball sets the
// global gravity to (0, -25, 0) when it starts, for the rest of the run.
#pragma once

#include "engine/physics3d/physics3d.hpp"

namespace game {

class ball_forward_jump : public engine::Component {
public:
    engine::Ref<engine::SceneObject> r;    ///< retry panel shown after a fall
    engine::Ref<engine::SceneObject> fall; ///< shown at the finish line
    engine::Ref<engine::SceneObject> f;    ///< shown at the finish line
    engine::Ref<engine::SceneObject> hf;   ///< hidden at the finish line
    engine::Ref<engine::SceneObject> sp;   ///< template: the effect of a landing on a "pl"

    void on_start() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

class camera_tap_tap : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// A platform that slides along z and turns back at every collision.
class ping_pong_platform_jumpy : public engine::Component {
public:
    float speed = 10; ///< velocity along z is speed x frame time; the sign is the direction
    void on_start() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// A platform that rocks about its own z axis and turns back on touching a "wall".
class platform_pingpong : public engine::Component {
public:
    float speed = 5; ///< degrees per second; the sign is the direction
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// A bouncer: every collision kicks it upwards; above 0.46 it stops dead and falls back.
class presser_jump : public engine::Component {
public:
    float force = 0; ///< upward impulse on each contact
    void on_start() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

} // namespace game
