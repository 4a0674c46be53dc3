// SPDX-License-Identifier: MIT
// Red vs white: white figures walk in to a crowd centre; a tap removes the one under it with a
// paint splash, a swipe knocks over the first one it passes (thrown one way or another by where
// it stands against two markers); Z shows the final panel. And the small splash pieces used
// around it: a spawner the player sets off, effects that remove themselves, flying blobs.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics2d/rigid_body_2d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics3d/ray_fields.hpp"
#include "engine/render/renderers.hpp"
#include "frame/crowd_walker.hpp"

namespace game {

/// The pointer control: taps and swipes over the crowd.
class redvswhite_destroy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> splash, s;  ///< templates: splash on the ground, effect above
    engine::Ref<engine::SceneObject> box1, box2; ///< markers choosing the knock-over impulse
    engine::Ref<engine::SceneObject> final_panel, trail_object;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    void knock_over(engine::SceneObject& enemy);
    // Zero directions: nothing is cast before the first tap and the first held frame.
    engine::Ray ray{{}, {}};
    engine::Ray ray1{{}, {}};
    engine::RayHit hit;
    bool b = false; ///< an enemy was knocked over since the last release
    engine::Vec2 firstPressPos{}, secondPressPos{}, m_pos{}, currentSwipe{};
};

/// A walker of the crowd (disabled when knocked over).
class redvswhite_enemy : public crowd_walker {};

/// A splash effect that removes itself after `t` seconds.
class redvswhite_splash : public engine::Component {
public:
    float t = 0;
    void on_create() override;
    static void describe(engine::ClassInfo& c);
};

/// Leaves two splashes when the player walks into it.
class splash_detect : public engine::Component {
public:
    engine::Ref<engine::SceneObject> splash; ///< template
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A splash held at a fixed slant that removes itself after a second.
class splsh : public engine::Component {
public:
    static constexpr engine::Vec3 k_angles{43.76f, -31.85f, 0};
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo&) {}
};

/// What the two 2D blobs share: their own 2D body, fetched at creation.
class splash_blob_2d : public engine::Component {
public:
    void on_create() override;
    static void describe(engine::ClassInfo& c);

protected:
    engine::Ref<engine::RigidBody2D> rb;
};

/// A 2D blob thrown right, spinning.
class splash_colour : public splash_blob_2d {
public:
    void on_frame() override;
};

/// A 2D blob thrown left, spinning.
class splash_colour2 : public splash_blob_2d {
public:
    void on_frame() override;
};

/// A blob that tumbles about its x axis while drifting along its own x and y.
class color_splash : public engine::Component {
public:
    float x_speed = 1, y_speed = 1, rot_speed = 1;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    // Fetched and kept, never used after.
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::TrailRenderer> tr;
    engine::Vec3 start_pos{};
};

} // namespace game
