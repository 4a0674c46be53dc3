// SPDX-License-Identifier: MIT
// Stretch: an ice-sliding puzzle seen from the side. A swipe (or a drag with the left mouse
// button) slides the controlled cube up, down, left or right until it is within 1 unit of what
// its ray hit. A hand on a flexible joint flies to the second cube on Z (or once it has risen
// above it); touching a wall it sticks, the first cube freezes and lets go, and the second cube,
// now tied to the hand, takes over the swipes. Red obstacles spin in the plane of play.
#pragma once

#include <vector>

#include "engine/physics3d/physics3d.hpp"

namespace game {

/// What the two swipe-controlled cubes share: the slide and the swipe reading.
class stretch_slider : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    float speed = 15;
    int minswiperecognition = 500; ///< squared pixels a drag must reach to count

    /// Starts a slide along `direction` (world), ending near what a ray that way hits.
    void setdestination(engine::Vec3 direction);

protected:
    /// The frame after the release step: slide, arrival, then the swipe.
    void slide_and_swipe();
    static void describe_slider(engine::ClassInfo& c);

    bool istravelling = false;
    engine::Vec3 traveldirection{};
    engine::Vec3 nextcollisionposition{};
    engine::Vec2 swipeposlastframe{};
    engine::Vec2 swipeposcurrentframe{};
    engine::Vec2 currentswipe{};
};

class stretch_cube : public stretch_slider {
public:
    static bool yoyo; ///< released: frozen and let go of its joint

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class stretch_cube_2 : public stretch_slider {
public:
    static bool yoyo; ///< nothing sets it

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class stretch_hand : public engine::Component {
public:
    engine::Ref<engine::SceneObject> cube; ///< the second cube
    float move = 4;                        ///< flight speed, units per second

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
    bool b = false; ///< flying to the cube
    bool c = false; ///< stuck to a wall
    bool d = false; ///< above the cube
};

/// The stretchy arm drawn as a line (the LineRenderer on its object) from the hand to the
/// cube it is joined to: the first of `cubes` whose BallJoint holds the hand's body.
class stretch_arm : public engine::Component {
public:
    engine::Ref<engine::RigidBody> hand;
    std::vector<engine::Ref<engine::SceneObject>> cubes;

    void on_late_frame() override;
    static void describe(engine::ClassInfo& c);
};

class stretch_red_obstacle : public engine::Component {
public:
    float speed = 0; ///< degrees per second about its own z
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
