// SPDX-License-Identifier: MIT
// Ceiling surfer: a base block runs forward by itself and is steered sideways; boxes it touches
// pile up into a stack under the rider, obstacles knock single boxes off, neutral figures join
// the crowd and are traded one for one against enemies. Past the end line the block stops, the
// game slows down, a kicker jumps and the camera flies to a viewing point; Z kicks every box
// forward and sends the camera along a second path. The stack count `aaaa` of
// `ceiling_position` is shared with the stack shooters, whose fire it switches.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/renderers.hpp"

namespace game {

/// The z beyond which a base block stops and the end sequence begins.
constexpr float k_surfer_end_line = 105.5f;

/// A base block that runs forward by itself and is steered sideways: the fields the variants
/// share. Each frame (or step) it sets its velocity from the frame time (sideways from the
/// input, forward from `speed`, keeping its vertical velocity); past the end line it stops and
/// raises the end-line flags of the kicker and the camera, again in every frame beyond it.
class stack_base_block : public engine::Component {
public:
    float speed = 0;   ///< forward factor (× frame time); 0 past the end line
    float x_speed = 0; ///< sideways factor

    void on_create() override;

protected:
    /// Reads the horizontal input into `h` and drives the block.
    void drive(float& h);
    static void describe_block(engine::ClassInfo& c);
    engine::Ref<engine::RigidBody> rb;
};

/// A box that joins the stack on a "Player" contact and is kicked forward by Z.
class stack_box : public engine::Component {
public:
    float stack_constant = 0.35f;              ///< height of one box on the stack
    float final_force = 0;                     ///< forward impulse of the kick
    engine::Ref<engine::SceneObject> top_char; ///< the rider, lifted on top of the stack
    bool b = false;                            ///< stacked
    bool c = false;                            ///< knocked off or lost
    bool d = false;                            ///< kicked

    void on_create() override;

protected:
    /// The kick, once: on `kick_all` or the Z key pressed in this frame, detached, freed of
    /// every constraint and pushed forward by `final_force`.
    void kick(bool kick_all);
    /// Joins the stack of `player`'s parent, once: counted, the y scale divided by `shrink`,
    /// placed at `base` raised by `stack_constant` × the count, the rider just above it.
    void join(engine::SceneObject& player, engine::Vec3 base, float shrink);
    static void describe_box(engine::ClassInfo& c);
    engine::Ref<engine::RigidBody> rb;
};

class ceiling_move_stick : public stack_base_block {
public:
    static float h; ///< last horizontal input

    void on_frame() override { drive(h); }
    static void describe(engine::ClassInfo& c);
};

class ceiling_collect : public stack_box {
public:
    static bool oooo; ///< kick without the key; the end line clears it

    void on_frame() override { kick(oooo); }
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class ceiling_position : public engine::Component {
public:
    /// Boxes on the stack (frame/stacked_boxes.hpp); 0 again whenever one of these is created.
    static int& aaaa;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class ceiling_top_char : public engine::Component {
public:
    void on_frame() override;
};

class ceiling_surfer : public engine::Component {
public:
    engine::Color m; ///< the crowd's material, given on joining
    engine::Ref<engine::SceneObject> defender;
    float rot_speed = 0; ///< degrees per second at full input
    float h = 0;
    static bool b; ///< a box was just stacked: the next figure to run lifts itself
    static bool c; ///< remember the next "green_balls" contact

    void on_create() override;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Renderer> r;
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
    engine::Vec3 pppp{};
};

class ceiling_char : public engine::Component {
public:
    float force = 0; ///< upward impulse of the jump
    static bool b;   ///< the end line was reached
    static bool c;   ///< the kicker has jumped

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
};

class ceiling_camera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> main_block;
    engine::Ref<engine::SceneObject> point1, point2, point3, point4, point5;
    engine::Ref<engine::SceneObject> kick_effect;
    float move = 0, move2 = 0, move3 = 0;
    float RotationSpeed = 0, RotationSpeed2 = 0;
    static bool a;  ///< first view (end line)
    static bool b;  ///< second view (kick key)
    static bool qq; ///< reached `point3`

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

} // namespace game
